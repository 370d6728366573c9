/** \file xsession.h
 *  \brief Driving the real program on an X server as a person would: find its windows by
 *  title, read what the screen shows, move the pointer and click.
 */
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ondes::e2e {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

struct Geometry {
    int x, y, width, height;
};

/// 0x00BBGGRR, as the designs write colours.
Rgb fromDesign(unsigned colour);

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    int screenWidth() const;
    int screenHeight() const;
    /// Mapped top-level windows with this title.
    std::vector<Window> windowsTitled(const std::string& title) const;
    /// Mapped windows that no window manager frames (menus and other popups).
    int popupsShown() const;
    /// Every mapped top-level window's title.
    std::vector<std::string> titles() const;
    Geometry geometry(Window w) const;
    /// The window with the frame a window manager put around it, root coordinates.
    Geometry outerGeometry(Window w) const;
    /// A window manager runs on the display (it has announced itself).
    bool windowManagerRuns() const;
    /// The colour the screen shows at (x, y), root coordinates.
    Rgb pixel(int x, int y) const;
    /// How many pixels of the rectangle (root coordinates) show this colour.
    int count(Geometry area, Rgb colour) const;
    /// Every pixel of the screen, row by row.
    std::vector<Rgb> screenPicture() const;
    /// Writes the whole screen as a PPM file, to look at when a check fails.
    void saveScreen(const std::string& path) const;
    void click(int x, int y, int button = 1);
    /// Presses at one point, moves the pointer in small steps to another, releases there.
    void drag(int x0, int y0, int x1, int y1);
    /// Asks the window manager to maximize or restore the window, as its title bar buttons do.
    void setMaximized(Window w, bool maximized);
    /// Asks the window to close, as a window manager's close button does.
    void requestClose(Window w);
    /// Destroys the window from outside, as a session's tool or a crashed manager may.
    void destroyWindow(Window w);

private:
    Display* dpy_;
};

/// Runs the program as a child process with the session's DISPLAY.
class Program {
public:
    explicit Program(const std::string& path, std::vector<std::string> args = {});
    ~Program();
    /// The exit status once it has ended, waiting at most `limit`.
    std::optional<int> waitExit(std::chrono::milliseconds limit);
    bool running();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

/// The program under test: $ONDES_BIN, else ./ondes.
const char* program();

/// Qt has connected once the program has more than its first thread (Qt reads the X connection
/// on a thread of its own): only then may a test's own connection hold a server that resets
/// when its last client leaves. True too once the program has ended.
bool qtConnected(Program& p);

/// A connection to the server whose leaving does not reset it (its resources are kept), once
/// the server takes a client again: it may still be resetting after its last client left.
/// Null if it takes none within `limit`. The caller closes it.
Display* retainedConnection(std::chrono::milliseconds limit);

/// Polls `ready` until it holds or `limit` passes.
bool waitFor(const std::function<bool()>& ready, std::chrono::milliseconds limit);

}  // namespace ondes::e2e
