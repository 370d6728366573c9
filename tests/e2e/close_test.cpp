// Closing windows through their frame, on every screen of the real program: a screen opened
// from the menu leaves the menu; the menu closed under a screen leaves the screen working, and
// its "Retour au menu" brings the menu back. Two copies of the program run side by side.
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;


struct Closing : ::testing::TestWithParam<ScreenDesign> {
    XSession x;
    Program ondes{program()};

    void TearDown() override {
        if (HasFailure()) x.saveScreen(std::string("close-") + GetParam().title + ".ppm");
    }
    bool only(const std::string& title) {
        const auto t = x.titles();
        return t.size() == 1 && t.front() == title;
    }
    void clickIn(const char* title, double left, double top) {
        const Geometry g = x.geometry(x.windowsTitled(title).front());
        x.click(g.x + pxOf(left), g.y + pxOf(top));
    }
    void chooseEntry(const ScreenDesign& s) { clickIn("Menu", entryX(), entryY(entries[s.entry])); }
    void depart(const ScreenDesign& s) { clickIn(s.title, s.departLeft + s.departWidth / 2, buttonTop + buttonHeight / 2); }
    void retour(const ScreenDesign& s) { clickIn(s.title, s.retourLeft + s.retourWidth / 2, buttonTop + buttonHeight / 2); }
    /// A column of the frame near its left end, where every screen's motion starts.
    std::vector<Rgb> column(const ScreenDesign& s) {
        const Geometry g = x.geometry(x.windowsTitled(s.title).front());
        std::vector<Rgb> c;
        for (int y = 8; y < pxOf(6000); y += 2) c.push_back(x.pixel(g.x + pxOf(s.frameLeft + 300), g.y + y));
        return c;
    }
    bool moving(const ScreenDesign& s) {
        const auto before = column(s);
        return waitFor([&] { return column(s) != before; }, 3s);
    }
};

TEST_P(Closing, TheScreenLeavesTheMenuAndTheMenuLeavesTheScreen) {
    const ScreenDesign& s = GetParam();
    ASSERT_TRUE(waitFor([&] { return only("propagation"); }, 10s));
    retour(screens[1]);
    ASSERT_TRUE(waitFor([&] { return only("Menu"); }, 5s));

    // A running screen closed through its frame: the menu is left, the program goes on.
    chooseEntry(s);
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).size() == 1; }, 5s));
    depart(s);
    ASSERT_TRUE(moving(s));
    x.requestClose(x.windowsTitled(s.title).front());
    ASSERT_TRUE(waitFor([&] { return only("Menu"); }, 5s));
    EXPECT_TRUE(ondes.running());

    // The menu closed under the screen: the screen goes on working, and brings the menu back.
    chooseEntry(s);
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).size() == 1; }, 5s));
    x.requestClose(x.windowsTitled("Menu").front());
    ASSERT_TRUE(waitFor([&] { return only(s.title); }, 5s));
    depart(s);
    EXPECT_TRUE(moving(s));
    retour(s);
    ASSERT_TRUE(waitFor([&] { return only("Menu"); }, 5s));

    // "Sortie du programme" ends it.
    clickIn("Menu", entryX(), entryY(entries[10]));
    const auto status = ondes.waitExit(3s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Closing, ::testing::ValuesIn(screens), [](const auto& info) {
    return "entry" + std::to_string(info.param.entry);
});

// The program's windows gone from outside, one by one, however each goes (destroyed by
// another client, closed through WM_DELETE_WINDOW): once the last one is gone the program
// ends, with status 0, rather than running on with no window. With no window manager.
struct GoneCase {
    const char* name;
    bool menuFirst;        // the menu goes before the screen
    bool destroyMenu;      // the menu destroyed, else asked to close
    bool destroyScreen;    // the screen destroyed, else asked to close
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

struct WindowsGone : ::testing::TestWithParam<GoneCase> {
    XSession x;
    void TearDown() override {
        if (HasFailure()) x.saveScreen(std::string("windows-gone-") + GetParam().name + ".ppm");
    }
};

TEST_P(WindowsGone, TheProgramEndsWithItsLastWindow) {
    const GoneCase& c = GetParam();
    Program ondes(program());
    const ScreenDesign& s = screens[1];  // propagation, which the program opens on
    ASSERT_TRUE(waitFor([&] { return x.titles() == std::vector<std::string>{s.title}; }, 10s));
    const auto clickIn = [&](const char* title, double left, double top) {
        const Geometry g = x.geometry(x.windowsTitled(title).front());
        x.click(g.x + pxOf(left), g.y + pxOf(top));
    };
    // The menu, then the screen from it: two windows.
    clickIn(s.title, s.retourLeft + s.retourWidth / 2, buttonTop + buttonHeight / 2);
    ASSERT_TRUE(waitFor([&] { return x.titles() == std::vector<std::string>{"Menu"}; }, 5s));
    clickIn("Menu", entryX(), entryY(entries[s.entry]));
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).size() == 1 && x.windowsTitled("Menu").size() == 1; }, 5s));
    const auto away = [&](const char* title, bool destroy) {
        const Window w = x.windowsTitled(title).front();
        if (destroy) x.destroyWindow(w);
        else x.requestClose(w);
    };
    const char* first = c.menuFirst ? "Menu" : s.title;
    const char* second = c.menuFirst ? s.title : "Menu";
    away(first, c.menuFirst ? c.destroyMenu : c.destroyScreen);
    ASSERT_TRUE(waitFor([&] { return x.titles() == std::vector<std::string>{second}; }, 5s));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(ondes.running()) << "ended with a window left";
    away(second, c.menuFirst ? c.destroyScreen : c.destroyMenu);
    EXPECT_EQ(ondes.waitExit(5s), std::optional<int>(0)) << "still running with no window";
}

