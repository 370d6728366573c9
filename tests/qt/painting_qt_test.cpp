// How a marker is drawn for each Shape code and border style, read off a painted image.
#include <QPainter>
#include <cmath>

#include "qt_fixture.h"
#include "frontends/qt/paint/colours_fonts.h"
#include "frontends/qt/paint/container_painter.h"
#include "frontends/qt/paint/pixels.h"
#include "toolkit/headless.h"

namespace ondes::qt {
namespace {

// One frame holding one marker, designed from the row under test.
class OneMarker final : public Form {
public:
    OneMarker(Toolkit& tk, const ShapeDesign& d) : Form(tk, "OneMarker", {}) {
        marker = &shape("Shape1", d);
        edge = &line("Line1", {.x1 = 0, .y1 = 1500, .x2 = 3000, .y2 = 1500, .borderColor = colours::blue, .borderWidth = 3});
    }
    Shape* marker;
    Line* edge;
};

QImage paintOf(const Form& f) {
    QImage img(300, 300, QImage::Format_RGB32);
    img.fill(Qt::white);
    std::vector<const Control*> all;
    for (auto& c : f.controls()) all.push_back(c.get());
    QPainter p(&img);
    ContainerPainter(all).paint(p);
    return img;
}

TEST(Painting, ShapesAndBorders) {
    // A 450 x 300 twip box (30 x 20 px) at 150, 150 (10, 10 px), filled red, green border.
    struct Row {
        const char* name;
        int shape, borderStyle, borderWidth, backStyle;
        QPoint probe;  // a pixel to read
        Colour expected;
    } rows[] = {
        {"rectangle fills its box", 0, 1, 1, 1, {38, 28}, colours::red},
        {"rectangle's border on its edge", 0, 1, 1, 1, {10, 20}, colours::green},
        {"square: side of the smaller edge, centred", 1, 1, 1, 1, {12, 20}, colours::white},
        {"square's own border", 1, 1, 1, 1, {15, 20}, colours::green},
        {"oval leaves the box's corners empty", 2, 1, 1, 1, {11, 11}, colours::white},
        {"oval fills its middle", 2, 1, 1, 1, {25, 20}, colours::red},
        {"circle leaves the corners of its square", 3, 1, 1, 1, {16, 11}, colours::white},
        {"rounded rectangle's corner is cut", 4, 1, 1, 1, {10, 10}, colours::white},
        {"rounded rectangle's edge is straight", 4, 1, 1, 1, {25, 10}, colours::green},
        {"transparent: the background shows", 0, 1, 1, 0, {25, 20}, colours::white},
        {"solid 2 px border straddles the edge", 0, 1, 2, 1, {9, 20}, colours::green},
        {"inside 2 px border stays in the box", 0, 6, 2, 1, {9, 20}, colours::white},
        {"inside 2 px border covers 2 px", 0, 6, 2, 1, {11, 20}, colours::green},
    };
    HeadlessPresenter presenter;
    Toolkit tk({}, presenter);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        OneMarker f(tk, {.at = {150, 150, 450, 300}, .shape = r.shape, .backStyle = r.backStyle, .backColor = colours::red,
                         .borderColor = colours::green, .borderStyle = r.borderStyle, .borderWidth = r.borderWidth});
        EXPECT_EQ(paintOf(f).pixel(r.probe), rgbOf(r.expected));
    }
}

TEST(Painting, ThinBarIsAStrokeInItsBorderColourAndHiddenMarkersAreNotDrawn) {
    HeadlessPresenter presenter;
    Toolkit tk({}, presenter);
    OneMarker f(tk, {.at = {1500, 300, 2, 2000}, .backStyle = 1, .backColor = colours::green,
                     .borderColor = colours::red, .borderWidth = 2});
    const QImage img = paintOf(f);
    EXPECT_EQ(img.pixel(99, 80), rgbOf(colours::red));
    EXPECT_EQ(img.pixel(100, 80), rgbOf(colours::red));
    EXPECT_EQ(img.pixel(102, 80), rgbOf(colours::white));
    EXPECT_EQ(img.pixel(150, 101), rgbOf(colours::blue));  // the line, 3 px wide
    EXPECT_EQ(img.pixel(150, 99), rgbOf(colours::blue));
    EXPECT_EQ(img.pixel(150, 103), rgbOf(colours::white));
    EXPECT_EQ(img.pixel(201, 100), rgbOf(colours::white));  // it ends where it is told
    f.marker->setVisible(false);
    EXPECT_EQ(paintOf(f).pixel(100, 80), rgbOf(colours::white));
}

TEST(Painting, AThinBarKeepsTheWidthOfItsBorderWhereverItStands) {
    HeadlessPresenter presenter;
    Toolkit tk({}, presenter);
    // Lefts across two whole pixels, in steps of a fifth of a pixel; bars 2 twips wide, like
    // the layers of the longitudinal wave, with 1, 2 and 3 pixel borders.
    for (int bw : {1, 2, 3}) {
        for (int k = 0; k <= 10; ++k) {
            const float left = 1500 + 3.0f * k;
            SCOPED_TRACE(testing::Message() << "border " << bw << ", left " << left);
            OneMarker f(tk, {.at = {left, 300, 2, 2000}, .backStyle = 1, .backColor = colours::green,
                             .borderColor = colours::red, .borderWidth = bw});
            const QImage img = paintOf(f);
            int first = -1, width = 0;
            for (int x = 90; x < 110; ++x) {
                if (img.pixel(x, 80) != rgbOf(colours::red)) continue;
                if (first < 0) first = x;
                ++width;
            }
            EXPECT_EQ(width, bw);
            // Centred on the bar: its middle is within half a pixel of the bar's own.
            EXPECT_LE(std::abs(first + bw / 2.0 - (left + 1) / 15), 0.5 + 1e-6);
        }
    }
}

TEST(Painting, TwipsRoundToTheNearestPixelWithHalvesAwayFromZero) {
    // Markers must land where lround would put them: halves, values just beside them, the
    // negative side, and the far places a marker reaches off the frame.
    const float halves[] = {7.5f, -7.5f, 22.5f, -22.5f, 11827.5f, 3067.5f, 0.0f, -0.0f, 7.4999995f, 7.5000005f, -7.4999995f};
    for (float t : halves) {
        SCOPED_TRACE(t);
        EXPECT_EQ(px(t), std::lround(t / twipsPerPixel));
    }
    // Every hundredth of a twip across the frames' range, on both sides of zero.
    for (int i = -2'000'000; i <= 2'000'000; i += 7) {
        const float t = static_cast<float>(i) / 100.0f;
        ASSERT_EQ(px(t), std::lround(t / twipsPerPixel)) << t;
    }
}

TEST(Painting, FontsAndCaptions) {
    const QFont bold12 = toQFont({"MS Sans Serif", 12, true});
    EXPECT_EQ(bold12.family(), QString("Liberation Sans"));
    EXPECT_EQ(bold12.pixelSize(), 16);  // 12 points of 20 twips, 15 twips a pixel
    EXPECT_TRUE(bold12.bold());
    EXPECT_EQ(toQFont({"Arial", 15.75f, true}).pixelSize(), 21);
    // The symbol set's "l" is the Greek lambda; other captions stand as written.
    EXPECT_EQ(shownCaption("l", {"Symbol", 24, true, true}), QString(QChar(0x03BB)));
    EXPECT_EQ(shownCaption("Réflexion", {"Arial", 12}), QString::fromUtf8("Réflexion"));
}

}  // namespace
}  // namespace ondes::qt
