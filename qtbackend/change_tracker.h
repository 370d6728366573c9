/** \file change_tracker.h
 *  \brief What changed in one container since the last frame: the old and new places of the
 *  windowless controls that moved or changed their look, as strips or as runs of small tiles.
 */
#pragma once

#include <QRect>
#include <QRegion>
#include <QSize>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/controls.h"

namespace ondes::qt {

/// Where a control's pixels can fall; null when it is not drawn.
QRect reach(const Control& c);
/// A shape narrower (or lower) than its border is all outline: one stroke of the border's
/// width centred on the shape, so that it keeps its width wherever its edges fall.
QRect thinStroke(const Rect& r, int bw, QRect outer);

class ChangeTracker {
public:
    explicit ChangeTracker(std::vector<const Control*> windowless) : controls_(std::move(windowless)) {}
    /// What changed since the last call, in the container's pixels, as a few rectangles: the
    /// old and new places of every control that moved or changed its look, merged into
    /// vertical strips. The first call returns everything that is drawn.
    QRegion takeChanges(const QSize& container);
    /// The same as runs of small tiles along their rows, in order, each cut to the bounds of
    /// what changed in it: as few pixels as can be, for a canvas that costs next to nothing
    /// per part.
    const std::vector<QRect>& takeChangedTiles(const QSize& container);
    static constexpr int tileWidth = 16, tileHeight = 32;  // pixels

private:
    struct Seen {
        std::array<float, 11> properties{};  // as last looked at: most ticks leave most controls alone
        QRect box;               // where it was drawn, null when not drawn
        std::size_t look = 0;    // everything else that decides its pixels
    };
    /// Calls add with the old and new boxes of every control that moved or changed its look.
    template <class Add>
    void collectChanges(Add add);

    std::vector<const Control*> controls_;
    std::vector<Seen> seen_;
    // Kept between calls, so that a step allocates nothing.
    struct Bounds {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        bool empty() const { return x0 > x1; }
    };
    std::vector<Bounds> dirty_;
    std::vector<QRect> tiles_;
};

}  // namespace ondes::qt
