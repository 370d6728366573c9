/*
 * Reads and drives an X display through Xlib, and runs the tested program as a child process.
 * Window lookups walk the server's tree afresh on each call and keep no list, so a test must ask
 * again once windows have come or gone. Colours are read from the root window's image, in root
 * coordinates like the clicks and drags. Input and requests are flushed without waiting for their
 * effect, so a test follows them with `waitFor`, the polling loop that `Program::waitExit` and
 * `retainedConnection` also rest on.
 */
#include "xsession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace ondes::e2e {

// Red sits in the low byte: 0x00FFFFC0 gives r = 192, g = 255, b = 255, a light cyan.
Rgb fromDesign(unsigned c) { return {int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)}; }

// The null name makes Xlib take the display from DISPLAY. The error handler belongs to the whole
// process, not to this connection, and replaces Xlib's default, which would print the error and
// exit. Calls on a window that has gone then just report failure.
XSession::XSession() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) throw std::runtime_error("no X display");
    // A window may go between finding it and asking about it: that is no reason to end the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
}

XSession::~XSession() { XCloseDisplay(dpy_); }

int XSession::screenWidth() const { return DisplayWidth(dpy_, DefaultScreen(dpy_)); }
int XSession::screenHeight() const { return DisplayHeight(dpy_, DefaultScreen(dpy_)); }

namespace {
// Gives an empty string when the property is absent, is not UTF-8 text, or the window has gone.
// `collect` relies on this to tell a titled window from a bare frame.
std::string titleOf(Display* dpy, Window w) {
    // Qt sets the UTF-8 _NET_WM_NAME; WM_NAME may be Latin-1.
    Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False), netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::string title;
    // The length 1024 counts 32-bit units, so at most 4096 bytes are read. The data belongs to
    // Xlib and must be given back with XFree.
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success && data) {
        title.assign(reinterpret_cast<char*>(data), n);
        XFree(data);
    }
    return title;
}

// Walks down from `w` and stops at the first titled window on each branch, so the inner windows of
// a titled one are not listed. Starting from the root at depth 0, it looks at three levels: the
// root's children, theirs, and theirs again.
void collect(Display* dpy, Window w, std::vector<Window>& out, int depth) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy, w, &root, &parent, &children, &n)) return;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        // IsViewable means that the window and all its ancestors are mapped; a mapped window in an
        // unmapped frame does not count.
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable) {
            if (!titleOf(dpy, children[i]).empty()) {
                out.push_back(children[i]);
            } else if (depth < 2) {
                collect(dpy, children[i], out, depth + 1);  // under a window manager's frame
            }
        }
    }
    if (children) XFree(children);
}
}  // namespace

// Titles are read a second time here, so a window that went since `collect` saw it yields an empty
// title and drops out. Siblings come in stacking order, lowest first.
std::vector<Window> XSession::windowsTitled(const std::string& title) const {
    std::vector<Window> all, out;
    collect(dpy_, DefaultRootWindow(dpy_), all, 0);
    for (Window w : all) {
        if (titleOf(dpy_, w) == title) out.push_back(w);
    }
    return out;
}

// Looks at the root's direct children only. The override_redirect flag is how a window tells the
// window manager to leave it alone. A tree that cannot be read counts as no popups.
int XSession::popupsShown() const {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) return 0;
    int shown = 0;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable && a.override_redirect) ++shown;
    }
    if (children) XFree(children);
    return shown;
}

std::vector<std::string> XSession::titles() const {
    std::vector<Window> all;
    collect(dpy_, DefaultRootWindow(dpy_), all, 0);
    std::vector<std::string> out;
    for (Window w : all) out.push_back(titleOf(dpy_, w));
    return out;
}

Geometry XSession::geometry(Window w) const {
    XWindowAttributes a;
    XGetWindowAttributes(dpy_, w, &a);
    int x = 0, y = 0;
    Window child;
    // The attributes give x and y relative to the parent, which may be a frame, so the window's
    // own origin is translated to the root instead.
    XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
}

Geometry XSession::outerGeometry(Window w) const {
    // Up to the child of the root: the frame, where a window manager made one.
    Window top = w;
    for (;;) {
        Window root, parent, *children = nullptr;
        unsigned n = 0;
        if (!XQueryTree(dpy_, top, &root, &parent, &children, &n)) break;
        if (children) XFree(children);
        // With a frame, the first round moves `top` from the client to the frame, and the second
        // finds the root above it and stops. Without one the first round stops, and the result
        // equals `geometry(w)`. The parent is 0 only for the root itself.
        if (parent == root || parent == 0) break;
        top = parent;
    }
    return geometry(top);
}

bool XSession::windowManagerRuns() const {
    // True asks for the atom only if it already exists. If nobody has named it on this server, no
    // window manager can have set the property.
    const Atom check = XInternAtom(dpy_, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    const bool ok = XGetWindowProperty(dpy_, DefaultRootWindow(dpy_), check, 0, 1, False, XA_WINDOW, &type, &format, &n,
                                       &after, &data) == Success &&
                    n == 1;
    if (data) XFree(data);
    return ok;
}

Rgb XSession::pixel(int x, int y) const {
    XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), x, y, 1, 1, AllPlanes, ZPixmap);
    // No real colour has negative parts, so a test that polls for a colour simply goes on polling
    // after a failed read.
    if (!img) return {-1, -1, -1};
    const unsigned long p = XGetPixel(img, 0, 0);
    XDestroyImage(img);
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

