/*
 * An event filter on the application object remembers the last delivered press and the top-level
 * windows shown since, and judges the next press by both. Swallowing a press marks its button in
 * held_, so that the matching release on that window is swallowed too. An ordinary press that goes
 * through starts the record afresh.
 */
#include "double_click_guard.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <algorithm>

namespace ondes::qt {

namespace {

QWindow* topLevel(QWindow* w) {
    while (w->parent()) w = w->parent();
    return w;
}

}  // namespace

DoubleClickGuard::DoubleClickGuard() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

DoubleClickGuard::~DoubleClickGuard() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool DoubleClickGuard::completesClickElsewhere(const QWindow* window, const QMouseEvent& e) const {
    // A first window destroyed meanwhile reads as null here, so it still counts as another window.
    if (!last_.given || window == last_.window || e.button() != last_.button) return false;
    if (std::find(shownSince_.begin(), shownSince_.end(), window) == shownSince_.end()) return false;
    const QStyleHints* hints = QGuiApplication::styleHints();
    // The stamps are unsigned: the first test keeps the subtraction from wrapping. With an
    // interval of 400, a press 399 ms later qualifies and one at 400 does not.
    if (e.timestamp() < last_.time || e.timestamp() - last_.time >= quint64(hints->mouseDoubleClickInterval())) return false;
    return (e.globalPosition() - last_.at).manhattanLength() <= hints->mouseDoubleClickDistance();
}

bool DoubleClickGuard::eventFilter(QObject* watched, QEvent* event) {
    // Input reaches a window before its widgets: kept back there, no widget sees it.
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window) return false;
    switch (event->type()) {
        case QEvent::Show:
            // Child windows are left out because presses are compared by their top-level window.
            if (!window->parent() && last_.given) shownSince_.emplace_back(window);
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            QWindow* top = topLevel(window);
            if (completesClickElsewhere(top, e)) {
                // A third press of the same burst is kept back too.
                last_.time = e.timestamp();
                // Only the time moves on; window, button and position stay those of the delivered
                // press.
                heldOn_ = top;
                held_ |= e.button();
                return true;
            }
            if (event->type() == QEvent::MouseButtonPress) {
                last_ = {top, true, e.timestamp(), e.button(), e.globalPosition()};
                held_ &= ~e.button();  // its release is this press's, wherever the last one ended
                shownSince_.clear();
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const auto& e = static_cast<const QMouseEvent&>(*event);
            // A release on another window passes through and leaves the button marked.
            if (!(held_ & e.button()) || topLevel(window) != heldOn_) return false;
            held_ &= ~e.button();
            return true;
        }
        default: return false;
    }
}

}  // namespace ondes::qt
