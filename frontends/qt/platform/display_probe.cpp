#include "display_probe.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "monitor.h"

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

namespace ondes::qt {

namespace {

Display* held = nullptr;
QByteArray heldName;

// The display of that name (empty: DISPLAY's), opened once and kept.
Display* probe(const QByteArray& name) {
    if (held && heldName == name) return held;
    releaseDisplayProbe();
    held = XOpenDisplay(name.isEmpty() ? nullptr : name.constData());
    heldName = name;
    return held;
}

// Where a Wayland client connects: WAYLAND_DISPLAY (wayland-0 if unset), under
// XDG_RUNTIME_DIR unless it is a path.
QByteArray waylandSocket() {
    QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) name = "wayland-0";
    if (name.startsWith('/')) return name;
    return qgetenv("XDG_RUNTIME_DIR") + '/' + name;
}

// Whether a compositor accepts a connection there, as Qt's first act would be.
bool waylandCompositorAnswers() {
    const QByteArray path = waylandSocket();
    sockaddr_un address{};
    if (path.size() >= qsizetype(sizeof address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

}  // namespace

bool displayAvailable(const QString& platformGiven, const QString& displayGiven, std::string& why) {
    const QByteArray platform = platformGiven.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : platformGiven.toLocal8Bit();
    if (platform.startsWith("wayland")) {
        if (waylandCompositorAnswers()) return true;
        why = "aucun compositeur Wayland ne répond sur " + waylandSocket().toStdString() + " / no Wayland compositor answers";
        return false;
    }
    // Another platform (offscreen, ...) is Qt's to open, and to refuse.
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;
    // A Wayland session, if its compositor is there: the variable alone may be a stale one.
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandCompositorAnswers()) return true;
    const QByteArray display = displayGiven.isEmpty() ? qgetenv("DISPLAY") : displayGiven.toLocal8Bit();
    if (display.isEmpty()) {
        why = "DISPLAY n'est pas défini / DISPLAY is not set";
        return false;
    }
    if (!probe(displayGiven.toLocal8Bit())) {
        why = "impossible d'ouvrir l'écran " + display.toStdString() + " / cannot open display " + display.toStdString();
        return false;
    }
    return true;
}

double projectorScale(const QString& display) {
    Display* d = probe(display.toLocal8Bit());
    if (!d) return 1;
    const int screen = DefaultScreen(d);
    const Monitor m = formsMonitor(XGetXCBConnection(d), RootWindow(d, screen))
                          .value_or(Monitor{{}, 0, 0, DisplayWidth(d, screen), DisplayHeight(d, screen)});
    return std::max(1.0, std::min(m.width / 800.0, m.height / 600.0));
}

void releaseDisplayProbe() {
    if (held) XCloseDisplay(held);
    held = nullptr;
    heldName.clear();
}

}  // namespace ondes::qt
