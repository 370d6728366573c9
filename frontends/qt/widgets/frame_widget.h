/** \file frame_widget.h
 *  \brief A frame of a form as a child widget: its background, border and caption, then the
 *  windowless controls it holds, clipped to it; painted straight to the X server where it can.
 */
#pragma once

#include <QWidget>
#include <memory>
#include <span>
#include <vector>

#include "frontends/qt/paint/container_painter.h"
#include "design_scale.h"
#include "frontends/qt/platform/shared_surface.h"
#include "render/change_tracker.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace ondes {
class ExperimentScreen;
class Toolkit;
}  // namespace ondes

namespace ondes::qt {

/// A frame: its background, border and caption, then what it holds, clipped to it.
///
/// A frame of markers on an X display has a window of its own and paints its changes straight
/// into memory it shares with the X server, as a step makes them: Qt's repaint of the whole
/// window, with its round trip to the server, costs more than the markers themselves. Anywhere
/// else, or if the server cannot share memory, it repaints through Qt like any widget.
class FrameWidget final : public QWidget {
public:
    FrameWidget(const Frame& frame, std::vector<const Control*> windowless, QWidget* parent);
    const Frame& frame() const { return frame_; }
    /// Shows what changed in the frame since the last time.
    void updateChanges();
    /// Where its design pixels fall in it, at its window's scale; repaints it all when that
    /// changes.
    void setPlacement(const DesignPlacement& placement);
    const DesignPlacement& placement() const { return placement_; }
    /// Its size in the designs' pixels, whatever the window's scale.
    QSize designSize() const { return placement_.size.isEmpty() ? size() : placement_.size; }
    /// While on, painting through a painter draws its design at the painter's own scale: a
    /// picture of the frame, not the window's view of it.
    void setDrawingPicture(bool on) { drawingPicture_ = on; }
    /// The form is going away: the frame reads it no more.
    void detach();
    bool detached() const { return detached_; }
    /// The toolkit and screen of the window it is in; nullptr once the form has gone.
    Toolkit* toolkit() const;
    ExperimentScreen* screen() const;
    /// What paints the controls it holds.
    const ContainerPainter& painter() const { return painter_; }
    /// Pictures handed to the window system so far, whichever way.
    long long pictures() const { return pictures_; }
    /// It paints straight to its own X window.
    bool paintsDirectly() const { return direct_; }
    /// Returns once the X server shows every picture handed to it straight: for reading back
    /// what the window shows.
    void waitUntilShown();
    /// What changed since the last time, as runs of small tiles; and the painting of such
    /// parts into a picture of the whole frame, which is how the window's own is kept. Both
    /// in design pixels.
    const std::vector<QRect>& takeChangedTiles();
    void paintParts(QImage& picture, std::span<const QRect> parts, QPointF gridOffset = {});
    /// Where the frame's design origin falls on the device pixel grid of Qt's painting of the
    /// whole window, less where the native window's first device pixel stands on it: what the
    /// picture is drawn shifted by, so that both ways give the same pixels.
    QPointF gridOffset() const;
    /// Its size in device pixels: from where Qt's painting of the whole window puts its near
    /// edges to where it puts its far ones.
    QSize deviceSize() const;

protected:
    void paintEvent(QPaintEvent*) override;
    QPaintEngine* paintEngine() const override;
    /// On a frame of markers: its menu (frame_menu.h); Ctrl+C and Ctrl+S copy and save its
    /// picture too.
    void contextMenuEvent(QContextMenuEvent*) override;
    /// The left button (or a finger) over the frame goes to the form, in twips of the frame.
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    /// The frame's background, border and caption within one part being repainted.
    void paintUnder(Canvas& c, const QRect& part);
    /// Paints `parts` into the shared picture and hands them to the window; all of it when
    /// the picture is new. False when there can be no shared picture.
    bool present(std::span<const QRect> parts);
    /// Sizes the native window to `device` pixels, where Qt would round its size differently
    /// from the edges of its place.
    void fitWindow(QSize device);
    /// Goes back to Qt's painting for good, repainting everything.
    void paintThroughQt();
    /// Device pixels to one of its design pixels: Qt's ratio times its window's scale.
    qreal designRatio() const { return devicePixelRatioF() * placement_.scale; }
    /// Parts of the widget, in its design pixels.
    std::span<const QRect> designParts(const QRegion& widget);
    void pointer(QMouseEvent* e, PointerAction action);

    const Frame& frame_;
    ChangeTracker tracker_;
    ContainerPainter painter_;
    std::vector<QRect> changedTiles_;  // kept, so that a step allocates nothing
    std::vector<QRect> designParts_;
    DesignPlacement placement_;
    bool drawingPicture_ = false;
    bool holdsMarkers_ = false;
    bool detached_ = false;
    bool direct_ = false;
    std::unique_ptr<SharedSurface> surface_;
    struct Fit {  // what the native window was last sized for
        WId window = 0;
        QRect geometry;
        qreal ratio = 0;
        bool operator==(const Fit&) const = default;
    };
    Fit fitted_;
    long long pictures_ = 0;
};

}  // namespace ondes::qt
