// Which monitor the windows go on, and the scale --agrandir takes from it, for the ways a
// laptop and a projector stand as RandR monitors on one wide X display.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "frontends/qt/platform/display_probe.h"
#include "frontends/qt/platform/monitor.h"

namespace ondes::qt {
namespace {

// One monitor as `xrandr --setmonitor` takes it.
struct Set {
    std::string name;
    // True puts a "*" before the name in SetUp's command, which is how xrandr marks the primary
    // monitor.
    bool primary;
    std::string geometry;  // W/mmW x H/mmH + X + Y
};

struct Layout {
    const char* what;
    std::vector<Set> monitors;
    Monitor expected;
    // The expected monitor's height over 600: 768 gives 1.28, 1080 gives 1.8.
    double scale;
};

// GoogleTest finds this overload by argument type and prints the phrase where it would otherwise
// dump the struct's bytes.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.what; }

// Side by side, in either order, the two span 1366 + 1920 = 3286 pixels, the root width SetUp
// insists on.
const std::string laptopAtOrigin = "1366/300x768/170+0+0", projectorBeside = "1920/500x1080/280+1366+0",
                  projectorAtOrigin = "1920/500x1080/280+0+0", laptopBeside = "1366/300x768/170+1920+0";

// The expected monitor is not always listed first: in the fourth row the laptop comes second but
// stands at +0+0, so taking the first in the list would fail.
const Layout layouts[] = {
    {"the laptop primary at the origin", {{"laptop", true, laptopAtOrigin}, {"projector", false, projectorBeside}},
     {"laptop", 0, 0, 1366, 768}, 768.0 / 600},
    {"the laptop primary beside the projector", {{"projector", false, projectorAtOrigin}, {"laptop", true, laptopBeside}},
     {"laptop", 1920, 0, 1366, 768}, 768.0 / 600},
    {"the projector primary beside the laptop", {{"laptop", false, laptopAtOrigin}, {"projector", true, projectorBeside}},
     {"projector", 1366, 0, 1920, 1080}, 1080.0 / 600},
    {"none primary, the laptop at the origin", {{"projector", false, projectorBeside}, {"laptop", false, laptopAtOrigin}},
     {"laptop", 0, 0, 1366, 768}, 768.0 / 600},
    {"none primary, the projector at the origin", {{"projector", false, projectorAtOrigin}, {"laptop", false, laptopBeside}},
     {"projector", 0, 0, 1920, 1080}, 1080.0 / 600},
    {"none set: the server's own, the whole root", {}, {"screen", 0, 0, 3286, 1080}, 1080.0 / 600},
};

class MonitorChoice : public ::testing::TestWithParam<Layout> {
protected:
    // A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        c_ = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(c_), 0);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        root_ = screen->root;
        ASSERT_EQ(screen->width_in_pixels, 3286);
        for (const Set& m : GetParam().monitors) {
            // Noted before the command runs, so TearDown tries to delete this monitor even if a
            // later step fails.
            set_.push_back(m.name);
            // The quotes keep the shell from expanding the "*"; "none" ties the monitor to no
            // output.
            const std::string command = "xrandr --setmonitor '" + std::string(m.primary ? "*" : "") + m.name + "' " + m.geometry + " none";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
    }
    void TearDown() override {
        // Monitors set this way live in the X server, not in this connection: one left behind
        // would still be there for the next layout.
        for (const std::string& name : set_) EXPECT_EQ(std::system(("xrandr --delmonitor " + name).c_str()), 0);
        releaseDisplayProbe();
        if (c_) xcb_disconnect(c_);
    }
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<std::string> set_;
};

TEST_P(MonitorChoice, TheWindowsGoOnThePrimaryElseTheOneAtTheOrigin) {
    const Layout& l = GetParam();
    const std::optional<Monitor> m = formsMonitor(c_, root_);
    // Fatal, because the lines below dereference m.
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->name, l.expected.name);
    EXPECT_EQ(m->x, l.expected.x);
    EXPECT_EQ(m->y, l.expected.y);
    EXPECT_EQ(m->width, l.expected.width);
    EXPECT_EQ(m->height, l.expected.height);
    // --agrandir fits the designs to that same monitor.
    EXPECT_DOUBLE_EQ(projectorScale(), l.scale);
}

// Cases are named by index, Layout0 to Layout5, since test names cannot hold the spaces and
// punctuation of the phrases.
INSTANTIATE_TEST_SUITE_P(LaptopAndProjector, MonitorChoice, ::testing::ValuesIn(layouts),
                         [](const ::testing::TestParamInfo<Layout>& info) { return "Layout" + std::to_string(info.index); });

}  // namespace
}  // namespace ondes::qt
