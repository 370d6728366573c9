// What a front end repaints after a write: every setter marks the control's container, and the
// tracker reports the old and new places of what it changed, read back as pixel boxes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/allocation_count.h"
#include "render/change_tracker.h"
#include "toolkit/headless.h"
#include "render/looks.h"
#include "toolkit/toolkit.h"

namespace ondes {
namespace {

// One of every kind: windowless ones in a frame and on the form, and those with a window.
class Every final : public Form {
public:
    explicit Every(Toolkit& tk) : Form(tk, "Every", {}) {
        // At 15 twips to the pixel the frame is 400 by 300 pixels, the size the tests below hand
        // to takeTiles and takeStrips. Changing it here means changing those numbers too.
        box = &frame("Frame1", {.at = {300, 300, 6000, 4500}});
        // In default pixels this is a box from 40 to 60 both ways (600 / 15, then 300 / 15 more).
        // Several tests count on that place and on the exact top of 600.
        dot = &shape("Shape1", {.at = {600, 600, 300, 300}, .shape = 3, .backStyle = 1, .backColor = colours::red}, box);
        edge = &line("Line1", {.x1 = 150, .y1 = 2000, .x2 = 4500, .y2 = 2000, .borderColor = colours::blue}, box);
        caption = &label("Label1", {.at = {1500, 3000, 1200, 375}, .caption = "vitesse"}, box);
        // A null container stands for the form, so this shape belongs to the list of
        // windowlessIn(nullptr) and has to stay out of the frame's list.
        bar = &shape("Shape2", {.at = {150, 150, 450, 150}, .backStyle = 1}, nullptr);  // on the form itself
        start = &button("Command1", {.at = {7000, 300, 1200, 500}, .caption = "départ"}, [] {});
        a = &option("Option1", {.at = {7000, 1000, 1200, 300}, .caption = "a"}, [] {});
        // This option starts chosen and the first does not, so writing true to the first is a real
        // change.
        b = &option("Option2", {.at = {7000, 1400, 1200, 300}, .caption = "b", .value = true}, [] {});
        speed = &scrollBar("HScroll1", {.at = {7000, 2000, 1500, 255}, .max = 50, .value = 4});
        clock = &timer("Timer1", {.enabled = false, .interval = 1}, [] {});
    }
    // The pointers are borrowed from the form, in the order of its controls, so a tracker built on
    // them must not be used once the form is gone. Controls with a window of their own are left
    // out even when they share the container.
    std::vector<const Control*> windowlessIn(const Frame* container) const {
        std::vector<const Control*> out;
        for (auto& c : controls()) {
            if (c->windowless() && c->container() == container) out.push_back(c.get());
        }
        return out;
    }

