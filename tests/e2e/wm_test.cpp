// The real program under a real window manager (openbox), which frames its windows: a screen
// covers the display, then stays where the user drags it; the menu restores to its design size;
// each of these twenty times over, whatever the window manager's pace.
// And on a display smaller than the designs: what does not fit is cut off, nothing breaks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <thread>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;




bool same(const Geometry& a, const Geometry& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

std::string describe(const Geometry& g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" + std::to_string(g.y);
}

struct WindowManager : ::testing::Test {
    XSession x;
    std::optional<Program> ondes;

    void SetUp() override {
        ASSERT_TRUE(waitFor([&] { return x.windowManagerRuns(); }, 10s)) << "no window manager";
        ondes.emplace(program());
        ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    }
    void TearDown() override {
        if (HasFailure()) x.saveScreen(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ppm");
    }
    Window window(const char* title) { return x.windowsTitled(title).front(); }
    /// Clicks a control of a window at a place in twips of its client area.
    void clickAt(const char* title, double left, double top) {
        const Geometry g = x.geometry(window(title));
        x.click(g.x + pxOf(left), g.y + pxOf(top));
    }
    bool coversDisplay(const char* title) {
        const Geometry g = x.outerGeometry(window(title));
        return same(g, {0, 0, x.screenWidth(), x.screenHeight()});
    }
};

TEST_F(WindowManager, AScreenCoversTheDisplayThenStaysWhereTheUserDragsIt) {
    ASSERT_TRUE(waitFor([&] { return coversDisplay("propagation"); }, 5s)) << describe(x.outerGeometry(window("propagation")));
    const Geometry outer = x.outerGeometry(window("propagation")), client = x.geometry(window("propagation"));
    ASSERT_GT(client.y, outer.y) << "no title bar to drag";
    // Drag the title bar 150 right and 100 down.
    const int barY = outer.y + (client.y - outer.y) / 2;
    x.drag(outer.x + 300, barY, outer.x + 450, barY + 100);
    ASSERT_TRUE(waitFor([&] { return x.outerGeometry(window("propagation")).x >= 100; }, 5s))
        << describe(x.outerGeometry(window("propagation")));
    std::this_thread::sleep_for(200ms);
    const Geometry moved = x.outerGeometry(window("propagation"));
    // Steps, then ticks: the window stays where it was put.
    for (int n = 0; n < 3; ++n) {
        clickAt("propagation", 5880 + 780, 7320 + 360);  // pas à pas
        std::this_thread::sleep_for(100ms);
    }
    clickAt("propagation", 600 + 600, 7320 + 360);  // départ
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(same(x.outerGeometry(window("propagation")), moved)) << describe(x.outerGeometry(window("propagation")));
    clickAt("propagation", 3240 + 780, 7320 + 360);  // arrêt
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(same(x.outerGeometry(window("propagation")), moved)) << describe(x.outerGeometry(window("propagation")));
}

TEST_F(WindowManager, TheMenuOpensMaximizedAndRestoresToItsDesignSizeWhereItStays) {
    clickAt("propagation", 9360 + 1000, 7320 + 360);  // Retour au menu
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("Menu").empty(); }, 5s));
    const Geometry maximized{0, 0, x.screenWidth(), x.screenHeight()};
    ASSERT_TRUE(waitFor([&] { return same(x.outerGeometry(window("Menu")), maximized); }, 5s))
        << describe(x.outerGeometry(window("Menu")));
    x.setMaximized(window("Menu"), false);
    const Geometry design{pxOf(60), pxOf(450), pxOf(4680), pxOf(3090)};
    ASSERT_TRUE(waitFor([&] { return same(x.outerGeometry(window("Menu")), design); }, 5s))
        << describe(x.outerGeometry(window("Menu")));
    // Open the transverse-wave entry, come back: the menu is as the teacher left it.
    clickAt("Menu", 720 + 480 + 900, 360 + 1440 + 187);
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 5s));
    ASSERT_TRUE(waitFor([&] { return coversDisplay("propagation"); }, 5s)) << describe(x.outerGeometry(window("propagation")))
                                                                             << " " << describe(x.geometry(window("propagation")));
    clickAt("propagation", 9360 + 1000, 7320 + 360);
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").empty(); }, 5s));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(same(x.outerGeometry(window("Menu")), design)) << describe(x.outerGeometry(window("Menu")));
}

