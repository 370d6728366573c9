/** \file pixel_rules.h
 *  \brief The rules both front ends paint by, in whole pixels: a straight-edged shape and a
 *  level or upright line are plain fills, a font has a whole pixel size, and a caption in the
 *  symbol set shows its "l" as lambda. Kept here once, so that the desktop's pictures and the
 *  page's are the same pixels.
 */
#pragma once

#include <string>

#include "looks.h"

namespace ondes {

/// A plain fill: a box of whole pixels in one colour.
struct Fill {
    PixelBox box;
    Colour colour = 0;
};

/// What a straight-edged shape draws, in order: a solid border is centred on the outline,
/// an inside one stays within the box; a transparent shape is its four sides only; a shape
/// thinner than its border is all border (or only its stroke). At most five fills, written
/// from `out`; returns how many (empty ones are left out).
int boxFills(const ShapeLook& s, Fill out[5]);

/// The pixels a flat-capped pen covers along a level or upright line: from the first end up
/// to the last, not including it, `width` wide with width / 2 of it before the line. Empty
/// for a slanted line or a single point.
PixelBox straightLineFill(const LineLook& l);

/// A font's size in whole pixels at that many twips a pixel (a point is 20 twips), at least one.
int fontPixels(const Font& f, float twipsPerPixel = PixelScale::designTwipsPerPixel);

/// What a caption shows, in UTF-8: in the symbol set, "l" is lambda.
std::string captionText(const std::string& caption, const Font& f);

}  // namespace ondes
