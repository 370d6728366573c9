// The frame's picture in memory shared with the X server is painted into only once the
// server has read what was handed to it before: on a server busy with another client (here
// one that holds it grabbed), a step waits rather than paint over a picture still unread.
#include <atomic>
#include <chrono>
#include <thread>

#include "qt_fixture.h"
#include "frontends/qt/widgets/frame_widget.h"
#include "experiments/protocol/experiment_screen.h"

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>

namespace ondes::qt {
namespace {

using namespace std::chrono_literals;

struct SharedMemory : QtFixture {
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
        if (qEnvironmentVariableIntValue("ONDES_TEST_NO_SHARED_MEMORY") != 0) GTEST_SKIP() << "no shared memory";
    }
};

TEST_F(SharedMemory, AStepWaitsUntilTheServerHasReadThePreviousPicture) {
    auto& f = open<ExperimentScreen>(startupForm);
    auto& frame = dynamic_cast<FrameWidget&>(*window(f).widgetFor(f.frame1()));
    Control& step = ScreenSession::control(f, "cmd_pasàpas");
    tk.click(step);
    for (int n = 0; n < 3; ++n) QCoreApplication::processEvents();
    ASSERT_TRUE(frame.paintsDirectly());

    Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabServer(other);
    XSync(other, False);
    std::atomic<bool> letGo = false;
    std::thread release([&] {
        std::this_thread::sleep_for(400ms);
        letGo = true;
        XUngrabServer(other);
        XFlush(other);
    });
    const long long before = frame.pictures();
    tk.click(step);  // handed over; the server reads it only once let go
    tk.click(step);  // paints into the same picture
    EXPECT_TRUE(letGo) << "painted over a picture the server had not read";
    EXPECT_EQ(frame.pictures(), before + 2);
    release.join();
    XCloseDisplay(other);
}

}  // namespace
}  // namespace ondes::qt
