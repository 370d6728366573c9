/** \file classic_widgets.h
 *  \brief The command and option buttons of a classic desktop, as the designs show them.
 */
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QRadioButton>

#include "screen/controls.h"

namespace ondes::qt {

/// A command button of the classic kind: its face in its BackColor, a raised bevel that sinks
/// while pressed, and a caption that wraps onto a second line when it is wider than the button.
class ButtonWidget final : public QAbstractButton {
public:
    ButtonWidget(const QString& text, Colour face, QWidget* parent);
    QSize sizeHint() const override { return {75, 23}; }

protected:
    /// Enter presses the focused button too, as Space does.
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    QColor face_;
};

/// An option button answers to a press anywhere in its box, not only on its text.
class OptionWidget final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace ondes::qt
