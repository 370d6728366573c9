/*
 * Settles which pixels shapes, lines and text take up, as plain boxes, sizes and strings worked
 * out from a look or a font, with no drawing of its own.
 */
#include "pixel_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ondes {

// Returns how many entries of out were written, at most four. They must be painted in order, as a
// later fill may cover an earlier one.
int boxFills(const ShapeLook& s, Fill out[5]) {
    int n = 0;
    const auto fill = [&](const PixelBox& b, Colour c) {
        if (!b.empty()) out[n++] = {b, c};
    };
    if (!s.stroke.empty()) {
        fill(s.stroke, s.borderColor);
        return n;
    }
    const int bw = s.borderWidth;
    // A 10 pixel box at 0 with border 3 has its outer edge at -1 to 11 and its inside at 2 to 8;
    // with style 6 the border lies wholly within the box.
    const PixelBox outer = s.borderStyle == 6 ? s.box : s.box.grown(bw / 2);
    const PixelBox inner = outer.grown(-bw);
    if (inner.empty()) {  // thinner than its border, like a layer's bar: all outline
        fill(outer, s.borderColor);
    } else if (s.backStyle == 1) {
        fill(outer, s.borderColor);
        fill(inner, s.backColor);
    } else {  // transparent: the four sides only
        // Top and bottom take the full width and the sides only the height between, so no pixel is
        // filled twice.
        fill({outer.left, outer.top, outer.right, inner.top}, s.borderColor);
        fill({outer.left, inner.bottom, outer.right, outer.bottom}, s.borderColor);
        fill({outer.left, inner.top, inner.left, inner.bottom}, s.borderColor);
        fill({inner.right, inner.top, outer.right, inner.bottom}, s.borderColor);
    }
    return n;
}

PixelBox straightLineFill(const LineLook& l) {
    const PixelPoint a = l.from, b = l.to;
    const int w = l.width;
    if (a.y == b.y && a.x != b.x) {
        const int left = std::min(a.x, b.x);
        // From (5,9) to (2,9) at width 3 this fills 2 to 5 across and 8 to 11 down, whichever end
        // comes first.
        return {left, a.y - w / 2, left + std::abs(b.x - a.x), a.y - w / 2 + w};
    }
    if (a.x == b.x && a.y != b.y) {
        const int top = std::min(a.y, b.y);
        return {a.x - w / 2, top, a.x - w / 2 + w, top + std::abs(b.y - a.y)};
    }
    // Slanted lines and single points have no such box, and the empty one tells the caller so.
    return {};
}

int fontPixels(const Font& f, float twipsPerPixel) {
    // At 15 twips a pixel, 8 points are 160 twips, or 10.67, giving 11 pixels.
    return std::max(1, static_cast<int>(std::lround(f.size * 20 / twipsPerPixel)));
}

std::string captionText(const std::string& caption, const Font& f) {
    if (!f.symbol) return caption;
    std::string s;
    // A byte "l" is never part of a longer UTF-8 character.
    for (char c : caption) {
        if (c == 'l') {
            s += "\xCE\xBB";
        } else {
            s += c;
        }
    }
    return s;
}

}  // namespace ondes
