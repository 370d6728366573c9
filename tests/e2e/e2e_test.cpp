// The real program on a real X server (run under xvfb-run at 800 x 600), driven by clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;



const Rgb green = fromDesign(0x0000FF00), red = fromDesign(0x000000FF), yellow = fromDesign(0x0000FFFF);

Rgb fillOf(int i) {
    if (i == 6 || i == 46) return red;
    if (i == 26 || i == 66) return yellow;
    return green;
}

struct Transverse : ::testing::Test {
    XSession x;
    Program ondes{program()};
    Geometry win{};
    std::string lastMismatch;

    void SetUp() override {
        ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s)) << "no window 'propagation'";
        win = x.geometry(x.windowsTitled("propagation").front());
    }
    void TearDown() override {
        if (HasFailure()) x.saveScreen(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ppm");
    }
    // Centre of marker i of Form1 on the screen, for a marker Top in twips. Frame1 stands at 100, 0.
    int centreX(int i) const { return win.x + pxOf(100 + 147.0 * i + 67.5); }
    int centreY(double top) const { return win.y + pxOf(top + 67.5); }
    void clickButton(double left, double top, double width, double height) {
        x.click(win.x + pxOf(left + width / 2), win.y + pxOf(top + height / 2));
    }
    // Markers 0 to 79: marker 80 stands at Left 11760, just right of the frame's inner edge,
    // and is clipped by the frame.
    bool markersAt(const std::function<double(int)>& top) {
        for (int i = 0; i <= 79; ++i) {
            const Rgb seen = x.pixel(centreX(i), centreY(top(i)));
            if (seen != fillOf(i)) {
                lastMismatch = "marker " + std::to_string(i) + " shows " + std::to_string(seen.r) + "," +
                               std::to_string(seen.g) + "," + std::to_string(seen.b);
                return false;
            }
        }
        return true;
    }
};

TEST_F(Transverse, OpensFullScreenWithTheStraightStringThenStepsOntoTheWave) {
    EXPECT_EQ(win.x, 0);
    EXPECT_EQ(win.y, 0);
    EXPECT_EQ(win.width, x.screenWidth());
    EXPECT_EQ(win.height, x.screenHeight());

    // The markers in one row at Top 2747.5: green, red 6 and 46, yellow 26 and 66.
    ASSERT_TRUE(waitFor([&] { return markersAt([](int) { return 2747.5; }); }, 5s)) << lastMismatch;
    // The form beyond the frame: the frame has a window of its own, which may show a moment
    // before the form's.
    EXPECT_TRUE(waitFor([&] { return x.pixel(centreX(80), centreY(2747.5)) == fromDesign(0x00E0E0E0); }, 5s));
    EXPECT_EQ(x.pixel(centreX(10), centreY(2747.5) - 12), fromDesign(0x00FFFFC0));  // the frame, above the row

    // "pas à pas": one step, every marker on the wave at clock 0.008.
    clickButton(5880, 7320, 1575, 735);
    auto wave = [](int i) { return 2747.5 * std::cos(6.28 * (0.008 / 5 - 147.0 * i / 5880)) + 3247.5; };
    EXPECT_TRUE(waitFor([&] { return markersAt(wave); }, 5s)) << lastMismatch;
    // Marker 20 has left the row for the crest near the frame's top.
    EXPECT_NE(x.pixel(centreX(20), centreY(2747.5)), green);
    EXPECT_EQ(x.pixel(centreX(20), centreY(500)), green);

    // Nine more presses in quick succession, which the window system pairs into double
    // clicks: nine more steps, the clock at 0.08.
    for (int n = 0; n < 9; ++n) clickButton(5880, 7320, 1575, 735);
    auto tenth = [](int i) { return 2747.5 * std::cos(6.28 * (0.08 / 5 - 147.0 * i / 5880)) + 3247.5; };
    EXPECT_TRUE(waitFor([&] { return markersAt(tenth); }, 5s)) << lastMismatch;
}

