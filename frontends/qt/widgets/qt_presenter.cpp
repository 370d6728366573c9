#include "qt_presenter.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QScreen>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "frontends/qt/platform/monitor.h"
#include "frontends/qt/paint/pixels.h"

#include <xcb/xcb.h>

namespace ondes::qt {

QtPresenter::QtPresenter() : font_(QApplication::font()) {
    clock_.setSingleShot(true);
    clock_.setTimerType(Qt::PreciseTimer);
    connect(&clock_, &QTimer::timeout, this, &QtPresenter::frame);
    elapsed_.start();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

QtPresenter::~QtPresenter() {
    QCoreApplication::instance()->removeNativeEventFilter(this);
    if (scale_ != 1) QApplication::setFont(font_);
    for (auto& w : windows_) delete w.data();
    for (auto& w : retired_) delete w.data();
}

Size QtPresenter::display() const {
    // The monitor the windows go on, in twips: the model places them from its corner.
    QScreen* s = formsScreen();
    const QRect g = s ? s->geometry() : QRect(0, 0, 800, 600);
    const auto t = static_cast<float>(twipsPerPixel / scale_);
    return {g.width() * t, g.height() * t};
}

void QtPresenter::setScale(double scale) {
    if (scale == scale_) return;
    scale_ = scale;
    QFont f = font_;
    if (scale != 1 && f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * scale);
    QApplication::setFont(f);
    for (auto& w : windows_) {
        if (w) w->setScale(scale);
    }
}

FormWindow* QtPresenter::window(const Form& form) const {
    for (auto& w : windows_) {
        if (w && w->form() == &form) return w;
    }
    return nullptr;
}

void QtPresenter::loaded(Form& form) { windows_.push_back(new FormWindow(form, *toolkit_, this)); }

void QtPresenter::shown(Form& form) {
    if (FormWindow* w = window(form)) {
        w->sync();
        w->showInFront();
    }
}

void QtPresenter::unloading(Form& form) {
    // The window may be the sender of the click being handled: it goes when control returns
    // to the event loop, and reads nothing of the form until then.
    FormWindow* w = window(form);
    if (!w) return;
    w->detach();
    windows_.erase(std::remove(windows_.begin(), windows_.end(), w), windows_.end());
    // Closed from outside while a menu or a dialog of the program runs its own event loop
    // (the frame's menu, the speed bar's): code of the window is still below on the stack, and
    // a deferred delete would run inside that loop. The window goes once the loop has ended.
    if (QThread::currentThread()->loopLevel() <= 1) {
        w->deleteLater();
        return;
    }
    retired_.push_back(w);
    if (!retiring_) {
        retiring_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (QThread::currentThread()->loopLevel() > 1) return;
            for (auto& r : retired_) {
                if (r) r->deleteLater();
            }
            retired_.clear();
            disconnect(retiring_);
            retiring_ = {};
        });
    }
}

void QtPresenter::settled() {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), nullptr), windows_.end());
    for (auto& w : windows_) w->sync();
    if (!toolkit_->anyTimerEnabled()) clock_.stop();  // a stopped screen wakes nothing up
    if (toolkit_->ended()) {
        QCoreApplication::exit(0);
        return;
    }
    if (!toolkit_->anyTimerEnabled() || byHand_) return;
    if (!inFrame_ && !clock_.isActive()) clock_.start(schedule_.start(elapsed_.nsecsElapsed() / 1e6));
}

void QtPresenter::frame() {
    frameAt(elapsed_.nsecsElapsed() / 1e6);
    if (!toolkit_->anyTimerEnabled() || byHand_) return;
    clock_.start(schedule_.next(elapsed_.nsecsElapsed() / 1e6));
}

bool QtPresenter::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY) return false;
    const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
    for (auto& w : windows_) {
        if (!w || !w->form() || w->internalWinId() != gone) continue;
        // After Qt has seen the event, as a close from the frame comes.
        QMetaObject::invokeMethod(
            this,
            [this, window = w] {
                if (window && window->form()) toolkit_->close(*window->form());
            },
            Qt::QueuedConnection);
    }
    return false;
}

void QtPresenter::frameAt(double nowMs) {
    ++ticks_;
    inFrame_ = true;
    toolkit_->tick(nowMs);
    inFrame_ = false;
    if (tickObserver_) tickObserver_();
}

void QtPresenter::driveClockByHand() {
    byHand_ = true;
    clock_.stop();
}

}  // namespace ondes::qt
