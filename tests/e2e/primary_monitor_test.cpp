// A projector at the root's origin and the laptop beside it, primary (set by
// beside_projector.sh before the window manager, if any, starts; ONDES_E2E_WINDOW_MANAGER
// says one is to come): the windows go on the laptop, with and without a window manager,
// enlarged or not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;

const Geometry laptop{1920, 0, 1366, 768};
const Rgb green = fromDesign(0x0000FF00), lightOrange = fromDesign(0x00C0E0FF);

std::string describe(const Geometry& g) {
    return std::to_string(g.width) + "x" + std::to_string(g.height) + "+" + std::to_string(g.x) + "+" + std::to_string(g.y);
}

bool onLaptop(const Geometry& g) {
    return g.x >= laptop.x && g.y >= laptop.y && g.x + g.width <= laptop.x + laptop.width &&
           g.y + g.height <= laptop.y + laptop.height;
}

// Covers the laptop, to a device pixel either way (a fractional scale rounds its edges).
bool coversLaptop(const Geometry& g) {
    return onLaptop(g) && g.x - laptop.x <= 1 && g.y - laptop.y <= 1 && laptop.x + laptop.width - (g.x + g.width) <= 1 &&
           laptop.y + laptop.height - (g.y + g.height) <= 1;
}

struct PrimaryElsewhere : ::testing::Test {
    XSession x;

    void SetUp() override {
        ASSERT_EQ(x.screenWidth(), 3286);
        if (std::getenv("ONDES_E2E_WINDOW_MANAGER")) {
            ASSERT_TRUE(waitFor([&] { return x.windowManagerRuns(); }, 10s)) << "no window manager";
        }
    }
    void TearDown() override {
        if (HasFailure()) x.saveScreen(std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".ppm");
    }
    Window window(const char* title) { return x.windowsTitled(title).front(); }
    // A place in twips of a window's client area at a scale, in root coordinates.
    int atX(const char* title, double twips, double scale) { return x.geometry(window(title)).x + int(pxOf(twips) * scale); }
    int atY(const char* title, double twips, double scale) { return x.geometry(window(title)).y + int(pxOf(twips) * scale); }
    // The transverse-wave screen has come up whole: its markers and its buttons show.
    bool screenShown(double scale) {
        return x.pixel(atX("propagation", 100 + 1470 + 67.5, scale), atY("propagation", 2747.5 + 67.5, scale)) == green &&
               x.pixel(atX("propagation", 600 + 300, scale), atY("propagation", buttonTop + 100, scale)) == lightOrange;
    }
};

struct Start {
    std::vector<std::string> args;
    double scale;
};

TEST_F(PrimaryElsewhere, TheScreenCoversThePrimaryMonitorItsButtonsShown) {
    for (const Start& start : {Start{{}, 1}, Start{{"--agrandir"}, 768.0 / 600}}) {
        SCOPED_TRACE(start.args.empty() ? "design scale" : "enlarged");
        Program ondes(program(), start.args);
        ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 10s));
        ASSERT_TRUE(waitFor([&] { return coversLaptop(x.outerGeometry(window("propagation"))); }, 5s))
            << describe(x.outerGeometry(window("propagation")));
        ASSERT_TRUE(waitFor([&] { return screenShown(start.scale); }, 5s));
        std::this_thread::sleep_for(200ms);  // and stays there once a window manager has framed it
        EXPECT_TRUE(coversLaptop(x.outerGeometry(window("propagation")))) << describe(x.outerGeometry(window("propagation")));
        // The buttons' bottom edge, on the laptop.
        EXPECT_LE(atY("propagation", buttonTop + buttonHeight, start.scale), laptop.y + laptop.height);
    }
}

TEST_F(PrimaryElsewhere, TheMenuOpensMaximizedOnThePrimaryMonitorAndItsEntriesOpenThere) {
    Program ondes(program());
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty() && screenShown(1); }, 10s));
    const double retour = screens[1].retourLeft + screens[1].retourWidth / 2;
    x.click(atX("propagation", retour, 1), atY("propagation", buttonTop + buttonHeight / 2, 1));
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("Menu").empty(); }, 5s));
    ASSERT_TRUE(waitFor([&] { return coversLaptop(x.outerGeometry(window("Menu"))); }, 5s))
        << describe(x.outerGeometry(window("Menu")));
    // Its last entry shows (its text colour is on the laptop), and its first screen opens on it.
    const Entry& last = entries[std::size(entries) - 1];
    // Placed is not yet painted: the window may still be drawing on a busy machine.
    EXPECT_TRUE(waitFor([&] {
        return x.count({atX("Menu", entryX() - 900, 1), atY("Menu", entryY(last) - 100, 1), pxOf(1800), pxOf(200)},
                       fromDesign(last.colour)) > 0;
    }, 5s));
    x.click(atX("Menu", entryX(), 1), atY("Menu", entryY(entries[2]), 1));
    ASSERT_TRUE(waitFor([&] { return !x.windowsTitled("propagation").empty(); }, 5s));
    ASSERT_TRUE(waitFor([&] { return coversLaptop(x.outerGeometry(window("propagation"))) && screenShown(1); }, 5s))
        << describe(x.outerGeometry(window("propagation")));
}

}  // namespace
}  // namespace ondes::e2e