TEST_F(Transverse, RunsWhenStartedAndStandsStillWhenStopped) {
    clickButton(600, 7320, 1215, 735);  // départ
    ASSERT_TRUE(waitFor([&] { return x.pixel(centreX(20), centreY(2747.5)) != green; }, 5s));
    clickButton(3240, 7320, 1575, 735);  // arrêt
    auto column = [&] {
        std::vector<Rgb> c;
        for (int y = 0; y < pxOf(6495); y += 3) c.push_back(x.pixel(centreX(13), win.y + y));
        return c;
    };
    // Once the stop has shown, the picture stands still.
    std::vector<Rgb> before = column();
    ASSERT_TRUE(waitFor([&] {
        std::this_thread::sleep_for(50ms);
        auto now = column();
        std::swap(now, before);
        return now == before;
    }, 5s));
    std::this_thread::sleep_for(300ms);
    const std::vector<Rgb> after = column();
    EXPECT_EQ(before, after);
}

}  // namespace
}  // namespace ondes::e2e

namespace ondes::e2e {
namespace {

TEST(Navigation, MenuOpensTheScreenAgainAndSortieEndsTheProgram) {
    XSession x;
    Program ondes(program());
    auto only = [&](const std::string& title) {
        const auto t = x.titles();
        return t.size() == 1 && t.front() == title;
    };
    ASSERT_TRUE(waitFor([&] { return only("propagation"); }, 10s)) << "opens on the transverse-wave screen alone";
    auto clickIn = [&](Window w, double left, double top) {
        const Geometry g = x.geometry(w);
        x.click(g.x + pxOf(left), g.y + pxOf(top));
    };
    auto retour = [&] { clickIn(x.windowsTitled("propagation").front(), 9360 + 1000, 7320 + 360); };
    auto entry = [&](int k) {
        clickIn(x.windowsTitled("Menu").front(), 720 + 480 + 900, 360 + entries[k].top + entries[k].height / 2);
    };

    retour();
    ASSERT_TRUE(waitFor([&] { return only("Menu"); }, 5s));
    const Window menu = x.windowsTitled("Menu").front();
    const Geometry g = x.geometry(menu);
    EXPECT_EQ(g.width, x.screenWidth());  // maximized, also with no window manager
    EXPECT_EQ(g.height, x.screenHeight());
    // Each of the eleven captions shows in its colour on its row.
    ASSERT_TRUE(waitFor([&] { return x.pixel(g.x + pxOf(800), g.y + pxOf(800)) == fromDesign(0x00E0E0E0); }, 5s));
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.caption);
        const Geometry row{g.x + pxOf(720 + 480), g.y + pxOf(360 + e.top), pxOf(4000), pxOf(std::max(e.height, 375.0))};
        EXPECT_GT(x.count(row, fromDesign(e.colour)), 40);
    }

    entry(2);  // "Propagation d'une onde transversale"
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").size() == 1; }, 5s));
    EXPECT_EQ(x.windowsTitled("Menu").size(), 1u);  // the menu stays beneath
    retour();
    ASSERT_TRUE(waitFor([&] { return only("Menu"); }, 5s));

    entry(10);  // "Sortie du programme"
    const auto status = ondes.waitExit(1s);
    ASSERT_TRUE(status.has_value()) << "still running a second after Sortie du programme";
    EXPECT_EQ(*status, 0);
    EXPECT_TRUE(x.titles().empty());
}

}  // namespace
}  // namespace ondes::e2e

