#include "display_probe.h"

#include <QByteArray>
#include <algorithm>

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

}  // namespace

bool displayAvailable(const QString& platformGiven, const QString& displayGiven, std::string& why) {
    const QByteArray platform = platformGiven.isEmpty() ? qgetenv("QT_QPA_PLATFORM") : platformGiven.toLocal8Bit();
    // Another platform (offscreen, Wayland, ...) is Qt's to open; so is a Wayland session.
    if (!platform.isEmpty() && !platform.startsWith("xcb")) return true;
    if (platform.isEmpty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) return true;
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
