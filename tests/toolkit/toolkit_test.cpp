// The toolkit's contract: loading, unloading from inside a handler, option groups, timers,
// and positions kept in single precision exactly as written.
#include <gtest/gtest.h>

#include "toolkit/headless.h"
#include "toolkit/toolkit.h"

namespace ondes {
namespace {

// A small form that records what reached its handlers.
class Probe final : public Form {
public:
    explicit Probe(Toolkit& tk) : Form(tk, "Probe", {.caption = "probe"}) {
        box = &frame("Frame1", {.at = {100, 100, 3000, 2000}});
        dot = &shape("Shape1", {}, box);
        a = &option("OptionA", {.caption = "a"}, [this] { log += "a"; }, box);
        b = &option("OptionB", {.caption = "b", .value = true}, [this] { log += "b"; }, box);
        c = &option("OptionC", {.caption = "c"}, [this] { log += "c"; });  // another group: the form's own
        quit = &button("Quit", {.caption = "quit"}, [this] {
            Toolkit& t = toolkit();
            t.unload(*this);
            // The handler runs on to its end, on its own form's members and controls: under
            // the sanitizers, any of these on a form already freed stops the test.
            log += "after-unload;";
            afterUnload = loaded();
            dot->setTop(dot->top() + 15);
            if (life) life->freedBeforeTheHandlerEnded = life->freed;
            t.show(t.load("Other"));
        });
        tick = &timer("Timer1", {.enabled = false, .interval = 1}, [this] { ++ticks; });
        scroll = &scrollBar("HScroll1", {.max = 50, .value = 4});
    }
    void Form_Load() override { ++loads; }
    ~Probe() override {
        if (life) life->freed = true;
    }

