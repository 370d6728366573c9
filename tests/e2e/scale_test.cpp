// The designs at a larger scale, drawn at the display's own resolution: with QT_SCALE_FACTOR=2
// on a 1600 x 1200 display, and enlarged for a projector with --agrandir on 1920 x 1080.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;


const Rgb green = fromDesign(0x0000FF00), lightCyan = fromDesign(0x00FFFFC0), lightGrey = fromDesign(0x00E0E0E0),
          lightOrange = fromDesign(0x00C0E0FF);

// Device pixels of a place in twips of Form1's client area, at a scale.
int at(double twips, double scale) { return static_cast<int>(std::lround(pxOf(twips) * scale)); }

// The transverse-wave screen's row of markers, its frame and buttons where the design puts
// them, scaled; and drawn at device resolution: the edge of a round marker is not made of
// scale x scale blocks of one colour, as a scaled-up picture would be.
void expectDesignAtScale(XSession& x, double scale) {
    const Window w = x.windowsTitled("propagation").front();
    const Geometry g = x.geometry(w);
    // Covering the display, to a device pixel: a fractional scale rounds the twips' pixels.
    EXPECT_NEAR(g.width, x.screenWidth(), 1);
    EXPECT_NEAR(g.height, x.screenHeight(), 1);
    const double rowTop = 2747.5;
    for (int i : {0, 10, 40, 79}) {
        SCOPED_TRACE(i);
        if (i == 26 || i == 66) continue;
        EXPECT_EQ(x.pixel(at(100 + 147 * i + 67.5, scale), at(rowTop + 67.5, scale)), green);
    }
    EXPECT_EQ(x.pixel(at(100 + 147 * 10 + 67.5, scale), at(rowTop - 300, scale)), lightCyan);  // the frame above
    EXPECT_EQ(x.pixel(at(600 + 300, scale), at(7320 + 100, scale)), lightOrange);              // "départ"
    EXPECT_EQ(x.pixel(at(11860 + 100, scale), at(3000, scale)), lightGrey);                   // right of the frame
    // Marker 66 is a yellow circle: along its outline, pixels pairs inside one block differ.
    const int cx = at(100 + 147 * 66 + 67.5, scale), cy = at(rowTop + 67.5, scale), r = at(60, scale);
    std::set<std::tuple<int, int, int>> colours;
    int mixedBlocks = 0;
    const int s = static_cast<int>(scale);
    for (int y = (cy - r) / s * s; y < cy + r; y += s) {
        for (int x0 = (cx - r) / s * s; x0 < cx + r; x0 += s) {
            const Rgb a = x.pixel(x0, y), b = x.pixel(x0 + 1, y), c = x.pixel(x0, y + 1);
            colours.insert({a.r, a.g, a.b});
            if (!(a == b) || !(a == c)) ++mixedBlocks;
        }
    }
    EXPECT_GT(mixedBlocks, 4) << "the circle looks like a scaled-up bitmap";
}

// The frame of markers and the buttons have both come up: the frame has a window of its own,
// which may show a moment before the form's.
bool shown(const XSession& x, double scale) {
    return x.pixel(at(100 + 1470 + 67.5, scale), at(2747.5 + 67.5, scale)) == green &&
           x.pixel(at(600 + 300, scale), at(7320 + 100, scale)) == lightOrange;
}

TEST(HiDpi, TheDesignAtTwiceItsSizeAndCrisp) {
    XSession x;
    ASSERT_EQ(x.screenWidth(), 1600);
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    ASSERT_TRUE(waitFor([&] { return shown(x, 2); }, 5s));
    expectDesignAtScale(x, 2);
}

TEST(Projector, AgrandirFillsTheDisplayAsFarAsTheDesignsShapeAllows) {
    XSession x;
    ASSERT_EQ(x.screenWidth(), 1920);
    Program ondes(program(), {"--agrandir"});
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    const double scale = 1080.0 / 600;  // 1.8: the height fills, the width keeps the design's shape
    ASSERT_TRUE(waitFor([&] { return shown(x, scale); }, 5s));
    expectDesignAtScale(x, scale);
    // The frame reaches 1.8 times its design width; beyond the design, the form.
    EXPECT_EQ(x.pixel(at(11860 - 200, scale), at(300, scale)), lightCyan);
    EXPECT_EQ(x.pixel(1900, 540), lightGrey);
}

