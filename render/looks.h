/** \file looks.h
 *  \brief What each windowless control draws, in a front end's whole pixels: one description
 *  per kind. A front end paints a control from its look alone and repaints it when its look
 *  changes, over where the look reaches; so whatever a kind draws is tracked with it.
 */
#pragma once

#include <string>
#include <variant>

#include "toolkit/controls.h"
#include "pixels.h"

namespace ondes {

/// A shape: a marker or a bar.
struct ShapeLook {
    PixelBox box;     ///< square kinds are centred in their box, their side its smaller one
    /// Thinner than its border: it is only this stroke of the border's colour, centred on the
    /// shape so that it keeps its width wherever its edges fall. Empty otherwise.
    PixelBox stroke;
    int shape = 0, backStyle = 0, borderStyle = 0, borderWidth = 0;
    Colour backColor = 0, borderColor = 0;
    PixelBox clip;  ///< drawn only within it; empty: no limit
    bool operator==(const ShapeLook&) const = default;
};

struct LineLook {
    PixelPoint from, to;
    int width = 1;  ///< pixels, at least one
    Colour colour = 0;
    PixelBox clip;  ///< drawn only within it; empty: no limit
    bool operator==(const LineLook&) const = default;
};

struct LabelLook {
    PixelBox box;
    std::string caption;
    bool opaque = true;  ///< its box filled with its BackColor; else only its text
    Colour backColor = 0, foreColor = 0;
    Font font;
    PixelBox clip;  ///< drawn only within it; empty: no limit
    bool operator==(const LabelLook&) const = default;
};

/// Nothing drawn (hidden, or a kind with a window of its own), or one of the above.
using Look = std::variant<std::monostate, ShapeLook, LineLook, LabelLook>;

/// Fills `look` with what `c` draws at `scale`, reusing what it holds: describing the same
/// control again allocates nothing.
void describe(const Control& c, const PixelScale& scale, Look& look);

/// The pixels a look can touch, with the border's overhang and a round marker's margin of
/// smoothing; empty for nothing drawn. Its clip is left out: what reaches further is repainted
/// alike by a front end that does not cut it.
PixelBox reachOf(const Look& look);

/// Where a look is drawn at most; empty: no limit.
PixelBox clipOf(const Look& look);

/// Square, circle and rounded square keep a square side.
inline bool keepsSquare(int shape) { return shape == 1 || shape == 3 || shape == 5; }
/// Rectangle and square: straight edges.
inline bool straightEdged(int shape) { return shape == 0 || shape == 1; }

}  // namespace ondes
