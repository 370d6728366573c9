/** \file change_tracker.h
 *  \brief What changed in one container since the last frame, for a front end that paints
 *  only that: the old and new places of the windowless controls whose look changed.
 *
 *  It compares each control's whole look (looks.h) with the one it last reported, so a
 *  property that a kind draws is tracked as soon as it is part of its look. It knows nothing
 *  of revisions: a front end asks it after the container's paint revision moved.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "looks.h"
#include "pixels.h"

namespace ondes {

class ChangeTracker {
public:
    /// Tiles of the changed parts, in pixels: small enough that a step repaints little more
    /// than what moved, large enough that a frame has a few hundred of them at most.
    static constexpr int tileWidth = 16, tileHeight = 32;

    /// The windowless controls of one container, in design order, seen at `scale`.
    explicit ChangeTracker(std::vector<const Control*> windowless, PixelScale scale = {});

    const PixelScale& scale() const { return scale_; }
    /// Pixels of another size from now on (a window moved to a denser screen): the next
    /// changes taken are everything drawn, as on the first call.
    void setScale(const PixelScale& scale);

    /// What changed since the last call, in the container's pixels (`width` x `height`), as at
    /// most eight rectangles: the old and new places of every control whose look changed,
    /// merged into vertical strips, each no taller than what changed in it. The first call
    /// returns everything drawn.
    const std::vector<PixelBox>& takeStrips(int width, int height);
    /// The same as runs of tiles along their rows, in order, each cut to the bounds of what
    /// changed in it: as few pixels as can be, for a canvas that costs next to nothing a part.
    const std::vector<PixelBox>& takeTiles(int width, int height);

    // Nothing here allocates once the first changes are taken: a tick of a few hundred
    // controls only compares their looks.

private:
    struct Seen {
        Look shown;     // as last reported
        Look now;       // as it stands; the two are swapped when they differ
        PixelBox reach; // of `shown`
    };
    /// Calls add with the old and new reaches of every control whose look changed.
    template <class Add>
    void collect(Add add);

    std::vector<const Control*> controls_;
    PixelScale scale_;
    std::vector<Seen> seen_;
    bool fresh_ = true;  // nothing reported yet at this scale
    struct Bounds {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);  // inclusive corners
        bool empty() const { return x0 > x1; }
    };
    std::vector<Bounds> dirty_;
    std::vector<PixelBox> changes_;
};

}  // namespace ondes
