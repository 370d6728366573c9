/** \file paint_list.h
 *  \brief What one container's windowless controls look like (their looks, in the designs'
 *  whole pixels), as a list of drawing operations the page replays on a canvas, in the order
 *  they stand over one another (render/stacking.h): plain fills, round markers, slanted lines,
 *  labels. Borders are centred on a box's outline or inside it, and level and upright lines
 *  are fills, as on the desktop.
 */
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "toolkit/form.h"
#include "render/looks.h"

namespace ondes::web {

/// 0xRRGGBB, as the page writes colours.
inline std::int32_t rgb(Colour c) {
    return static_cast<std::int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

/// The operations, each a code and its integers.
enum Op : std::int32_t {
    fill = 1,   ///< x, y, w, h, rgb; already cut to its control's clip
    round = 2,  ///< x, y, w, h of the shape's box, shape, backStyle, back, border, borderStyle, borderWidth, clip
    line = 3,   ///< x1, y1, x2, y2, width, rgb, clip: a slanted line, flat caps
    text = 4,   ///< the label's index in its form, x, y, w, h, back, fore, font pixels, bold, clip
};
// A clip is four integers, x, y, w, h, where the operation is drawn at most; w = 0: no limit.

/// Where each label stands in its form's controls, which a text operation names it by.
using LabelIndex = std::unordered_map<const Control*, int>;
LabelIndex labelIndex(const Form& form);

/// Appends the operations that draw `controls`, in that order, as they look now.
void paintList(const std::vector<const Control*>& controls, const LabelIndex& labels, std::vector<std::int32_t>& out);

}  // namespace ondes::web
