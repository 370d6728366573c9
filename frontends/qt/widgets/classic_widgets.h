/** \file classic_widgets.h
 *  \brief The command and option buttons of a classic desktop, as the designs show them.
 */
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <memory>

#include "design_scale.h"
#include "toolkit/controls.h"

namespace ondes::qt {

/// A command button of the classic kind: its face in its BackColor, a raised bevel that sinks
/// while pressed, and a caption that wraps onto a second line when it is wider than the button.
class ButtonWidget final : public QAbstractButton {
public:
    ButtonWidget(const QString& text, Colour face, QWidget* parent);
    QSize sizeHint() const override { return {75, 23}; }
    /// What paintEvent draws, through any painter: the widget's own clips it, a test's need not.
    void paintContents(QPainter& p);
    /// Where its design pixels fall in it, at its window's scale.
    void setPlacement(const DesignPlacement& placement) { placement_ = placement; }

protected:
    /// Enter presses the focused button too, as Space does.
    void keyPressEvent(QKeyEvent* e) override;
    void paintEvent(QPaintEvent*) override;

private:
    /// The button drawn in `r`, in the painter's present coordinates.
    void paintDesign(QPainter& p, const QRect& r);

    QColor face_;
    DesignPlacement placement_;
};

/// An option button: its box in its BackColor, the style's round indicator and the caption in
/// its ForeColor, both kept inside the box at every scale, and a dotted mark around the
/// caption while it has the focus. It answers to a press anywhere in its box.
class OptionWidget final : public QRadioButton {
public:
    OptionWidget(const QString& text, QColor fore, QColor back, QWidget* parent);
    /// What paintEvent draws, through any painter: the widget's own clips it, a test's need not.
    void paintContents(QPainter& p);
    void setPlacement(const DesignPlacement& placement) { placement_ = placement; }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    void paintEvent(QPaintEvent*) override;

private:
    /// How far the caption moves up or down, in pixels, so that its ink stays inside the box
    /// at this scale: none where it fits, else by whole device pixels as little as fits.
    void paintDesign(QPainter& p, const QRect& box);
    qreal captionShift(const QRect& text, int height, int flags, const QString& caption, qreal ratio);

    QColor fore_, back_;
    DesignPlacement placement_;
    struct {
        qreal ratio = 0;
        QRect text;
        int height = 0;
        QString caption;
        QFont font;
        qreal shift = 0;
    } shift_;  // the last one worked out: painting asks again at every repaint
};

/// A scroll bar that shows when it has the focus, as the classic one does: a dotted mark
/// inside its thumb, so that a keyboard user reaching it by Tab sees where the arrows go.
class ScrollBarWidget final : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    ~ScrollBarWidget() override;
    /// Its arrows and thumb grow with its window's scale (it is placed at that scale).
    void setScale(qreal scale);

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    qreal scale_ = 1;
    std::unique_ptr<QStyle> style_;  // the application's, its measures at that scale
};

}  // namespace ondes::qt
