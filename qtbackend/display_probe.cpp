#include "display_probe.h"

#include <QByteArray>
#include <algorithm>
#include <cstdlib>
#include <optional>

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/randr.h>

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

struct Area {
    int width, height;
};

// The RandR monitor the windows open on: the one holding the root's origin, where the forms'
// places are counted from (the primary one among several there). Empty where the server
// describes no monitors (RandR older than 1.5, or none set).
std::optional<Area> windowsMonitor(Display* d) {
    xcb_connection_t* c = XGetXCBConnection(d);
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (!ext || !ext->present) return std::nullopt;
    xcb_randr_query_version_reply_t* version =
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr);
    const bool monitors = version && (version->major_version > 1 || version->minor_version >= 5);
    std::free(version);
    if (!monitors) return std::nullopt;
    xcb_randr_get_monitors_reply_t* reply = xcb_randr_get_monitors_reply(
        c, xcb_randr_get_monitors(c, RootWindow(d, DefaultScreen(d)), 1), nullptr);
    if (!reply) return std::nullopt;
    std::optional<Area> found;
    bool primary = false;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& m = *it.data;
        const bool holdsOrigin = m.x <= 0 && m.y <= 0 && m.x + m.width > 0 && m.y + m.height > 0;
        if (!holdsOrigin || m.width == 0 || m.height == 0 || (found && (primary || !m.primary))) continue;
        found = Area{m.width, m.height};
        primary = m.primary;
    }
    std::free(reply);
    return found;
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
    const Area a = windowsMonitor(d).value_or(Area{DisplayWidth(d, screen), DisplayHeight(d, screen)});
    return std::max(1.0, std::min(a.width / 800.0, a.height / 600.0));
}

void releaseDisplayProbe() {
    if (held) XCloseDisplay(held);
    held = nullptr;
    heldName.clear();
}

}  // namespace ondes::qt
