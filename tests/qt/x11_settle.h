// Reading back what an X server shows once the program's windows have settled: after an
// exposure, and after parts handed straight to the server on the frames' own connection.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QTest>
#include <xcb/xcb.h>

#include "frontends/qt/widgets/frame_widget.h"

// Last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>

namespace ondes::qt {

// Counts the exposures the program's windows are told of, as the event loop hands them on.
struct Exposures final : QAbstractNativeEventFilter {
    Exposures() { qApp->installNativeEventFilter(this); }
    ~Exposures() override { qApp->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t" &&
            (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_EXPOSE) {
            ++count;
        }
        return false;
    }
    int count = 0;
};

// Until the server has shown what it was handed, has sent all it will about what was done,
// and the program has handled it: a round trip puts every event the server generated before
// it in the program's queue, and handling them may hand the server more parts, which the next
// round orders. Rounds go on until one brings no exposure, so a slow machine waits longer
// instead of failing.
inline void settleWithServer(Exposures& exposures) {
    Display* display = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->display();
    for (int quiet = 0; quiet < 3;) {
        const int before = exposures.count;
        // The frames' own pictures go on a connection of their own, which a round trip on
        // Qt's does not wait for.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QWidget* w : top->findChildren<QWidget*>()) {
                if (auto* frame = dynamic_cast<FrameWidget*>(w)) frame->waitUntilShown();  // no Q_OBJECT: not findChildren's
            }
        }
        XSync(display, False);
        QTest::qWait(10);
        quiet = exposures.count == before ? quiet + 1 : 0;
    }
}

}  // namespace ondes::qt