// A laptop and a projector side by side as one wide desktop, the laptop primary at the origin
// where the windows open: enlarged, they fit the laptop, not the whole desktop.
TEST(ExtendedDesktop, AgrandirFitsTheMonitorTheWindowsOpenOn) {
    XSession x;
    ASSERT_EQ(x.screenWidth(), 3286);
    ASSERT_EQ(std::system("xrandr --setmonitor '*laptop' 1366/300x768/170+0+0 none"), 0);
    ASSERT_EQ(std::system("xrandr --setmonitor projector 1920/500x1080/280+1366+0 none"), 0);
    Program ondes(program(), {"--agrandir"});
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    const double scale = 768.0 / 600;  // 1.28: the laptop's height
    ASSERT_TRUE(waitFor([&] { return shown(x, scale); }, 5s)) << "not drawn at the laptop's scale";
    const Geometry g = x.geometry(x.windowsTitled("propagation").front());
    EXPECT_GE(g.x, 0);
    EXPECT_GE(g.y, 0);
    EXPECT_LE(g.x + g.width, 1366);
    EXPECT_LE(g.y + g.height, 768);
    // The lowest buttons and the frame's right edge, on the laptop.
    EXPECT_EQ(x.pixel(at(600 + 300, scale), at(7320 + 100, scale)), lightOrange);
    EXPECT_LT(at(7320 + 735, scale), 768);  // their bottom edge
    EXPECT_EQ(x.pixel(at(11860 - 200, scale), at(300, scale)), lightCyan);
    EXPECT_EQ(x.pixel(at(11860 + 100, scale), at(3000, scale)), lightGrey);
}

// What the screen shows once it stands still: the same in two pictures in a row.
std::vector<Rgb> stillPicture(const XSession& x) {
    std::vector<Rgb> last = x.screenPicture();
    waitFor([&] {
        std::this_thread::sleep_for(100ms);
        std::vector<Rgb> now = x.screenPicture();
        const bool still = now == last;
        last = std::move(now);
        return still;
    }, 5s);
    return last;
}

int differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += !(a[i] == b[i]);
    return n;
}

// Keys as a person types them, to the window that has the focus.
void type(const char* keys) { ASSERT_EQ(std::system((std::string("xdotool key ") + keys).c_str()), 0) << keys; }

// Enlarged while running, by F11 or the frame's menu, the program shows what --agrandir shows
// from the start; Ctrl + 0 and "Taille normale" bring back the design's own picture.
TEST(ProjectorWhileRunning, F11AndTheFramesMenuShowWhatAgrandirShows) {
    XSession x;
    ASSERT_EQ(x.screenWidth(), 1920);
    const double scale = 1080.0 / 600;
    std::vector<Rgb> agrandir, design;
    {
        Program ondes(program(), {"--agrandir"});
        ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty() && shown(x, scale); }, 10s));
        agrandir = stillPicture(x);
    }
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").empty(); }, 5s));
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty() && shown(x, 1); }, 10s));
    design = stillPicture(x);
    ASSERT_GT(differing(design, agrandir), 100000);  // the test proves something
    type("F11");
    ASSERT_TRUE(waitFor([&] { return shown(x, scale); }, 5s)) << "F11 did not enlarge";
    EXPECT_EQ(differing(stillPicture(x), agrandir), 0);
    type("ctrl+0");
    ASSERT_TRUE(waitFor([&] { return shown(x, 1); }, 5s)) << "Ctrl+0 did not restore the design size";
    EXPECT_EQ(differing(stillPicture(x), design), 0);
    // The frame's menu: its last entry enlarges, then brings back the design size.
    for (const auto& [to, picture] : {std::pair{scale, &agrandir}, std::pair{1.0, &design}}) {
        SCOPED_TRACE(to);
        x.click(at(2000, to == 1 ? scale : 1), at(1500, to == 1 ? scale : 1), 3);
        ASSERT_TRUE(waitFor([&] { return x.popupsShown() > 0; }, 5s)) << "no menu";
        type("Up Return");
        ASSERT_TRUE(waitFor([&] { return x.popupsShown() == 0 && shown(x, to); }, 5s));
        EXPECT_EQ(differing(stillPicture(x), *picture), 0);
    }
    EXPECT_TRUE(ondes.running());
}

}  // namespace
}  // namespace ondes::e2e