INSTANTIATE_TEST_SUITE_P(
    OneByOne, WindowsGone,
    ::testing::Values(GoneCase{"MenuDestroyedThenScreenClosed", true, true, false},
                      GoneCase{"MenuDestroyedThenScreenDestroyed", true, true, true},
                      GoneCase{"ScreenDestroyedThenMenuClosed", false, false, true},
                      GoneCase{"MenuClosedThenScreenDestroyed", true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwoCopies, RunSideBySideIndependently) {
    XSession x;
    Program first(program());
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").size() == 1; }, 10s));
    Program second(program());
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").size() == 2; }, 10s));
    // The copy in front takes a step; the one closed first goes alone.
    const ScreenDesign& s = screens[1];
    const Window front = x.windowsTitled("propagation").back();
    x.requestClose(x.windowsTitled("propagation").front());
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled("propagation").size() == 1; }, 5s));
    // One ends (a moment after its window goes), the other goes on.
    EXPECT_TRUE(waitFor([&] { return first.running() != second.running(); }, 5s));
    EXPECT_EQ(x.windowsTitled("propagation").front(), front);
    const Geometry g = x.geometry(front);
    x.click(g.x + pxOf(s.departLeft + s.departWidth / 2), g.y + pxOf(buttonTop + buttonHeight / 2));
    const int cx = g.x + pxOf(100 + 147 * 20 + 67.5), cy = g.y + pxOf(2747.5 + 67.5);
    EXPECT_TRUE(waitFor([&] { return x.pixel(cx, cy) != fromDesign(0x0000FF00); }, 5s));  // the wave runs
}

// A screen's window closed from outside (a session's logout, a classroom-control tool,
// `wmctrl -c`) while a popup of its own is open: the close is honoured, the popup goes, and
// the program goes on with the menu, or ends with status 0 when the screen was its only form.
struct PopupCase {
    const char* name;
    double left, top;  // where the right button is pressed, twips of the window
    bool throughQt;    // the frame painted by Qt rather than straight to the server
    bool fromMenu;     // opened from the menu, which stays
};

const PopupCase popupCases[] = {
    {"FrameMenuAlone", 100 + 147 * 10, 1000, false, false},
    {"FrameMenuFromTheMenu", 100 + 147 * 10, 1000, false, true},
    {"FrameMenuThroughQt", 100 + 147 * 10, 1000, true, true},
    {"SpeedBarMenu", 2640 + 1300, 6720 + 250, false, true},
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

struct ClosingUnderAPopup : ::testing::TestWithParam<PopupCase> {
    XSession x;
    void TearDown() override {
        if (HasFailure()) x.saveScreen(std::string("close-under-popup-") + GetParam().name + ".ppm");
    }
};

TEST_P(ClosingUnderAPopup, TheCloseIsHonouredAndTheProgramGoesOn) {
    const PopupCase& c = GetParam();
    if (c.throughQt) setenv("ONDES_QT_PAINTING", "1", 1);
    Program ondes(program());
    unsetenv("ONDES_QT_PAINTING");
    const ScreenDesign& s = screens[1];
    ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).size() == 1; }, 10s));
    auto clickIn = [&](const char* title, double left, double top, int button = 1) {
        const Geometry g = x.geometry(x.windowsTitled(title).front());
        x.click(g.x + pxOf(left), g.y + pxOf(top), button);
    };
    if (c.fromMenu) {
        clickIn(s.title, s.retourLeft + s.retourWidth / 2, buttonTop + buttonHeight / 2);
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled("Menu").size() == 1 && x.windowsTitled(s.title).empty(); }, 5s));
        clickIn("Menu", entryX(), entryY(entries[s.entry]));
        ASSERT_TRUE(waitFor([&] { return x.windowsTitled(s.title).size() == 1; }, 5s));
    }
    clickIn(s.title, s.departLeft + s.departWidth / 2, buttonTop + buttonHeight / 2);  // the wave runs meanwhile
    clickIn(s.title, c.left, c.top, 3);
    ASSERT_TRUE(waitFor([&] { return x.popupsShown() == 1; }, 5s)) << "no popup";
    x.requestClose(x.windowsTitled(s.title).front());
    if (c.fromMenu) {
        ASSERT_TRUE(waitFor([&] { return x.titles() == std::vector<std::string>{"Menu"} || !ondes.running(); }, 5s));
        ASSERT_TRUE(ondes.running()) << "ended with status " << ondes.waitExit(0ms).value_or(-1);
        EXPECT_TRUE(waitFor([&] { return x.popupsShown() == 0; }, 5s));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(ondes.running());
        clickIn("Menu", entryX(), entryY(entries[10]));  // "Sortie du programme"
    }
    EXPECT_EQ(ondes.waitExit(5s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(Popups, ClosingUnderAPopup, ::testing::ValuesIn(popupCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ondes::e2e
