/** \file double_click_guard.h
 *  \brief A double click on an entry that opens a window counts as its first click only: the
 *  press that completes it, landing on the window that first click has just shown, is not
 *  delivered there (nor its release), so the new window opens as it was designed to. A press
 *  there once the platform's double-click interval has passed is delivered as any other.
 */
#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>
#include <vector>

class QMouseEvent;

namespace ondes::qt {

class DoubleClickGuard final : public QObject {
public:
    /// Watches the application's windows from now on (none before a Qt application exists).
    DoubleClickGuard();
    ~DoubleClickGuard() override;
    DoubleClickGuard(const DoubleClickGuard&) = delete;
    DoubleClickGuard& operator=(const DoubleClickGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The press would complete a double click begun on another window, on one shown since.
    bool completesClickElsewhere(const QWindow* window, const QMouseEvent& e) const;

    struct Press {
        QPointer<QWindow> window;  // top-level
        bool given = false;        // any press at all yet (its window may be gone since)
        quint64 time = 0;          // the platform's time stamp, ms
        Qt::MouseButton button = Qt::NoButton;
        QPointF at;  // global
    };
    Press last_;
    std::vector<QPointer<QWindow>> shownSince_;  // top-level windows shown since the last press
    QPointer<QWindow> heldOn_;                   // where a press was kept back: its release is too
    Qt::MouseButtons held_;
};

}  // namespace ondes::qt