    Frame* box;
    Shape* dot;
    Line* edge;
    Label* caption;
    Shape* bar;
    CommandButton* start;
    OptionButton *a, *b;
    HScrollBar* speed;
    Timer* clock;
};

// The order of the members matters: the toolkit is built on the presenter and the form on the
// toolkit, and they are destroyed the other way round.
struct ChangeTracking : ::testing::Test {
    HeadlessPresenter presenter;
    Toolkit tk{{}, presenter};
    Every f{tk};
};

// Works out the control's place afresh from its present properties, without going through a
// tracker, so it can serve as the expected value. To know an old place, call it before the write.
PixelBox reachNow(const Control& c, const PixelScale& scale = {}) {
    Look look;
    describe(c, scale, look);
    return reachOf(look);
}

// Whether every pixel of `r` that lies in the container is in one of `boxes`.
bool covered(const std::vector<PixelBox>& boxes, const PixelBox& r, const PixelBox& container) {
    // What sticks out of the container is not asked for. If nothing is left, the loops do not run
    // and the answer is true, so an empty box counts as covered.
    const PixelBox in = meeting(r, container);
    for (int y = in.top; y < in.bottom; ++y) {
        for (int x = in.left; x < in.right; ++x) {
            bool found = false;
            // Boxes take in their left and top edges but not their right and bottom ones, so two
            // boxes that touch share no pixel and leave no gap.
            for (const PixelBox& b : boxes) found = found || (x >= b.left && x < b.right && y >= b.top && y < b.bottom);
            if (!found) return false;
        }
    }
    return true;
}

// Overlapping boxes are counted once each, so this is the painting done and not the area covered.
// The cast comes before the product so that it is worked out in the wider type.
long long pixelsIn(const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& b : boxes) a += static_cast<long long>(b.width()) * b.height();
    return a;
}

// Which revision count a write is expected to move: the frame's, the form's or the widgets'.
// Nothing means none of these three, yet hiding the timer is still expected to move the visibility
// count.
enum class Repaints { Frame1, Form, Widgets, Nothing };

// One write to try on a fresh form. The name is more than a label: an ending of ".Visible" tells
// the test to expect a change of the visibility count, so a new row that shows or hides must keep
// that ending.
struct Setter {
    std::string name;
    Repaints where;
    // Left empty for controls that no tracker follows. The test then expects both trackers to
    // report nothing, and must not call it, since calling an empty std::function throws.
    std::function<Control&(Every&)> control;
    std::function<void(Every&)> write;
};

// A value written here has to alter what is drawn by at least a pixel. The marker starts at Left
// 600, for example, and is written 900, which is 20 pixels on; a row that changed nothing visible
// would fail the check that some change is reported.
std::vector<Setter> everySetter() {
    auto dot = [](Every& f) -> Control& { return *f.dot; };
    auto edge = [](Every& f) -> Control& { return *f.edge; };
    auto caption = [](Every& f) -> Control& { return *f.caption; };
    auto bar = [](Every& f) -> Control& { return *f.bar; };
    std::vector<Setter> setters = {
        {"Shape.Left", Repaints::Frame1, dot, [](Every& f) { f.dot->setLeft(900); }},
        {"Shape.Top", Repaints::Frame1, dot, [](Every& f) { f.dot->setTop(1200); }},
        {"Shape.Width", Repaints::Frame1, dot, [](Every& f) { f.dot->setWidth(600); }},
        {"Shape.Height", Repaints::Frame1, dot, [](Every& f) { f.dot->setHeight(600); }},
        {"Shape.Visible", Repaints::Frame1, dot, [](Every& f) { f.dot->setVisible(false); }},
        {"Shape.Shape", Repaints::Frame1, dot, [](Every& f) { f.dot->setShape(0); }},
        {"Shape.BackStyle", Repaints::Frame1, dot, [](Every& f) { f.dot->setBackStyle(0); }},
        {"Shape.BackColor", Repaints::Frame1, dot, [](Every& f) { f.dot->setBackColor(colours::green); }},
        {"Shape.BorderColor", Repaints::Frame1, dot, [](Every& f) { f.dot->setBorderColor(colours::magenta); }},
        {"Shape.BorderWidth", Repaints::Frame1, dot, [](Every& f) { f.dot->setBorderWidth(4); }},
        {"Shape.Clip", Repaints::Frame1, dot, [](Every& f) { f.dot->setClip({30, 30, 600, 600}); }},
        {"Line.X1", Repaints::Frame1, edge, [](Every& f) { f.edge->setX1(900); }},
        {"Line.Y1", Repaints::Frame1, edge, [](Every& f) { f.edge->setY1(2600); }},
        {"Line.X2", Repaints::Frame1, edge, [](Every& f) { f.edge->setX2(3000); }},
        {"Line.Y2", Repaints::Frame1, edge, [](Every& f) { f.edge->setY2(1000); }},
        {"Line.Visible", Repaints::Frame1, edge, [](Every& f) { f.edge->setVisible(false); }},
        {"Line.BorderColor", Repaints::Frame1, edge, [](Every& f) { f.edge->setBorderColor(colours::red); }},
        {"Line.BorderWidth", Repaints::Frame1, edge, [](Every& f) { f.edge->setBorderWidth(3); }},
        {"Line.Clip", Repaints::Frame1, edge, [](Every& f) { f.edge->setClip({30, 30, 600, 600}); }},
        {"Label.Left", Repaints::Frame1, caption, [](Every& f) { f.caption->setLeft(2400); }},
        {"Label.Top", Repaints::Frame1, caption, [](Every& f) { f.caption->setTop(3600); }},
        {"Label.Width", Repaints::Frame1, caption, [](Every& f) { f.caption->setWidth(2400); }},
        {"Label.Height", Repaints::Frame1, caption, [](Every& f) { f.caption->setHeight(750); }},
        {"Label.Visible", Repaints::Frame1, caption, [](Every& f) { f.caption->setVisible(false); }},
        {"Label.Caption", Repaints::Frame1, caption, [](Every& f) { f.caption->setCaption("vitesse : 3"); }},
        {"Label.Clip", Repaints::Frame1, caption, [](Every& f) { f.caption->setClip({30, 30, 600, 600}); }},
        {"Shape on the form.Top", Repaints::Form, bar, [](Every& f) { f.bar->setTop(450); }},
        {"Shape on the form.Visible", Repaints::Form, bar, [](Every& f) { f.bar->setVisible(false); }},
        {"OptionButton.Value", Repaints::Widgets, {}, [](Every& f) { f.a->setValue(true); }},
        {"HScrollBar.Value", Repaints::Widgets, {}, [](Every& f) { f.speed->setValue(9); }},
        {"Timer.Enabled", Repaints::Nothing, {}, [](Every& f) { f.clock->setEnabled(true); }},
        {"Timer.Visible", Repaints::Nothing, {}, [](Every& f) { f.clock->setVisible(false); }},
    };
    // The box setters of the kinds with a window of their own, each kind its own.
    using Pick = BoxControl& (*)(Every&);
    // These lambdas capture nothing, so they convert to plain function pointers, which the setters
    // made below can copy.
    const std::pair<const char*, Pick> windowed[] = {
        {"Frame", [](Every& f) -> BoxControl& { return *f.box; }},
        {"CommandButton", [](Every& f) -> BoxControl& { return *f.start; }},
        {"OptionButton", [](Every& f) -> BoxControl& { return *f.a; }},
        {"HScrollBar", [](Every& f) -> BoxControl& { return *f.speed; }},
    };
    using Get = float (BoxControl::*)() const;
    using Set = void (BoxControl::*)(double);
    const std::tuple<const char*, Get, Set> box[] = {
        {"Left", &BoxControl::left, &BoxControl::setLeft},
        {"Top", &BoxControl::top, &BoxControl::setTop},
        {"Width", &BoxControl::width, &BoxControl::setWidth},
        {"Height", &BoxControl::height, &BoxControl::setHeight},
    };
    // Four kinds by four properties, plus one Visible row per kind, add twenty setters to the list
    // written out above.
    for (const auto& [kind, pick] : windowed) {
        for (const auto& [property, get, set] : box) {
            // The three pointers are captured by value because both tables are local and gone when
            // the list is returned. Each write adds 150 twips, 10 pixels, to the present value, so
            // the button's Left goes from 7000 to 7150.
            setters.push_back({std::string(kind) + "." + property, Repaints::Widgets, {}, [pick, get, set](Every& f) {
                                   BoxControl& b = pick(f);
                                   (b.*set)((b.*get)() + 150);
                               }});
        }
        setters.push_back({std::string(kind) + ".Visible", Repaints::Widgets, {}, [pick](Every& f) { pick(f).setVisible(false); }});
    }
    return setters;
}

TEST(Setters, EverySetterMarksItsContainerAndTheOldAndNewPlacesAreRepainted) {
    const PixelBox frameArea{0, 0, 400, 300};  // Frame1, 6000 x 4500 twips
    const PixelBox formArea{0, 0, 1000, 1000};
    // Both ways of cutting up the changes must meet the same promises, so the whole list is run
    // once for each.
    for (const bool tiles : {false, true}) {
        for (const Setter& s : everySetter()) {
            SCOPED_TRACE(s.name + (tiles ? ", as tiles" : ", as strips"));
            // A new form for each setter: the writes are not undone, and one left over from an
            // earlier row would spoil the places and counts compared here.
            HeadlessPresenter presenter;
            Toolkit tk({}, presenter);
            Every f(tk);
            ChangeTracker inFrame(f.windowlessIn(f.box)), onForm(f.windowlessIn(nullptr));
            // The areas start at 0, 0, so their right and bottom edges are also the width and
            // height to pass.
            auto take = [&](ChangeTracker& t, const PixelBox& a) {
                return tiles ? t.takeTiles(a.right, a.bottom) : t.takeStrips(a.right, a.bottom);
            };
            // The first take reports everything drawn. It is emptied here, before the write, or it
            // would cover the old place whatever the setter did.
            take(inFrame, frameArea);
            take(onForm, formArea);
            // Counts are compared for being different, not for being one higher, so a setter may
            // raise its count more than once.
            const auto frameRevision = f.box->paintRevision(), formRevision = f.paintRevision();
            const auto widgetRevision = f.widgetRevision(), labelRevision = f.labelRevision();
            const auto visibilityRevision = f.visibilityRevision();
            const PixelBox before = s.control ? reachNow(s.control(f)) : PixelBox{};

            s.write(f);

            // Shows and hides have their own count, which a write that changes nothing leaves.
            const bool hides = s.name.ends_with(".Visible");
            EXPECT_EQ(f.visibilityRevision() != visibilityRevision, hides);
            if (hides) {
                const auto once = f.visibilityRevision();
                // Repeating the write is harmless to the checks that follow: they ask whether a
                // count moved since before the first write, and the trackers have not been read in
                // between.
                s.write(f);
                EXPECT_EQ(f.visibilityRevision(), once);
            }

            // Comparing two yes-or-no answers checks both directions at once: the expected count
            // must move, and the other two must stay as they were.
            EXPECT_EQ(f.box->paintRevision() != frameRevision, s.where == Repaints::Frame1);
            EXPECT_EQ(f.paintRevision() != formRevision, s.where == Repaints::Form);
            EXPECT_EQ(f.widgetRevision() != widgetRevision, s.where == Repaints::Widgets);
            // The labels' own count: a shape's move must not make the page look at its elements.
            EXPECT_EQ(f.labelRevision() != labelRevision, s.control && s.control(f).kind() == Kind::Label);
            const std::vector<PixelBox> frameChanges = take(inFrame, frameArea);
            const std::vector<PixelBox> formChanges = take(onForm, formArea);
            if (!s.control) {
                EXPECT_TRUE(frameChanges.empty());
                EXPECT_TRUE(formChanges.empty());
                continue;
            }
            const PixelBox after = reachNow(s.control(f));
            const auto& changes = s.where == Repaints::Frame1 ? frameChanges : formChanges;
            const PixelBox& area = s.where == Repaints::Frame1 ? frameArea : formArea;
            // An ASSERT leaves the whole test, so the first setter that reports no change also
            // stops the rows after it.
            ASSERT_FALSE(changes.empty());
            EXPECT_TRUE(covered(changes, before, area)) << "the old place";
            EXPECT_TRUE(covered(changes, after, area)) << "the new place";
            EXPECT_TRUE((s.where == Repaints::Frame1 ? formChanges : frameChanges).empty()) << "only its own container";
            // No more than what the control covered, at either place, merged into a few boxes.
            EXPECT_LE(pixelsIn(changes), 2 * (static_cast<long long>(before.width()) * before.height() +
                                         static_cast<long long>(after.width()) * after.height()) + 2000);
        }
    }
}

TEST_F(ChangeTracking, TheFirstChangesAreEverythingDrawnThenNothingUntilAWrite) {
    ChangeTracker t(f.windowlessIn(f.box));
    const PixelBox area{0, 0, 400, 300};
    const std::vector<PixelBox> first = t.takeTiles(400, 300);
    for (const Control* c : {static_cast<const Control*>(f.dot), static_cast<const Control*>(f.edge),
                             static_cast<const Control*>(f.caption)}) {
        EXPECT_TRUE(covered(first, reachNow(*c), area)) << c->name();
    }
    EXPECT_TRUE(t.takeTiles(400, 300).empty());
    // Tiles and strips read the same record of changes: once taken as tiles, nothing is left to
    // take as strips.
    EXPECT_TRUE(t.takeStrips(400, 300).empty());
    // The setter does run here, so what counts is whether the drawn result differs and not whether
    // a write took place.
    f.dot->setTop(f.dot->top());  // written, but as it was
    EXPECT_TRUE(t.takeTiles(400, 300).empty());
}

// The turning point is 607.5 twips, or 40.5 pixels. The height of 300 twips is a whole 20 pixels,
// so top and bottom edges cross it together and the marker jumps without changing size.
TEST_F(ChangeTracking, AMoveWithinAPixelRepaintsNothingAndTheNextPixelDoes) {
    ChangeTracker t(f.windowlessIn(f.box));
    t.takeTiles(400, 300);
    f.dot->setTop(600 + 7);  // 40.47 px: still drawn at 40
    EXPECT_TRUE(t.takeTiles(400, 300).empty());
    // The comparison is with what was last reported, still row 40, so small moves that were not
    // repainted are not lost: they show up once they add up to a pixel.
    f.dot->setTop(600 + 8);  // 40.53 px: drawn at 41
    EXPECT_FALSE(t.takeTiles(400, 300).empty());
}

TEST_F(ChangeTracking, AHiddenControlIsRepaintedOnceThenLeftAloneWhileItMoves) {
    ChangeTracker t(f.windowlessIn(f.box));
    t.takeTiles(400, 300);
    // Read while the marker is still visible, because this is the place that has to be wiped.
    const PixelBox was = reachNow(*f.dot);
    f.dot->setVisible(false);
    EXPECT_TRUE(covered(t.takeTiles(400, 300), was, {0, 0, 400, 300}));
    // Row 160 is well away from row 40, so a tracker that still followed the hidden marker would
    // report something here.
    f.dot->setTop(2400);
    EXPECT_TRUE(t.takeTiles(400, 300).empty());
    f.dot->setVisible(true);
    // The marker must come back where it was moved to while hidden, not where it was last seen.
    EXPECT_TRUE(covered(t.takeTiles(400, 300), reachNow(*f.dot), {0, 0, 400, 300}));
}

TEST_F(ChangeTracking, ALabelsCaptionChangeRepaintsItsBox) {
    ChangeTracker t(f.windowlessIn(f.box));
    t.takeStrips(400, 300);
    const auto revision = f.box->paintRevision();
    f.caption->setCaption("vitesse : 3");
    EXPECT_EQ(f.caption->caption(), "vitesse : 3");
    EXPECT_NE(f.box->paintRevision(), revision);
    // The label's whole box is expected, not just the letters that differ: 1500, 3000, 1200 by 375
    // twips is 100, 200 to 180, 225 in pixels.
    const PixelBox box = PixelScale{}.box(f.caption->rect());
    EXPECT_TRUE(covered(t.takeStrips(400, 300), box, {0, 0, 400, 300}));
    f.caption->setCaption("vitesse : 3");  // the same text again
    EXPECT_TRUE(t.takeStrips(400, 300).empty());
}

TEST_F(ChangeTracking, AFrontEndsOwnScaleGivesItsOwnPixels) {
    // Twice as many device pixels: the same marker reaches twice as far, to the pixel.
    const PixelScale twice = PixelScale::device(2);
    // 600 twips are 40 default pixels and so 80 here, and the 300 twips of width add 40 more,
    // which gives 120.
    EXPECT_EQ(twice.box(f.dot->rect()), (PixelBox{80, 80, 120, 120}));
    ChangeTracker t(f.windowlessIn(f.box), twice);
    // The size passed is in the tracker's own pixels, so the 400 by 300 frame is asked for as 800
    // by 600. It would be cut short if the default size were kept.
    EXPECT_TRUE(covered(t.takeTiles(800, 600), reachNow(*f.dot, twice), {0, 0, 800, 600}));
    EXPECT_TRUE(t.takeTiles(800, 600).empty());
    // A fractional one, and a change of scale starts afresh: everything, in the new pixels.
    const PixelScale projector = PixelScale::device(1.8);
    t.setScale(projector);
    // No control was written since the last take, so whatever comes back is due to the new scale
    // alone. The frame is now 400 * 1.8 = 720 by 300 * 1.8 = 540.
    const std::vector<PixelBox> again = t.takeTiles(720, 540);
    EXPECT_TRUE(covered(again, reachNow(*f.dot, projector), {0, 0, 720, 540}));
    EXPECT_TRUE(covered(again, reachNow(*f.caption, projector), {0, 0, 720, 540}));
    // Each default edge times 1.8: 100, 200, 180 and 225 become 180, 360, 324 and 405.
    EXPECT_EQ(projector.box(f.caption->rect()), (PixelBox{180, 360, 324, 405}));
}

TEST_F(ChangeTracking, ATickOfMovingMarkersAllocatesNothing) {
    // A chain of markers on the move, as the screens make them, and a caption longer than a
    // string keeps in place.
    class Chain final : public Form {
    public:
        explicit Chain(Toolkit& tk) : Form(tk, "Chain", {}) {
            box = &frame("Frame1", {.at = {0, 0, 12000, 4500}});
            for (int i = 0; i < 243; ++i) {
                // Markers are 3 pixels apart and 8 wide, so neighbours overlap. The last starts at
                // 242 * 45 = 10890 twips and ends at 11010, inside the frame's 12000.
                markers.push_back(&shape("Shape1", {.at = {45.0f * i, 2000, 120, 120}, .shape = 3}, box));
            }
            label("Label1", {.at = {0, 0, 3000, 375}, .caption = "une légende bien plus longue qu'une courte"}, box);
        }
        Frame* box;
        std::vector<Shape*> markers;
    } c(tk);
    std::vector<const Control*> windowless;
    for (auto& owned : c.controls()) {
        if (owned->windowless()) windowless.push_back(owned.get());
    }
    ChangeTracker t(windowless);
    double phase = 0;
    auto step = [&] {
        phase += 0.1;
        // Tops swing between 1100 and 2900 twips, inside the frame. A step of 0.1 shifts a marker
        // by at most about 90 twips, 6 pixels, and the lag of 0.05 keeps them from all resting at
        // a crest together.
        for (std::size_t i = 0; i < c.markers.size(); ++i) c.markers[i]->setTop(2000 + 900 * std::sin(phase + 0.05 * i));
    };
    // Both kinds of take are warmed up because both are measured below, and each may have storage
    // of its own to size.
    for (int warm = 0; warm < 3; ++warm) {  // the first steps size what is kept
        step();
        t.takeTiles(800, 300);
        t.takeStrips(800, 300);
    }
    const long before = testing::allocations();
    std::size_t parts = 0;
    for (int n = 0; n < 60; ++n) {
        step();
        parts += t.takeTiles(800, 300).size();
        // A second step is needed before the strips: the tiles just taken have used up the first
        // one, and the strips would be measured on no change.
        step();
        parts += t.takeStrips(800, 300).size();
    }
    EXPECT_EQ(testing::allocations() - before, 0);
    // Without this, the zero above would also pass if the trackers had reported nothing at all.
    EXPECT_GT(parts, 0u);  // and they did move
}

}  // namespace
}  // namespace ondes
