// Runs the program's own backend in the real event loop, as a pupil uses it: starts on Form1,
// goes to the menu, opens a screen, presses "départ", and runs it at a given speed. Reports
// what a user's machine pays, in one line of key=value pairs:
//   startup_ms     process start (ONDES_START_NS, CLOCK_REALTIME) to Form1's first picture
//   open_ms        the menu entry's click to the screen's first picture
//   ticks_per_s, pictures_per_s, longest_gap_ms   over the run
//   cpu_ms_per_frame   this process's CPU (user + system) per tick, over the run
//   x_cpu_ms_per_frame the X server's (ONDES_XSERVER_PID), per tick
//   peak_rss_mb
//
//   frame_timing SCREEN SECONDS [max]      (ONDES_WINDOW_SCALE: the windows' own scale)
#include <QApplication>
#include <QEventLoop>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "experiments/forms.h"
#include "experiments/menu.h"
#include "frontends/qt/platform/shared_surface.h"
#include "frontends/qt/widgets/qt_presenter.h"
#include "experiments/protocol/experiment_screen.h"

namespace {

double realtimeMs() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double cpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// CPU of another process from /proc, ms; -1 when unknown.
double processCpuMs(const char* pidText) {
    if (!pidText || !*pidText) return -1;
    std::ifstream stat(std::string("/proc/") + pidText + "/stat");
    std::string s((std::istreambuf_iterator<char>(stat)), {});
    const auto close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < s.size()) {
        const auto end = s.find(' ', at);
        fields.push_back(s.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (fields.size() < 13) return -1;
    const double ticks = std::stod(fields[11]) + std::stod(fields[12]);  // utime, stime
    return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Notes when a window has shown its first picture: the end of the first event of its window
// (or the frame's own) in which its frame of markers handed a picture over.
struct WatchingApp : QApplication {
    using QApplication::QApplication;
    ondes::qt::FrameWidget* frame = nullptr;  // the frame of markers being watched
    QWindow* window = nullptr;                // its top-level window
    double firstPictureMs = -1;
    bool notify(QObject* o, QEvent* e) override {
        const bool r = QApplication::notify(o, e);
        if (frame && firstPictureMs < 0 && frame->pictures() > 0 &&
            (o == window || o == frame || o == frame->windowHandle())) {
            firstPictureMs = realtimeMs();
        }
        return r;
    }
    long long pictures() const { return frame ? frame->pictures() : 0; }
    void watch(ondes::qt::FormWindow* w, const ondes::ExperimentScreen& f) {
        frame = dynamic_cast<ondes::qt::FrameWidget*>(w->widgetFor(f.frame1()));
        window = w->windowHandle();
        firstPictureMs = -1;
    }
    bool waitForPicture(int limitMs) {
        QElapsedTimer t;
        t.start();
        while (firstPictureMs < 0 && t.elapsed() < limitMs) processEvents(QEventLoop::WaitForMoreEvents);
        return firstPictureMs >= 0;
    }
};

ondes::Control* named(const ondes::Form& f, std::initializer_list<const char*> names) {
    for (const char* n : names) {
        if (ondes::Control* c = f.findControl(n)) return c;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const double startMs = qEnvironmentVariableIsEmpty("ONDES_START_NS") ? realtimeMs()
                                                                          : qgetenv("ONDES_START_NS").toDouble() / 1e6;
    ondes::qt::SharedSurface::keepQtFromSharedMemory();  // as the program does
    WatchingApp app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string screen = argc > 1 ? argv[1] : "Form1";
    const double seconds = argc > 2 ? std::atof(argv[2]) : 10;
    const bool atMax = argc > 3 && std::string(argv[3]) == "max";

    ondes::qt::QtPresenter presenter;
    // The windows' own scale, as F11 or --agrandir set it, to set beside QT_SCALE_FACTOR's.
    if (const double scale = qEnvironmentVariable("ONDES_WINDOW_SCALE").toDouble(); scale > 0) presenter.setScale(scale);
    ondes::Toolkit tk(ondes::programForms(), presenter);
    presenter.attach(tk);
    tk.start(ondes::startupForm);
    auto* first = dynamic_cast<ondes::ExperimentScreen*>(tk.find(ondes::startupForm));
    app.watch(presenter.window(*first), *first);
    if (!app.waitForPicture(10000)) return std::fprintf(stderr, "no first picture\n"), 1;
    const double startupMs = app.firstPictureMs - startMs;

    double openMs = 0;
    auto* f = first;
    if (screen != first->name()) {
        tk.click(*named(*first, {"Cmd_menu"}));
        app.processEvents();
        const std::string_view entry = ondes::menuEntryFor(screen);
        if (entry.empty()) return std::fprintf(stderr, "no screen %s\n", screen.c_str()), 1;
        ondes::Form& menu = *tk.find("menu");
        const double clicked = realtimeMs();
        tk.click(*menu.findControl(entry));
        f = dynamic_cast<ondes::ExperimentScreen*>(tk.find(screen));
        app.watch(presenter.window(*f), *f);
        if (!app.waitForPicture(10000)) return std::fprintf(stderr, "no picture of %s\n", screen.c_str()), 1;
        openMs = app.firstPictureMs - clicked;
    }

    f->speedBar().setValue(atMax ? f->speedBar().max() : 4);
    tk.click(*named(*f, {"cmd_depart", "depart_cmd"}));
    // Let the first second pass, then measure.
    {
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    std::vector<double> tickMs;
    tickMs.reserve(static_cast<std::size_t>(seconds * 70));
    QElapsedTimer since;
    presenter.setTickObserver([&] { tickMs.push_back(since.nsecsElapsed() / 1e6); });
    const char* xPid = std::getenv("ONDES_XSERVER_PID");
    const double cpu0 = cpuMs(), x0 = processCpuMs(xPid);
    const long long pictures0 = app.pictures();
    since.start();
    // exit, not quit: quit first asks every window to close, which unloads the forms.
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &app, [] { QCoreApplication::exit(0); });
    QApplication::exec();
    const double elapsed = since.nsecsElapsed() / 1e9;
    const double cpu = cpuMs() - cpu0, x = xPid ? processCpuMs(xPid) - x0 : -1;
    const long long pictures = app.pictures() - pictures0;
    presenter.setTickObserver({});

    double longest = 0;
    for (std::size_t i = 1; i < tickMs.size(); ++i) longest = std::max(longest, tickMs[i] - tickMs[i - 1]);
    const double ticks = static_cast<double>(tickMs.size());
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("screen=%s speed=%d startup_ms=%.1f open_ms=%.1f ticks_per_s=%.2f pictures_per_s=%.2f longest_gap_ms=%.1f "
                "cpu_ms_per_frame=%.3f x_cpu_ms_per_frame=%.3f peak_rss_mb=%.1f\n",
                screen.c_str(), f->speedBar().value(), startupMs, openMs, ticks / elapsed, pictures / elapsed, longest,
                ticks > 0 ? cpu / ticks : 0, x >= 0 && ticks > 0 ? x / ticks : -1, u.ru_maxrss / 1024.0);
    return 0;
}
