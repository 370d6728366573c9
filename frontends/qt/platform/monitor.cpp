/*
 * Picks the monitor the windows go on and finds Qt's screen for it. formsMonitor asks the X server
 * through RandR and needs only a connection and a root window, so it can run before Qt has opened
 * its display. formsScreen calls it on Qt's own connection, matches the result to a QScreen and
 * keeps that until Qt's screens change. Where X gives no answer, the primary screen stands in.
 */
#include "monitor.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <cstdlib>
#include <memory>

#include <xcb/randr.h>

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>

namespace ondes::qt {

namespace {

// xcb allocates its replies with malloc, so they must go to free, not delete.
struct Free {
    void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, Free>;

std::string atomName(xcb_connection_t* c, xcb_atom_t atom) {
    const Reply<xcb_get_atom_name_reply_t> name(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, atom), nullptr));
    if (!name) return {};
    return std::string(xcb_get_atom_name_name(name.get()), std::size_t(xcb_get_atom_name_name_length(name.get())));
}

}  // namespace

std::optional<Monitor> formsMonitor(xcb_connection_t* c, xcb_window_t root) {
    // This pointer belongs to xcb's cache for the connection: unlike the replies below, it must
    // not be freed.
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    if (!ext || !ext->present) return std::nullopt;
    const Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(c, xcb_randr_query_version(c, 1, 5), nullptr));
    if (!version || (version->major_version == 1 && version->minor_version < 5)) return std::nullopt;
    const Reply<xcb_randr_get_monitors_reply_t> reply(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!reply) return std::nullopt;
    // Points into the reply, so its fields are copied out before the reply goes on return.
    const xcb_randr_monitor_info_t* chosen = nullptr;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        const xcb_randr_monitor_info_t& m = *it.data;
        if (m.width == 0 || m.height == 0) continue;
        if (m.primary) {
            chosen = &m;
            break;
        }
        // Without a primary, the first monitor covering pixel (0, 0) wins: 1920 wide at x = 0
        // covers it, at x = -1920 it ends just short.
        const bool holdsOrigin = m.x <= 0 && m.y <= 0 && m.x + m.width > 0 && m.y + m.height > 0;
        if (holdsOrigin && !chosen) chosen = &m;
    }
    if (!chosen) return std::nullopt;
    return Monitor{atomName(c, chosen->name), chosen->x, chosen->y, chosen->width, chosen->height};
}

QScreen* formsScreen() {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return primary;
    // Asked again only when Qt's screens change: windows ask at every move. The watcher goes
    // with the application, and the answer with it.
    static QPointer<QObject> watcher;
    static QPointer<QScreen> chosen;
    if (!watcher) {
        watcher = new QObject(qGuiApp);
        chosen = nullptr;
        const auto forget = [] { chosen = nullptr; };
        QObject::connect(qGuiApp, &QGuiApplication::screenAdded, watcher, forget);
        QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, watcher, forget);
        QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, watcher, forget);
    }
    if (chosen) return chosen;
    // Stored before asking, so that the early returns below leave the primary screen as the kept
    // answer.
    chosen = primary;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* d = x11 ? x11->display() : nullptr;
    if (!d) return chosen;
    const std::optional<Monitor> monitor = formsMonitor(XGetXCBConnection(d), DefaultRootWindow(d));
    if (!monitor) return chosen;
    // Qt keeps a screen's origin in device pixels, whatever its scale: where no name matches,
    // the origin does.
    QScreen* byOrigin = nullptr;
    // A name match ends the search at once; an origin match waits, as a later screen may still
    // have the name.
    for (QScreen* s : QGuiApplication::screens()) {
        if (s->name().toStdString() == monitor->name) return chosen = s;
        if (!byOrigin && s->geometry().topLeft() == QPoint(monitor->x, monitor->y)) byOrigin = s;
    }
    if (byOrigin) chosen = byOrigin;
    return chosen;
}

}  // namespace ondes::qt