    Frame* box;
    Shape* dot;
    OptionButton *a, *b, *c;
    CommandButton* quit;
    Timer* tick;
    HScrollBar* scroll;
    std::string log;
    int loads = 0, ticks = 0;
    bool afterUnload = true;
    struct Lifetime {
        bool freed = false;
        bool freedBeforeTheHandlerEnded = false;
    }* life = nullptr;  // kept outside the probe, which it outlives
};

class Other final : public Form {
public:
    explicit Other(Toolkit& tk) : Form(tk, "Other", {}) {}
};

std::vector<FormEntry> forms() {
    return {{"Probe", [](Toolkit& t) -> std::unique_ptr<Form> { return std::make_unique<Probe>(t); }},
            {"Other", [](Toolkit& t) -> std::unique_ptr<Form> { return std::make_unique<Other>(t); }}};
}

struct ToolkitTest : ::testing::Test {
    HeadlessPresenter presenter;
    Toolkit tk{forms(), presenter};
    Probe& probe() {
        tk.start("Probe");
        return static_cast<Probe&>(*tk.find("Probe"));
    }
};

TEST_F(ToolkitTest, LoadRunsFormLoadOnceAndLoadingALoadedFormDoesNothing) {
    Probe& p = probe();
    EXPECT_EQ(p.loads, 1);
    EXPECT_TRUE(p.shown());
    EXPECT_EQ(tk.load("Probe"), &p);
    EXPECT_EQ(p.loads, 1);
    EXPECT_EQ(tk.load("NoSuchForm"), nullptr);
    tk.show(nullptr);  // harmless
    EXPECT_EQ(tk.loaded().size(), 1u);
}

TEST_F(ToolkitTest, DesignValuesAreTheDefaultsOfAnUndesignedMarker) {
    Probe& p = probe();
    EXPECT_EQ(p.dot->left(), 0);
    EXPECT_EQ(p.dot->width(), 135);
    EXPECT_EQ(p.dot->height(), 135);
    EXPECT_EQ(p.dot->backStyle(), 0);
    EXPECT_EQ(p.dot->borderColor(), colours::windowText);
    EXPECT_EQ(p.dot->borderWidth(), 1);
    EXPECT_EQ(p.dot->borderStyle(), 1);
    EXPECT_EQ(p.dot->shape(), 0);
    EXPECT_TRUE(p.dot->visible());
    EXPECT_EQ(p.dot->container(), p.box);
}

TEST_F(ToolkitTest, PositionsAreSinglePrecisionAndReadBackExactlyAsWritten) {
    Probe& p = probe();
    const double written = 3247.123456789;
    p.dot->setTop(written);
    EXPECT_EQ(p.dot->top(), static_cast<float>(written));
    EXPECT_NE(static_cast<double>(p.dot->top()), written);
    p.dot->setLeft(949.5);
    EXPECT_EQ(p.dot->left(), 949.5f);
}

TEST_F(ToolkitTest, AHandlerThatUnloadsItsOwnFormRunsToItsEnd) {
    Probe& p = probe();
    tk.click(*p.quit);
    // The probe is gone: only the form it opened is loaded, and the program goes on.
    ASSERT_EQ(tk.loaded().size(), 1u);
    EXPECT_EQ(tk.loaded()[0]->name(), "Other");
    EXPECT_FALSE(tk.ended());
}

TEST_F(ToolkitTest, AFormUnloadedByItsOwnHandlerIsFreedOnlyOnceTheEventEnds) {
    Probe& p = probe();
    Probe::Lifetime life;
    p.life = &life;
    tk.click(*p.quit);
    EXPECT_FALSE(life.freedBeforeTheHandlerEnded);
    EXPECT_TRUE(life.freed);  // gone once the event ended, not kept for ever
}

TEST_F(ToolkitTest, UnloadStopsTheTimerAndEndsTheProgramWhenNoFormIsLeft) {
    Probe& p = probe();
    p.tick->setEnabled(true);
    EXPECT_TRUE(tk.anyTimerEnabled());
    tk.close(p);
    EXPECT_TRUE(tk.loaded().empty());
    EXPECT_TRUE(tk.ended());
    EXPECT_FALSE(tk.anyTimerEnabled());
    tk.tick(1e9);  // no form, no tick, no crash
}

TEST_F(ToolkitTest, OptionButtonsOfOneContainerFormOneGroup) {
    Probe& p = probe();
    EXPECT_TRUE(p.b->value());
    tk.click(*p.a);
    EXPECT_TRUE(p.a->value());
    EXPECT_FALSE(p.b->value());
    tk.click(*p.c);  // on the form itself: a group of its own
    EXPECT_TRUE(p.a->value());
    EXPECT_TRUE(p.c->value());
    EXPECT_EQ(p.log, "ac");
}

TEST_F(ToolkitTest, TimerFiresOncePerDueTickOnlyWhileEnabled) {
    Probe& p = probe();
    tk.tick(0);
    EXPECT_EQ(p.ticks, 0);
    p.tick->setEnabled(true);
    tk.tick(10);
    tk.tick(10.5);  // under the 1 ms interval
    tk.tick(11.5);
    EXPECT_EQ(p.ticks, 2);
    p.tick->setEnabled(false);
    tk.tick(100);
    EXPECT_EQ(p.ticks, 2);
}

TEST_F(ToolkitTest, ScrollBarValueStaysWithinItsRange) {
    Probe& p = probe();
    EXPECT_EQ(p.scroll->value(), 4);
    p.scroll->setValue(-3);
    EXPECT_EQ(p.scroll->value(), 0);
    p.scroll->setValue(51);
    EXPECT_EQ(p.scroll->value(), 50);
}

// A move of the speed bar is an event as a click is: the form is told, then the front end is
// told once that it is settled, so that what follows from the value (a label) shows at once.
TEST(ToolkitScroll, AMoveOfTheBarIsOneSettledEventTheFormIsToldOf) {
    struct Counting final : Presenter {
        Size display() const override { return {12000, 9000}; }
        void settled() override { ++settles; }
        int settles = 0;
    } presenter;
    struct Told final : Form {
        HScrollBar* bar;
        std::vector<int> told;
        explicit Told(Toolkit& tk) : Form(tk, "Told", {}) { bar = &scrollBar("HScroll1", {.max = 50, .value = 4}); }
        void scrolled(const HScrollBar& b) override { told.push_back(b.value()); }
    };
    Toolkit tk{{{"Told", [](Toolkit& t) -> std::unique_ptr<Form> { return std::make_unique<Told>(t); }}}, presenter};
    tk.start("Told");
    auto& f = static_cast<Told&>(*tk.find("Told"));
    f.told.clear();
    const int before = presenter.settles;
    tk.scroll(*f.bar, 9);
    EXPECT_EQ(f.bar->value(), 9);
    EXPECT_EQ(f.told, std::vector<int>{9});
    EXPECT_EQ(presenter.settles, before + 1);
    tk.scroll(*f.bar, 70);  // beyond its range: its end
    EXPECT_EQ(f.bar->value(), 50);
    EXPECT_EQ(presenter.settles, before + 2);
    // Inside another event's handler a move is refused, as any second event is.
    tk.act(f, [&] { tk.scroll(*f.bar, 3); });
    EXPECT_EQ(f.bar->value(), 50);
    EXPECT_EQ(tk.refusedEvents(), 1);
}

TEST_F(ToolkitTest, WritesBumpOnlyTheRevisionOfWhatTheyChange) {
    Probe& p = probe();
    struct Seen {
        std::uint64_t formPaint, framePaint, widgets, geometry;
    };
    auto seen = [&] { return Seen{p.paintRevision(), p.box->paintRevision(), p.widgetRevision(), p.geometryRevision()}; };
    Seen before = seen();
    p.dot->setTop(10);  // a marker in the frame: only the frame repaints
    Seen after = seen();
    EXPECT_EQ(after.formPaint, before.formPaint);
    EXPECT_GT(after.framePaint, before.framePaint);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_EQ(after.geometry, before.geometry);
    before = after;
    p.scroll->setValue(7);  // a control with a window of its own
    after = seen();
    EXPECT_EQ(after.framePaint, before.framePaint);
    EXPECT_GT(after.widgets, before.widgets);
    EXPECT_EQ(after.geometry, before.geometry);
    before = after;
    p.setWidth(9000);  // the form's own size: its window is placed again
    p.placedByUser({15, 30, 6000, 4500});  // the user's move is read, not applied back
    after = seen();
    EXPECT_EQ(after.geometry, before.geometry + 1);
    EXPECT_EQ(after.widgets, before.widgets);
    EXPECT_EQ(p.left(), 15);
    EXPECT_EQ(p.width(), 6000);
}

}  // namespace
}  // namespace ondes
