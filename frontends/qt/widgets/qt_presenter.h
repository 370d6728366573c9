/** \file qt_presenter.h
 *  \brief Shows the toolkit's forms with Qt Widgets, and drives its timers from one precise
 *  frame clock: the platform's fastest timer rate is one tick per displayed frame, 60 a second.
 */
#pragma once

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

#include "double_click_guard.h"
#include "enlarging.h"
#include "form_window.h"
#include "frame_schedule.h"
#include "toolkit/toolkit.h"

namespace ondes::qt {

class QtPresenter final : public QObject, public Presenter, public Enlarging, private QAbstractNativeEventFilter {
public:
    static constexpr double framesPerSecond = 60;

    QtPresenter();
    ~QtPresenter() override;
    /// The toolkit whose forms this shows; set once, before the first form loads.
    void attach(Toolkit& toolkit) { toolkit_ = &toolkit; }

    /// The display, as the forms see it: its size divided by the windows' scale, so that a
    /// form that covers it covers it at any scale.
    Size display() const override;
    /// Every window's own scale (see FormWindow::setScale), the windows to come too; Qt's own
    /// menus and dialogs grow with it, by the application's font.
    void setScale(double scale) override;
    double scale() const override { return scale_; }
    void loaded(Form& form) override;
    void shown(Form& form) override;
    void unloading(Form& form) override;
    void settled() override;

    /// The window of a loaded form, nullptr for any other.
    FormWindow* window(const Form& form) const;
    /// Ticks delivered so far by the frame clock.
    long long ticks() const { return ticks_; }
    /// Called after each tick of the frame clock has been handled (for measurements).
    void setTickObserver(std::function<void()> observer) { tickObserver_ = std::move(observer); }
    /// The frame clock is waiting for its next tick.
    bool clockRunning() const { return clock_.isActive() || inFrame_; }
    /// For the tests that replay the same input on both editions: from now on the frame clock
    /// waits for no time of its own, and its frames come only from frameAt.
    void driveClockByHand();
    /// A frame of a clock driven by hand, at `nowMs`: the ticks due then.
    void frameAt(double nowMs);

private:
    void frame();
    // A form's window destroyed by another client (a session's tool, a window manager that
    // went wrong) is closed as through its frame: the program ends with its last window, by
    // whatever means that goes, rather than running on with none.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

    Toolkit* toolkit_ = nullptr;
    std::vector<QPointer<FormWindow>> windows_;
    std::vector<QPointer<FormWindow>> retired_;  // unloaded inside a menu's or dialog's loop
    QMetaObject::Connection retiring_;
    QTimer clock_;
    QElapsedTimer elapsed_;
    FrameSchedule schedule_{1000.0 / framesPerSecond};  // ms on elapsed_
    long long ticks_ = 0;
    double scale_ = 1;
    QFont font_;  // the application's, at the designs' size
    bool inFrame_ = false;  // the clock reschedules itself after a frame's ticks
    bool byHand_ = false;
    std::function<void()> tickObserver_;
    DoubleClickGuard doubleClicks_;  // a menu entry's double click opens its screen untouched
};

}  // namespace ondes::qt
