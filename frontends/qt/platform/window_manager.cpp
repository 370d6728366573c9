/*
 * Looks for the property a window manager sets on the X root window, and keeps the first answer
 * for the whole run.
 */
#include "window_manager.h"

#include <QGuiApplication>

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ondes::qt {

namespace {

bool askWindowManager() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;  // other platforms maximize by themselves
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* d = x11 ? x11->display() : nullptr;
    if (!d) return true;
    // True creates no atom: None means no client has ever used the name.
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                          &after, &data);
    if (data) XFree(data);
    // A missing property also returns Success, but with type None and no items.
    return status == Success && type == XA_WINDOW && items == 1;
}

}  // namespace

bool windowManagerRuns() {
    // Call first once the application exists: a window manager started later goes unnoticed.
    static const bool runs = askWindowManager();
    return runs;
}

}  // namespace ondes::qt
