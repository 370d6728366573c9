#include "enlarging.h"

#include <QKeyEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ondes::qt {

namespace {

// A quarter at a time up to twice the design, then by halves: a step is one a class sees.
constexpr double steps[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4};
constexpr double near = 1e-6;  // scales that differ by less are the same

}  // namespace

double fitScale(QSize monitor) {
    if (monitor.isEmpty()) return 1;
    return std::max(1.0, std::min(monitor.width() / 800.0, monitor.height() / 600.0));
}

double largerScale(double now, double fit) {
    if (now >= fit - near) return std::max(now, 1.0);
    for (double s : steps) {
        if (s > now + near) return std::min(s, fit);
    }
    return fit;
}

double smallerScale(double now) {
    double below = 1;
    for (double s : steps) {
        if (s < now - near) below = s;
    }
    return below;
}

double Enlarging::fitFor(const QWidget& window) {
    const QScreen* s = window.screen();
    return s ? fitScale(s->geometry().size()) : 1;
}

bool Enlarging::fitted(const QWidget& window) const {
    const double fit = fitFor(window);
    return fit > 1 && std::abs(scale() - fit) < near;
}

void Enlarging::toggleFit(const QWidget& window) { setScale(fitted(window) ? 1 : fitFor(window)); }

bool Enlarging::key(const QWidget& window, const QKeyEvent& e) {
    // Shift and the keypad as the keyboard needs them: plus is a shifted key on many layouts.
    const Qt::KeyboardModifiers mods = e.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (e.key() == Qt::Key_F11 && mods == Qt::NoModifier) {
        if (!e.isAutoRepeat()) toggleFit(window);
        return true;
    }
    if (mods != Qt::ControlModifier) return false;
    switch (e.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal: setScale(largerScale(scale(), fitFor(window))); return true;
        case Qt::Key_Minus: setScale(smallerScale(scale())); return true;
        case Qt::Key_0: setScale(1); return true;
        default: return false;
    }
}

}  // namespace ondes::qt
