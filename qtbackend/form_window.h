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

#include "painting.h"
#include "shared_surface.h"
#include "screen/form.h"

namespace ondes {
class Toolkit;
}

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
    /// The form is going away: the frame reads it no more.
    void detach();
    /// Pictures handed to the window system so far, whichever way.
    long long pictures() const { return pictures_; }
    /// It paints straight to its own X window.
    bool paintsDirectly() const { return direct_; }
    /// What changed since the last time, as runs of small tiles; and the painting of such
    /// parts into a picture of the whole frame, which is how the window's own is kept.
    const std::vector<QRect>& takeChangedTiles();
    void paintParts(QImage& picture, std::span<const QRect> parts);

protected:
    void paintEvent(QPaintEvent*) override;
    QPaintEngine* paintEngine() const override;
    /// On a frame of markers: "Copier l'image", "Enregistrer l'image…". Nothing of the
    /// screen's own sees it; the animation goes on meanwhile.
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    /// The frame's background, border and caption within one part being repainted.
    void paintUnder(Canvas& c, const QRect& part);
    /// Paints `parts` into the shared picture and hands them to the window; all of it when
    /// the picture is new. False when there can be no shared picture.
    bool present(std::span<const QRect> parts);
    /// Goes back to Qt's painting for good, repainting everything.
    void paintThroughQt();
    void saveAs();

    const Frame& frame_;
    ContainerPainter painter_;
    bool holdsMarkers_ = false;
    bool detached_ = false;
    bool direct_ = false;
    std::unique_ptr<SharedSurface> surface_;
    long long pictures_ = 0;
};

class FormWindow final : public QWidget {
public:
    FormWindow(Form& form, Toolkit& toolkit);

    /// The form is going away: the window stops reading it and hides.
    void detach();
    Form* form() const { return form_; }
    /// Brings the window's widgets and geometry in line with the model, and asks for a repaint
    /// of every container whose windowless controls changed since the last time.
    void sync();
    void showInFront();
    /// The widget that stands for a control with a window (frame, button, option, scroll bar).
    QWidget* widgetFor(const Control& c) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void build();
    /// Places the window where the form's Left, Top, Width and Height say (the outer size).
    void applyGeometry();
    /// The window moved or changed size: a window manager framed it, or the user moved it.
    void placementChanged();

    Form* form_;
    Toolkit& toolkit_;
    ContainerPainter painter_;
    std::unordered_map<const Control*, QWidget*> widgets_;
    std::vector<FrameWidget*> frames_;
    QSize decoration_;  // what the window manager added around the client area, last seen
    bool shownOnce_ = false;
    std::uint64_t placedRevision_ = ~std::uint64_t{0};
    std::uint64_t syncedRevision_ = ~std::uint64_t{0};
    std::uint64_t paintedRevision_ = ~std::uint64_t{0};
    std::vector<std::uint64_t> framePaintedRevisions_;
};

}  // namespace ondes::qt
