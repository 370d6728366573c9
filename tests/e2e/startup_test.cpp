// Starting the real program on an X server that no other client holds, as a classroom PC
// started with `xinit ondes --agrandir` does. Such a server (run without -noreset) resets
// when its last client leaves: nothing the program does while starting may be that client.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <thread>

#include "designs.h"
#include "xsession.h"

namespace ondes::e2e {
namespace {

using namespace std::chrono_literals;

const char* const mark = "ONDES_TEST_BEFORE_START";

// Puts a property on the root window from a client whose leaving does not reset the server:
// only a reset clears it.
void markRoot() {
    Display* d = retainedConnection(5s);
    ASSERT_TRUE(d);
    const unsigned char value = 1;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, mark, False), XA_CARDINAL, 8, PropModeReplace, &value, 1);
    XCloseDisplay(d);
}

bool rootMarked(Display* d) {
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, mark, False), 0, 1, False, AnyPropertyType, &type, &format,
                       &items, &after, &data);
    if (data) XFree(data);
    return type != None;
}

struct Start {
    bool enlarged;
    double scale() const { return enlarged ? 1080.0 / 600 : 1; }
};

const Rgb lightOrange = fromDesign(0x00C0E0FF);

// Starts the program with no other client on the server and returns it once Qt has its
// connection; then the test may look.
std::unique_ptr<Program> startAlone(const Start& s) {
    auto p = std::make_unique<Program>(program(), s.enlarged ? std::vector<std::string>{"--agrandir"}
                                                                 : std::vector<std::string>{});
    EXPECT_TRUE(waitFor([&] { return qtConnected(*p); }, 10s));
    std::this_thread::sleep_for(50ms);
    return p;
}

// The start-up screen shows, at the scale asked for: "départ" where the design puts it.
bool shownAt(const XSession& x, double scale) {
    if (x.windowsTitled("propagation").empty()) return false;
    const auto at = [scale](double twips) { return static_cast<int>(std::lround(pxOf(twips) * scale)); };
    return x.pixel(at(600 + 300), at(7320 + 100)) == lightOrange;
}

TEST(Startup, NoResetOfTheServerWhileStarting) {
    for (const Start s : {Start{false}, Start{true}}) {
        SCOPED_TRACE(s.enlarged ? "--agrandir" : "plain");
        markRoot();
        auto ondes = startAlone(s);
        XSession x;  // from here the test holds the server
        ASSERT_TRUE(ondes->running());
        ASSERT_TRUE(waitFor([&] { return shownAt(x, s.scale()); }, 10s));
        Display* d = XOpenDisplay(nullptr);
        EXPECT_TRUE(rootMarked(d)) << "the server was reset while the program started";
        XCloseDisplay(d);
        x.requestClose(x.windowsTitled("propagation").front());
        EXPECT_EQ(ondes->waitExit(5s), std::optional<int>(0));
    }
}

TEST(Startup, ThirtyStartsInARowAllShowTheirWindow) {
    int failures = 0;
    for (int i = 0; i < 30; ++i) {
        const Start s{i % 2 == 1};
        SCOPED_TRACE("start " + std::to_string(i) + (s.enlarged ? " --agrandir" : ""));
        markRoot();
        auto ondes = startAlone(s);
        if (!ondes->running()) {
            ADD_FAILURE() << "ended while starting, status " << ondes->waitExit(0ms).value_or(-1);
            ++failures;
            continue;
        }
        XSession x;
        if (!waitFor([&] { return shownAt(x, s.scale()); }, 10s)) {
            ADD_FAILURE() << "no window, or not at scale " << s.scale();
            ++failures;
            continue;
        }
        x.requestClose(x.windowsTitled("propagation").front());
        EXPECT_EQ(ondes->waitExit(5s), std::optional<int>(0));
    }
    EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace ondes::e2e
