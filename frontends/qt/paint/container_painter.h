/** \file container_painter.h
 *  \brief Drawing the windowless controls (shapes, lines, labels) of one container.
 */
#pragma once

#include <QPainter>
#include <QRect>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "canvas.h"
#include "render/change_tracker.h"
#include "toolkit/controls.h"
#include "render/looks.h"

namespace ondes::qt {

/// Paints, in design order, the windowless controls that one container holds. Markers stand
/// at whole-pixel positions: boxes are plain fills, round ones cached sprites, so a frame of
/// 243 markers costs a few hundred fills and blits.
class ContainerPainter {
public:
    /// The windowless controls of one container, in design order, drawn in pixels of `scale`.
    explicit ContainerPainter(std::vector<const Control*> windowless, PixelScale scale = {})
        : controls_(std::move(windowless)), scale_(scale), looks_(controls_.size()) {}
    void setScale(const PixelScale& scale) { scale_ = scale; }
    /// Everything, in design order; `scale` as for Canvas.
    void paint(QPainter& p, qreal scale = 1);
    /// Only `parts`, rectangle by rectangle: in each, first what lies under the controls, by
    /// `under`, then the controls that reach it.
    void paint(Canvas& c, std::span<const QRect> parts, const std::function<void(Canvas&, const QRect&)>& under);

private:
    /// A control is painted from its look alone, the one its changes are tracked by.
    static void paintLook(Canvas& canvas, const Look& look);
    /// Paints `look` within `part` and its own clip, leaving the canvas clipped to `part`.
    static void paintWithin(Canvas& canvas, const QRect& part, const Look& look);
    /// Rows of the index of what reaches where: a part of the changes lies within one.
    static constexpr int rowHeight = ChangeTracker::tileHeight;

    std::vector<const Control*> controls_;
    PixelScale scale_;
    // Kept between calls, so that a step allocates nothing.
    std::vector<Look> looks_;
    std::vector<QRect> reaches_;
    std::vector<std::vector<std::uint32_t>> byRow_;
};

}  // namespace ondes::qt