namespace ondes::e2e {
namespace {

TEST(Navigation, ClosingTheFirstScreenBeforeTheMenuEndsTheProgram) {
    XSession x;
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    x.requestClose(x.windowsTitled("propagation").front());
    const auto status = ondes.waitExit(2s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace ondes::e2e

namespace ondes::e2e {
namespace {

TEST(Navigation, AScreenNamedOnTheCommandLineOpensOverTheMenuAsIfChosenThere) {
    XSession x;
    Program ondes(program(), {"Form3"});
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("Ondes longitudinales").size() == 1; }, 10s));
    EXPECT_EQ(x.windowsTitled("Menu").size(), 1u);  // beneath, as after its entry
    EXPECT_TRUE(x.windowsTitled("propagation").empty());
    // "Retour au menu" leads to the menu, as it does from a screen chosen there.
    const Geometry g = x.geometry(x.windowsTitled("Ondes longitudinales").front());
    const ScreenDesign& d = screens[2];
    x.click(g.x + pxOf(d.retourLeft + d.retourWidth / 2), g.y + pxOf(buttonTop + buttonHeight / 2));
    EXPECT_TRUE(waitFor([&] { return x.windowsTitled("Ondes longitudinales").empty() && x.windowsTitled("Menu").size() == 1; }, 5s));
}

// The desktop entry's action "Laboratoire" starts `ondes labo`: the laboratory, over the menu.
TEST(Navigation, TheLaboratoryNamedOnTheCommandLineOpensOverTheMenu) {
    XSession x;
    Program ondes(program(), {"labo"});
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("Laboratoire").size() == 1; }, 10s));
    EXPECT_EQ(x.windowsTitled("Menu").size(), 1u);
    EXPECT_TRUE(x.windowsTitled("propagation").empty());
}

}  // namespace
}  // namespace ondes::e2e

namespace ondes::e2e {
namespace {

// A teacher double-clicks a menu entry out of habit: the screen it opens must open as designed,
// whatever lies under the pointer there, and still take a deliberate click a moment later.
struct MenuDoubleClick {
    const char* what;
    int x, y;  // on the entry "Superposition de deux ondes sinusoïdales transversales"
};

class DoubleClickOnTheMenu : public ::testing::TestWithParam<MenuDoubleClick> {};

TEST_P(DoubleClickOnTheMenu, OpensTheScreenAsASingleClickDoes) {
    const MenuDoubleClick& c = GetParam();
    XSession x;
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").size() == 1; }, 10s));
    const ScreenDesign& screen = screens[8];
    const std::string title = screen.title;
    auto shows = [&](const std::string& t) {
        const auto titles = x.titles();
        return std::find(titles.begin(), titles.end(), t) != titles.end();
    };
    // The screen's picture once it has stood still for a while.
    auto settledPicture = [&] {
        std::vector<Rgb> last = x.screenPicture();
        for (int k = 0; k < 50; ++k) {
            std::this_thread::sleep_for(100ms);
            std::vector<Rgb> now = x.screenPicture();
            if (now == last) return now;
            last = std::move(now);
        }
        return last;
    };
    auto retour = [&](const ScreenDesign& from) {
        const Geometry g = x.geometry(x.windowsTitled(from.title).front());
        x.click(g.x + pxOf(from.retourLeft + from.retourWidth / 2), g.y + pxOf(buttonTop + buttonHeight / 2));
        ASSERT_TRUE(waitFor([&] { return !shows(from.title) && shows("Menu"); }, 5s));
        std::this_thread::sleep_for(1s);  // no double click with what comes next
    };

    retour(screens[1]);
    // Two presses 120 ms apart: the first opens the screen under the pointer.
    const std::string at = std::to_string(c.x) + " " + std::to_string(c.y);
    ASSERT_EQ(std::system(("xdotool mousemove " + at + " click --repeat 2 --delay 120 1").c_str()), 0);
    ASSERT_TRUE(waitFor([&] { return shows(title); }, 5s));
    const std::vector<Rgb> doubled = settledPicture();

    retour(screen);
    x.click(c.x, c.y);
    ASSERT_TRUE(waitFor([&] { return shows(title); }, 5s));
    const std::vector<Rgb> single = settledPicture();
    if (doubled != single) x.saveScreen(std::string("double-click-") + c.what + ".ppm");
    EXPECT_TRUE(doubled == single) << "the second press of the double click reached the screen";

    // Later, a click on the view "Onde 1" is the user's: it changes the view.
    std::this_thread::sleep_for(1s);
    x.click(350, 438);
    EXPECT_TRUE(waitFor([&] { return x.screenPicture() != single; }, 5s)) << "a deliberate click was lost";
}

INSTANTIATE_TEST_SUITE_P(Navigation, DoubleClickOnTheMenu,
                         ::testing::Values(MenuDoubleClick{"over_a_view", 380, 436}, MenuDoubleClick{"over_the_speed_bar", 200, 436}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace ondes::e2e