// The rectangle must lie wholly on the screen: the server refuses one that reaches beyond it, and
// the count is then 0.
int XSession::count(Geometry a, Rgb c) const {
    XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), a.x, a.y, a.width, a.height, AllPlanes, ZPixmap);
    if (!img) return 0;
    int n = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            if (Rgb{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)} == c) ++n;
        }
    }
    XDestroyImage(img);
    return n;
}

// The pixel at (x, y) is element y * width + x. The result is empty if the screen could not be
// read.
std::vector<Rgb> XSession::screenPicture() const {
    const int w = screenWidth(), h = screenHeight();
    std::vector<Rgb> out;
    XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return out;
    out.reserve(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            out.push_back({int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
        }
    }
    XDestroyImage(img);
    return out;
}

void XSession::saveScreen(const std::string& path) const {
    const int w = screenWidth(), h = screenHeight();
    XImage* img = XGetImage(dpy_, DefaultRootWindow(dpy_), 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fprintf(f, "P6\n%d %d\n255\n", w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned long p = XGetPixel(img, x, y);
                // Each cast keeps the low byte of the shifted value: 0x123456 is written as 0x12,
                // 0x34, 0x56, the order PPM wants.
                const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                              static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, f);
            }
        }
        std::fclose(f);
    }
    XDestroyImage(img);
}

// The pointer moves first, because a button event carries no position of its own. The 30 ms are
// counted by the server, so this returns before the release has happened.
void XSession::click(int x, int y, int button) {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x, y, CurrentTime);
    XTestFakeButtonEvent(dpy_, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(dpy_, static_cast<unsigned>(button), False, 30);  // a short press, as a finger makes
    XFlush(dpy_);
}

void XSession::drag(int x0, int y0, int x1, int y1) {
    XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x0, y0, CurrentTime);
    XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
    // The press must leave Xlib's buffer before the pauses begin, or it would reach the server
    // together with the first motion.
    XFlush(dpy_);
    const int steps = 20;
    for (int k = 1; k <= steps; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
        // Multiplying before dividing keeps rounding from adding up: over 150 pixels the first
        // step is at 150 * 1 / 20 = 7 and the last at exactly 150, where twenty steps of 7 would
        // end at 140.
        XTestFakeMotionEvent(dpy_, DefaultScreen(dpy_), x0 + (x1 - x0) * k / steps, y0 + (y1 - y0) * k / steps, CurrentTime);
        XFlush(dpy_);
    }
    // Leaves time for the last motion to be acted on before the button goes up.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
    XFlush(dpy_);
}

// The message names the window but goes to the root, where the window manager listens for it
// through the substructure masks. Without a window manager nothing happens. Both directions travel
// in one message, so the window does not pass through a half-maximized state by two requests.
void XSession::setMaximized(Window w, bool maximized) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximized ? 1 : 0;  // add, remove
    e.xclient.data.l[1] = static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    e.xclient.data.l[2] = static_cast<long>(XInternAtom(dpy_, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(dpy_, DefaultRootWindow(dpy_), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XFlush(dpy_);
}

void XSession::requestClose(Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // Sent to the window itself: with an empty event mask the server delivers it to the client
    // that created the window, which then closes in its own way.
    XSendEvent(dpy_, w, False, NoEventMask, &e);
    XFlush(dpy_);
}

void XSession::destroyWindow(Window w) {
    XDestroyWindow(dpy_, w);
    XFlush(dpy_);
}

// The argument array is complete before the fork, so the child has only to call execv. If the fork
// fails, `pid_` stays negative and `running` answers false.
Program::Program(const std::string& path, std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        execv(path.c_str(), argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and the buffered output
        // copied from the test process; 127 is what a shell reports for a command not found.
        _exit(127);
    }
}

Program::~Program() {
    if (running()) {
        kill(pid_, SIGKILL);
        // Collects the killed child, which would otherwise stay as a zombie while the tests run.
        waitpid(pid_, nullptr, 0);
    }
}

bool Program::running() {
    // A child can be waited for only once, so the status is kept and later calls answer from it.
    if (status_ || pid_ <= 0) return false;
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
        // A death by signal is told apart from an exit as a shell does it: signal 9 gives 128 + 9
        // = 137.
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return false;
    }
    return true;
}

// The result of `waitFor` is not needed: `running` fills `status_` when the child has ended, and
// it stays empty if the limit passed first.
std::optional<int> Program::waitExit(std::chrono::milliseconds limit) {
    waitFor([this] { return !running(); }, limit);
    return status_;
}

const char* program() {
    const char* p = std::getenv("ONDES_BIN");
    return p ? p : "./ondes";
}

bool qtConnected(Program& p) {
    if (!p.running()) return true;
    const auto tasks = std::filesystem::path("/proc") / std::to_string(p.pid()) / "task";
    std::error_code e;
    // The directory has one entry per thread. If it cannot be opened, the iterator starts at its
    // end, the count is 0 and the answer false, so a poll goes on.
    return std::distance(std::filesystem::directory_iterator(tasks, e), std::filesystem::directory_iterator()) > 1;
}

Display* retainedConnection(std::chrono::milliseconds limit) {
    Display* d = nullptr;
    if (!waitFor([&] { return (d = XOpenDisplay(nullptr)) != nullptr; }, limit)) return nullptr;
    XSetCloseDownMode(d, RetainPermanent);
    return d;
}

// `ready` is tried before the clock is looked at, so it runs at least once even with a limit of
// zero, and it may run many times. The limit does not interrupt a call under way.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace ondes::e2e
