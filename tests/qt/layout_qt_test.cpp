// Every screen's layout read back from its real window and compared with the design: places,
// sizes, captions, fonts, colours and the speed bar's settings. Run again with the windows at a
// scale of the backend's own (ONDES_TEST_BACKEND_SCALE), every place is the design's times it.
#include <QAbstractButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

#include "qt_fixture.h"

namespace ondes::qt {
namespace {

using namespace colours;

// The kind decides which checks a row gets in the test's switch. Label is handled apart, before
// the switch, because no widget of its own is looked up for it.
enum class K { Frame, Button, Option, Scroll, Label };

// The helpers below fill this aggregate by position, so reordering or inserting a field shifts
// their values without a compile error wherever the types still convert. The defaults describe a
// command button: bold 12 point black text on light orange.
struct Row {
    const char* name;
    K kind;
    Rect at;  // twips, in its container
    const char* caption = "";
    float points = 12;
    bool bold = true;
    Colour fore = black;
    Colour back = lightOrange;
    int max = 0, largeChange = 0;  // scroll bars
    bool checked = false;          // option buttons
};

struct Layout {
    // Serves three times: as the name openFromMenu takes, as the text printed for a failing
    // parameter and as the test's suffix. It must therefore be unique in the table and made of
    // letters, digits and underscores.
    const char* screen;
    const char* title;
    Colour formBack;
    std::vector<Row> rows;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Layout& v, std::ostream* os) { *os << v.screen; }

Row button(const char* name, Rect at, const char* caption) { return {name, K::Button, at, caption}; }
Row frame(const char* name, Rect at, Colour back, const char* caption = "", float points = 12) {
    return {name, K::Frame, at, caption, points, true, black, back};
}
// The background is fixed at light grey because the options stand in Frame2, which selector()
// gives that colour.
Row option(const char* name, Rect at, const char* caption, Colour fore, bool checked = false) {
    return {name, K::Option, at, caption, 9.75f, true, fore, lightGrey, 0, 0, checked};
}
// The zero point size and zero background are placeholders: the scroll bar's checks read neither,
// just the place, the maximum and the large change.
Row scroll(Rect at, int max, int largeChange) { return {"HScroll1", K::Scroll, at, "", 0, false, black, 0, max, largeChange}; }
Row label(Rect at, Colour back, bool bold = true) { return {"Label2", K::Label, at, "vitesse", 12, bold, black, back}; }

// The row of commands and the speed setting of the reflection and signal screens.
std::vector<Row> commonRow(Colour labelBack) {
    return {button("depart_cmd", {120, 7320, 1215, 735}, "départ"),
            button("arret_cmd", {1920, 7320, 1455, 735}, "arrêt"),
            button("Cmd_pasàpas", {3840, 7320, 1815, 735}, "Pas à pas"),
            button("fin_cmd", {6120, 7320, 1215, 735}, "Retour au menu"),
            scroll({1080, 6240, 3855, 495}, 50, 1),
            label({0, 6240, 975, 375}, labelBack)};
}

// The "Visualiser" frame and its options.
std::vector<Row> selector(Rect frame2, float option3Width) {
    // The options' places count from Frame2's corner, not the window's. With the frame at 5040
    // twips, Option1 at 360 stands 5400 twips from the window's left, which is 360 pixels at 15
    // twips a pixel. Moving the frame thus leaves the option rows unchanged.
    return {frame("Frame2", frame2, lightGrey, "Visualiser", 9.75f),
            option("Option1", {360, 360, 1095, 195}, "Onde 1", darkGreen),
            option("Option2", {360, 600, 1215, 375}, "Onde 2", darkYellow),
            option("Option3", {4320, 240, option3Width, 255}, "Onde 1 et onde 2", black),
            option("Option4", {2160, 240, 1935, 255}, "Superposition", purple),
            option("Option5", {2160, 600, 4095, 375}, "Onde 1 + onde 2 + superposition", black, true)};
}

// Concatenates the parts in the order given. A single row goes in as a braced list of one, as
// {markerFrame} does below.
std::vector<Row> join(std::initializer_list<std::vector<Row>> parts) {
    std::vector<Row> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

std::vector<Layout> layouts() {
    // Shared by the screens whose frame starts at 100 twips, which is 6.67 pixels and so depends
    // on rounding. Frames at 120 twips start at exactly 8 pixels and have rows of their own.
    const Row markerFrame = frame("Frame1", {100, 0, 11760, 6135}, lightCyan);
    return {
        {"Form2", "ébranlement", lightGrey,
         {frame("Frame1", {120, 120, 11760, 6255}, lightCyan),
          button("cmd_depart", {720, 7320, 1215, 735}, "Départ"),
          button("cmd_arret", {2760, 7320, 1455, 735}, "Arrêt"),
          button("Cmd_pasàpas", {5280, 7320, 2055, 735}, "Pas à Pas"),
          button("cmd_menu", {9600, 7320, 1575, 735}, "Retour au menu"),
          label({480, 6720, 975, 375}, lightGrey, false),
          scroll({2040, 6600, 3495, 495}, 50, 1)}},
        {"Form3", "Ondes longitudinales", lightCyan,
         {frame("Frame1", {120, 120, 11760, 6135}, lightCyan),
          label({120, 6240, 975, 375}, lightCyan),
          scroll({1320, 6240, 3255, 495}, 100, 5),
          button("depart_cmd", {120, 7320, 1215, 735}, "départ"),
          button("arret_cmd", {1680, 7320, 1455, 735}, "arrêt"),
          button("Cmd_pasàpas", {3480, 7320, 1935, 735}, "Pas à pas"),
          button("fin_cmd", {5760, 7320, 1695, 735}, "Retour au menu")}},
        {"Form5", "Réflexion sur une extrémité fixe", lightGrey, join({{markerFrame}, commonRow(lightGrey)})},
        {"Form6", "Réflexion sur une extrémité libre", lightGrey,
         join({{frame("Frame1", {120, 0, 11760, 6135}, lightCyan)}, commonRow(lightGrey)})},
        {"sup_signal", "Superposition de 2 signaux", lightGrey,
         join({{markerFrame}, selector({5040, 6120, 6735, 1095}, 2200), commonRow(lightGrey)})},
        {"Form4", "superposition destructive", lightGrey,
         join({{markerFrame}, selector({5040, 6120, 6735, 1095}, 2200), commonRow(lightOrange)})},
        {"sup_ondes", "superposition ondes transversales", lightGrey,
         join({{markerFrame},
               selector({4800, 6120, 6975, 1095}, 2400),
               {button("depart_cmd", {120, 7320, 1215, 735}, "départ"),
                button("arret_cmd", {1680, 7320, 1455, 735}, "arrêt"),
                button("Cmd_pasàpas", {3480, 7320, 1935, 735}, "Pas à pas"),
                button("fin_cmd", {5760, 7320, 1695, 735}, "Retour au menu"),
                label({120, 6360, 975, 375}, lightGrey),
                scroll({1080, 6360, 3495, 495}, 100, 5)}})},
        {"sup_ondes2", "Ebranlement et superposition de deux ondes", lightGrey,
         join({{markerFrame},
               selector({5040, 6120, 6735, 1095}, 2300),
               {button("depart_cmd", {240, 7320, 1215, 735}, "départ"),
                button("arret_cmd", {2040, 7320, 1455, 735}, "arrêt"),
                button("Cmd_pasàpas", {3720, 7320, 1935, 735}, "Pas à pas"),
                button("fin_cmd", {6240, 7320, 1695, 735}, "Retour au menu"),
                label({120, 6480, 975, 375}, lightGrey),
                scroll({1320, 6480, 3615, 495}, 100, 1)}})},
    };
}


// QtFixture is already a GoogleTest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
struct ScreenLayout : QtFixture, ::testing::WithParamInterface<Layout> {};

// A design box (pixels, in a container whose design origin in the window is `origin`) at scale
// z: each edge counted from the window's origin, times z, rounded.
QRect enlarged(const QRect& box, QPoint origin, double z) {
    // Rounding edges instead of sizes keeps neighbouring boxes touching at a fractional scale, at
    // the price of a width that can differ by a pixel from its own rounded product. With z = 1.5,
    // origin 8 and a box at 8 that is 81 wide, the edges 16 and 97 become 24 and 146, so the width
    // is 122.
    const auto edge = [z](int v) { return int(std::lround(v * z)); };
    const QPoint o(edge(origin.x()), edge(origin.y()));
    const QPoint a = origin + box.topLeft(), b = a + QPoint(box.width(), box.height());
    // Subtracting the scaled origin brings the result back to the container's coordinates, as a
    // child widget's geometry() reports them. QRect's second corner is inclusive, hence the last
    // pixel taken off.
    return QRect(QPoint(edge(a.x()), edge(a.y())) - o, QPoint(edge(b.x()), edge(b.y())) - o - QPoint(1, 1));
}

TEST_P(ScreenLayout, TheWindowShowsTheDesign) {
    const Layout& l = GetParam();
    Form& f = openFromMenu<Form>(l.screen);
    FormWindow& w = window(f);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(l.title));
    EXPECT_EQ(w.frameGeometry().size(), w.screen()->geometry().size());  // covers the display
    const double z = presenter.scale();
    const QImage img = picture(f);
    EXPECT_EQ(img.pixel(img.width() - 3, img.height() - 3), rgbOf(l.formBack));  // beyond the design
    // The probe is in the leftmost column, 3000 twips down: row 200 at scale 1 and row 300 at
    // scale 1.5.
    EXPECT_EQ(img.pixel(0, int(std::lround(px(3000) * z))), rgbOf(f.name() == "Form3" ? lightPink : red));  // Line1(1)
    for (const Row& r : l.rows) {
        SCOPED_TRACE(r.name);
        const Control& c = ScreenSession::control(f, r.name);
        // A control directly on the form has no container and counts from the window's corner. For
        // the others the container's own place is needed, since rounding depends on the distance
        // from the window.
        const QPoint origin = c.container() ? pxRect(c.container()->rect()).topLeft() : QPoint();
        const QRect box = enlarged(pxRect(r.at), origin, z);
        // The label is read from the window's picture, so its box is first moved to window
        // coordinates and then scaled with a zero origin, unlike the widget's box above.
        if (r.kind == K::Label) {
            // Painted by the window: its background where the text does not reach, its text.
            const QRect shown = enlarged(pxRect(r.at).translated(origin), {}, z);
            EXPECT_EQ(img.pixel(shown.left() + 1, shown.bottom() - 1), rgbOf(r.back));
            EXPECT_GT(count(img, shown, rgbOf(black)), 10);
            continue;
        }
        QWidget* widget = w.widgetFor(c);
        // A fatal assertion ends the test for this screen, so the rows after it go unchecked; the
        // EXPECT lines let the loop go on.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), box);
        EXPECT_TRUE(widget->isVisible());
        // mapTo gives the widget's corner in the window even when it sits inside a frame. The
        // pixel probes below can then use coordinates local to the widget.
        const QImage own = img.copy(QRect(widget->mapTo(&w, QPoint(0, 0)), widget->size()));
        switch (r.kind) {
            case K::Frame:
                // The probe's distance from the bottom right corner grows with the scale, rounded
                // up: 4 pixels at scale 1, 5 at 1.25.
                EXPECT_EQ(own.pixel(own.width() - int(std::ceil(4 * z)), own.height() - int(std::ceil(4 * z))), rgbOf(r.back));
                if (*r.caption) {
                    // The searched strip lies along the frame's top edge and scales too: at 1.5 it
                    // starts at 12 and measures 90 by 21 pixels.
                    EXPECT_GT(count(own, enlarged(QRect(8, 0, 60, 14), {}, z), rgbOf(r.fore)), 10);  // the caption
                }
                break;
            case K::Button: {
                auto* b = qobject_cast<QAbstractButton*>(widget);
                ASSERT_NE(b, nullptr);
                EXPECT_EQ(b->text(), QString::fromUtf8(r.caption));
                EXPECT_EQ(b->font().family(), QString("Liberation Sans"));
                // A point is 20 twips and a pixel 15, so 12 points give 16 pixels. The scale is
                // absent here: the widget's font keeps its design size even in an enlarged window.
                EXPECT_EQ(b->font().pixelSize(), std::lround(r.points * 20 / 15));
                EXPECT_EQ(b->font().bold(), r.bold);
                EXPECT_EQ(own.pixel(own.width() / 2, int(2.5 * z)), rgbOf(r.back));  // the face, above the focus mark
                break;
            }
            case K::Option: {
                auto* o = qobject_cast<QRadioButton*>(widget);
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->text(), QString::fromUtf8(r.caption));
                // 9.75 points give 13 pixels, again without the scale.
                EXPECT_EQ(o->font().pixelSize(), std::lround(r.points * 20 / 15));
                EXPECT_EQ(o->font().bold(), r.bold);
                EXPECT_EQ(o->isChecked(), r.checked);
                EXPECT_GT(count(own, own.rect(), rgbOf(r.fore)), 3);        // the text's colour
                EXPECT_EQ(own.pixel(own.width() - 2, own.height() - 1), rgbOf(r.back));
                break;
            }
            case K::Scroll: {
                auto* s = qobject_cast<QScrollBar*>(widget);
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(s->minimum(), 0);
                EXPECT_EQ(s->maximum(), r.max);
                EXPECT_EQ(s->singleStep(), 1);
                EXPECT_EQ(s->pageStep(), r.largeChange);
                // The starting position is the same on all the screens, so it is written here and
                // not in the rows.
                EXPECT_EQ(s->value(), 4);
                // Its arrows grow with it: the style's are 14 pixels wide at the design size.
                QStyleOptionSlider opt;
                // initFrom copies the general widget state but not the range, position or page
                // step. Those are set by hand because the scroll bar's own initStyleOption is
                // protected.
                opt.initFrom(s);
                opt.orientation = Qt::Horizontal;
                opt.minimum = s->minimum();
                opt.maximum = s->maximum();
                opt.sliderPosition = s->value();
                opt.pageStep = s->pageStep();
                opt.subControls = QStyle::SC_All;
                // SC_ScrollBarAddLine is the arrow that raises the value. The tolerance of one
                // pixel below allows for rounding: at scale 1.5 a width from 20 to 22 passes.
                const QRect arrow = s->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, s);
                EXPECT_NEAR(arrow.width(), 14 * z, 1);
                break;
                break;
            }
            // Labels have left the loop body by the continue above; the case keeps the switch
            // complete over K.
            case K::Label: break;
        }
    }
}

// The suffix is the screen's name, so one screen can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return std::string(info.param.screen); });

}  // namespace
}  // namespace ondes::qt
