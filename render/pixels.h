/** \file pixels.h
 *  \brief Whole pixels of a front end, and how the model's twips become them.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "toolkit/controls.h"

namespace ondes {

/// A box of whole pixels, from its left and top edges up to its right and bottom ones, not
/// included.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return left >= right || top >= bottom; }
    PixelBox grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    bool operator==(const PixelBox&) const = default;
};

/// The smallest box holding both; an empty box holds nothing.
inline PixelBox united(const PixelBox& a, const PixelBox& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

/// Where two boxes meet; an empty box where they do not.
inline PixelBox meeting(const PixelBox& a, const PixelBox& b) {
    const PixelBox m{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    return m.empty() ? PixelBox{} : m;
}

struct PixelPoint {
    int x = 0, y = 0;
    bool operator==(const PixelPoint&) const = default;
};

/// How many twips make one of a front end's pixels. The designs' own pixel is 15 twips; a
/// front end that draws at whole device pixels on a screen of twice the density passes 7.5.
struct PixelScale {
    static constexpr float designTwipsPerPixel = 15;
    float twipsPerPixel = designTwipsPerPixel;

    /// For `devicePixels` pixels to each of the designs' pixels, fractional or not.
    static PixelScale device(double devicePixels) {
        return {static_cast<float>(designTwipsPerPixel / devicePixels)};
    }
    /// Twips to the nearest whole pixel, halves away from zero.
    int px(float twips) const {
        // As lround does, without its library call: this runs a few thousand times a frame.
        // The fraction of a float below 2^23 is exact.
        const float q = twips / twipsPerPixel;
        if (!(std::fabs(q) < 8388608.0f)) return static_cast<int>(std::lround(q));
        int whole = static_cast<int>(q);
        const float fraction = q - static_cast<float>(whole);
        if (fraction >= 0.5f) ++whole;
        if (fraction <= -0.5f) --whole;
        return whole;
    }
    /// A box in twips; both edges are rounded, so neighbours share edges.
    PixelBox box(const Rect& r) const { return {px(r.left), px(r.top), px(r.left + r.width), px(r.top + r.height)}; }
    PixelPoint point(float x, float y) const { return {px(x), px(y)}; }
    bool operator==(const PixelScale&) const = default;
};

}  // namespace ondes