// Placement does not depend on how fast the window manager answers: twenty times each.
TEST_F(WindowManager, TheMenuRestoresToItsDesignSizeEveryTime) {
    const Geometry design{pxOf(60), pxOf(450), pxOf(4680), pxOf(3090)};
    const Geometry maximized{0, 0, x.screenWidth(), x.screenHeight()};
    clickAt("propagation", 9360 + 1000, 7320 + 360);  // Retour au menu
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE("opening " + std::to_string(n));
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled("Menu").size() == 1; }, 5s));
        ASSERT_TRUE(waitFor([&] { return same(x.outerGeometry(window("Menu")), maximized); }, 5s))
            << describe(x.outerGeometry(window("Menu")));
        x.setMaximized(window("Menu"), false);
        ASSERT_TRUE(waitFor([&] { return same(x.outerGeometry(window("Menu")), design); }, 5s))
            << describe(x.outerGeometry(window("Menu")));
        // The transverse-wave screen, then the menu closed under it and opened anew by
        // "Retour au menu": a new window, maximized again by its design.
        clickAt("Menu", 720 + 480 + 900, 360 + 1440 + 187);
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").size() == 1; }, 5s));
        x.requestClose(window("Menu"));
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled("Menu").empty(); }, 5s));
        clickAt("propagation", 9360 + 1000, 7320 + 360);
    }
}

TEST_F(WindowManager, AScreenOpenedFromTheMenuHasItsTitleBarOnTheDisplayEveryTime) {
    clickAt("propagation", 9360 + 1000, 7320 + 360);  // Retour au menu
    const int order[] = {7, 4, 9, 6, 8};  // menu entries: sup_signal, Form5, sup_ondes, sup_ondes2, Form4
    for (int n = 0; n < 20; ++n) {
        const ScreenDesign& s = screens[std::size_t(order[n % 5] - 1)];
        SCOPED_TRACE(std::string(s.title) + ", opening " + std::to_string(n));
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled("Menu").size() == 1; }, 5s));
        clickAt("Menu", entryX(), entryY(entries[s.entry]));
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).size() == 1; }, 5s));
        ASSERT_TRUE(waitFor([&] { return coversDisplay(s.title); }, 5s))
            << describe(x.outerGeometry(window(s.title))) << " " << describe(x.geometry(window(s.title)));
        std::this_thread::sleep_for(100ms);
        EXPECT_TRUE(coversDisplay(s.title)) << describe(x.outerGeometry(window(s.title)));
        EXPECT_GT(x.geometry(window(s.title)).y, 0) << "no title bar to drag";
        clickAt(s.title, s.retourLeft + s.retourWidth / 2, buttonTop + buttonHeight / 2);
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).empty(); }, 5s));
    }
}

// Run on a 640 x 480 display.
TEST(SmallDisplay, WhatLiesBeyondTheWindowIsCutOffAndTheProgramGoesOn) {
    XSession x;
    ASSERT_LT(x.screenHeight(), 600);
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
    const Window w = x.windowsTitled("propagation").front();
    ASSERT_TRUE(waitFor([&] { return same(x.outerGeometry(w), {0, 0, x.screenWidth(), x.screenHeight()}); }, 5s));
    // The string is drawn where it fits: marker 10 on its row, the frame's light cyan above it.
    const int cx = pxOf(100 + 147 * 10 + 67.5), cy = pxOf(2747.5 + 67.5);
    ASSERT_TRUE(waitFor([&] { return x.pixel(cx, cy) == fromDesign(0x0000FF00); }, 5s));
    EXPECT_EQ(x.pixel(cx, cy - 20), fromDesign(0x00FFFFC0));
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(ondes.running());
    x.requestClose(w);
    const auto status = ondes.waitExit(2s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

}  // namespace
}  // namespace ondes::e2e
