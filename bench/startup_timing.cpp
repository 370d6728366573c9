// Start-up of the real program on an X server started without -noreset: how long until its
// first screen shows, and how many starts fail, when another client holds the server (a
// desktop session) and when the program is the server's only client (a classroom PC started
// with `xinit ondes`), where a server resets as its last client leaves.
//
//   startup_timing RUNS [--agrandir]      (ONDES_BIN: the program, DISPLAY: the server)
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/designs.h"
#include "tests/e2e/xsession.h"

using namespace std::chrono_literals;
using namespace ondes::e2e;

namespace {

// Waits until the server takes a client again (it may be resetting) and leaves it without
// resetting it.
bool serverReady() {
    Display* d = retainedConnection(5s);
    if (d) XCloseDisplay(d);
    return d != nullptr;
}

struct Result {
    std::vector<double> ms;
    int failed = 0;
};

Result run(int runs, bool held, bool enlarge) {
    Result r;
    const double scale = enlarge ? std::min(1.0 * XSession().screenWidth() / 800, XSession().screenHeight() / 600.0) : 1;
    for (int i = 0; i < runs; ++i) {
        if (!serverReady()) return r;
        std::unique_ptr<XSession> holder;
        if (held) holder = std::make_unique<XSession>();
        const auto start = std::chrono::steady_clock::now();
        Program ondes(program(), enlarge ? std::vector<std::string>{"--agrandir"} : std::vector<std::string>{});
        waitFor([&] { return qtConnected(ondes); }, 10s);
        if (!ondes.running()) {
            ++r.failed;
            continue;
        }
        XSession x;
        const int px = static_cast<int>(std::lround(pxOf(100 + 147 * 10 + 67.5) * scale)),
                  py = static_cast<int>(std::lround(pxOf(2747.5 + 67.5) * scale));
        const bool shown = waitFor([&] { return x.pixel(px, py) == fromDesign(0x0000FF00); }, 10s);
        const auto end = std::chrono::steady_clock::now();
        if (!shown) {
            ++r.failed;
            continue;
        }
        r.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        x.requestClose(x.windowsTitled("propagation").front());
        ondes.waitExit(5s);
    }
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const bool enlarge = argc > 2 && std::string(argv[2]) == "--agrandir";
    for (const bool held : {true, false}) {
        const Result r = run(runs, held, enlarge);
        std::printf("| %s | %s | %d | %d | %.0f | %.0f | %.0f |\n", held ? "held by another client" : "the program alone",
                    enlarge ? "--agrandir" : "-", runs, r.failed, median(r.ms),
                    r.ms.empty() ? 0 : *std::min_element(r.ms.begin(), r.ms.end()),
                    r.ms.empty() ? 0 : *std::max_element(r.ms.begin(), r.ms.end()));
    }
    return 0;
}
