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
#include "screen/controls.h"

namespace ondes::qt {

/// Paints, in design order, the windowless controls that one container holds. Markers stand
/// at whole-pixel positions: boxes are plain fills, round ones cached sprites, so a frame of
/// 243 markers costs a few hundred fills and blits.
class ContainerPainter {
public:
    explicit ContainerPainter(std::vector<const Control*> windowless) : controls_(std::move(windowless)) {}
    /// Everything, in design order.
    void paint(QPainter& p) const;
    /// Only `parts`, rectangle by rectangle: in each, first what lies under the controls, by
    /// `under`, then the controls that reach it.
    void paint(Canvas& c, std::span<const QRect> parts, const std::function<void(Canvas&, const QRect&)>& under);

private:
    static void paintControl(Canvas& canvas, const Control& c, const QRect& box);

    std::vector<const Control*> controls_;
    // Kept between calls, so that a step allocates nothing.
    std::vector<QRect> reaches_, boxes_;
    std::vector<std::vector<std::uint32_t>> byRow_;
};

}  // namespace ondes::qt
