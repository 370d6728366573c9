/** \file enlarging.h
 *  \brief Enlarging the whole program while it runs, for a projector: the fit of the designs to
 *  a monitor (what `--agrandir` gives), the steps of Ctrl + plus and Ctrl + minus, and the keys
 *  that set the one scale every window is drawn at.
 */
#pragma once

#include <QSize>

class QKeyEvent;
class QWidget;

namespace ondes::qt {

/// How much the 800 x 600 design grows to fill a monitor of this size as far as its shape
/// allows (1.8 on 1920 x 1080); 1 where the monitor is no larger, or unknown.
double fitScale(QSize monitor);
/// The scale one step up from `now`, never beyond `fit`, so that a window still fits; and one
/// step down, never below the design size.
double largerScale(double now, double fit);
double smallerScale(double now);

/// What sets the one scale all the program's windows are drawn at.
class Enlarging {
public:
    virtual double scale() const = 0;
    virtual void setScale(double scale) = 0;

    /// The fit of the designs to the monitor `window` is on.
    static double fitFor(const QWidget& window);
    /// Whether the program is drawn at that fit, larger than the designs.
    bool fitted(const QWidget& window) const;
    /// F11 (and the frame's menu): to the fit, or back to the design size.
    void toggleFit(const QWidget& window);
    /// F11, Ctrl + plus, Ctrl + minus, Ctrl + 0 (the design size): false for any other key.
    bool key(const QWidget& window, const QKeyEvent& e);

protected:
    ~Enlarging() = default;
};

}  // namespace ondes::qt
