/** \file paint_list.h
 *  \brief What one container's shapes and lines look like, in whole logical pixels, as a list
 *  of drawing operations the page replays on a canvas: plain fills, round markers, slanted
 *  lines. The same pixel rules as the desktop's painting: 15 twips a pixel, both edges of a
 *  box rounded, borders centred on the outline or inside it, level and upright lines as fills.
 *
 *  Labels are not in the list: the page shows them as HTML text.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "screen/form.h"

namespace ondes::web {

inline constexpr float twipsPerPixel = 15;

/// Twips to logical pixels, halves away from zero.
inline int px(float twips) { return static_cast<int>(std::lround(twips / twipsPerPixel)); }

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
/// A box in twips as whole pixels; both edges are rounded, so neighbours share edges.
inline PixelRect pxRect(const Rect& r) {
    const int x0 = px(r.left), y0 = px(r.top);
    return {x0, y0, px(r.left + r.width) - x0, px(r.top + r.height) - y0};
}

/// 0xRRGGBB, as the page writes colours.
inline std::int32_t rgb(Colour c) {
    return static_cast<std::int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

/// The operations, each a code and its integers.
enum Op : std::int32_t {
    fill = 1,   ///< x, y, w, h, rgb
    round = 2,  ///< x, y, w, h of the shape's box, shape, backStyle, back, border, borderStyle, borderWidth
    line = 3,   ///< x1, y1, x2, y2, width, rgb: a slanted line, flat caps
};

/// Appends the operations that draw, in design order, the visible shapes and lines whose
/// container is `container` (nullptr: the form itself).
void paintList(const Form& form, const Frame* container, std::vector<std::int32_t>& out);

}  // namespace ondes::web
