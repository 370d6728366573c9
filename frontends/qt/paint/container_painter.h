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
    explicit ContainerPainter(std::vector<const Control*> windowless, PixelScale scale = {});
    void setScale(const PixelScale& scale) { scale_ = scale; }
    /// Everything, in design order; `scale` as for Canvas. `shown`: the parts of the screen
    /// this paint reaches, in design pixels (the rest is clipped away); none: all of it.
    void paint(QPainter& p, qreal scale = 1, std::span<const QRect> shown = {});
    /// Only `parts`, rectangle by rectangle: in each, first what lies under the controls, by
    /// `under`, then the controls that reach it. `onScreen`: false for a picture.
    void paint(Canvas& c, std::span<const QRect> parts, const std::function<void(Canvas&, const QRect&)>& under,
               bool onScreen = true);
    /// The controls it paints, and what it last painted of each.
    const std::vector<const Control*>& controls() const { return controls_; }
    const std::vector<Look>& painted() const { return looks_; }
    /// What each label shows on the screen: its look when a paint on screen last reached it
    /// (nothing for any other control). For the tests that compare what the desktop shows
    /// with the page's.
    const Look& shown(std::size_t i) const { return shown_[i]; }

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
    std::vector<std::size_t> labels_;  // the labels among controls_
    std::vector<Look> shown_;
    /// Notes what the labels show after a paint on screen that covered `parts`.
    void noteShown(std::span<const QRect> parts);
};

}  // namespace ondes::qt
