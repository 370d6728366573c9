/** \file form_window.h
 *  \brief One loaded form as a real top-level window. Frames, buttons, option buttons and the
 *  scroll bar are child widgets; shapes, lines and labels are painted by their container, so
 *  a frame covers what lies under it on the form.
 */
#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "frontends/qt/paint/container_painter.h"
#include "design_scale.h"
#include "enlarging.h"
#include "frame_widget.h"
#include "toolkit/form.h"

namespace ondes {
class Toolkit;
}

namespace ondes::qt {

class FormWindow final : public QWidget {
public:
    /// At the scale `enlarging` sets (see setScale), which its keys change; at the design
    /// size without one.
    FormWindow(Form& form, Toolkit& toolkit, Enlarging* enlarging = nullptr);

    /// The form is going away: the window stops reading it and hides.
    void detach();
    Form* form() const { return form_; }
    Toolkit& toolkit() const { return toolkit_; }
    /// Brings the window's widgets and geometry in line with the model, and asks for a repaint
    /// of every container whose windowless controls changed since the last time.
    void sync();
    void showInFront();
    /// The window's own scale: its place, size and every widget's, fonts and pictures too, at
    /// `scale` logical pixels to each of the designs' pixels, with Qt's own scale on top. A
    /// window that covers its monitor goes on covering it; any other keeps its top left
    /// corner where it is, moved only as far as it must to stay on the monitor.
    void setScale(qreal scale);
    qreal scale() const { return scale_.scale; }
    Enlarging* enlarging() const { return enlarging_; }
    /// The widget that stands for a control with a window (frame, button, option, scroll bar).
    QWidget* widgetFor(const Control& c) const;
    /// What paints the windowless controls placed on the form itself.
    const ContainerPainter& painter() const { return painter_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    /// The keys the focused control leaves alone go to the form: M, F1, Escape, Page Down,
    /// Page Up, B and ".".
    void keyPressEvent(QKeyEvent*) override;
    void changeEvent(QEvent*) override;
    /// A right click on the form's background, or on a frame's that holds no markers: the
    /// background's menu, where the form has one. A control's right click stays its own.
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    void build();
    /// Places the window where the form's Left, Top, Width and Height say (the outer size).
    void applyGeometry();
    /// The window moved or changed size: a window manager framed it, or the user moved it.
    void placementChanged();

    Form* form_;
    Toolkit& toolkit_;
    Enlarging* enlarging_;
    ContainerPainter painter_;
    WindowScale scale_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    std::vector<FrameWidget*> frames_;
    QSize decoration_;  // what the window manager added around the client area, last seen
    bool shownOnce_ = false;
    // Shown maximized by its design and not yet restored: whatever Qt says of its state, which
    // it learns only after the window manager has placed it, its place is the window manager's.
    bool maximizing_ = false;
    bool seenMaximized_ = false;
    bool framed_ = false;  // a window manager has framed it as a normal window
    std::uint64_t placedRevision_ = ~std::uint64_t{0};
    std::uint64_t syncedRevision_ = ~std::uint64_t{0};
    std::uint64_t paintedRevision_ = ~std::uint64_t{0};
    std::vector<std::uint64_t> framePaintedRevisions_;
    std::vector<QRect> shownParts_;  // kept, so that a paint allocates nothing
};

}  // namespace ondes::qt
