/** \file pixels.h
 *  \brief The model's twips as Qt's whole pixels, and the meeting of two boxes: inline, as
 *  they run for every control and part of a frame.
 */
#pragma once

#include <QRect>
#include <algorithm>
#include <cmath>

#include "screen/controls.h"

namespace ondes::qt {

inline constexpr float twipsPerPixel = 15;

/// Twips to logical pixels, rounded to the nearest whole pixel.
inline int px(float twips) {
    // Halves away from zero, as lround does, without its library call: this runs a few
    // thousand times a frame. The fraction of a float below 2^23 is exact.
    const float q = twips / twipsPerPixel;
    if (!(std::fabs(q) < 8388608.0f)) return static_cast<int>(std::lround(q));
    int whole = static_cast<int>(q);
    const float fraction = q - static_cast<float>(whole);
    if (fraction >= 0.5f) ++whole;
    if (fraction <= -0.5f) --whole;
    return whole;
}
/// A box in twips as whole pixels; both edges are rounded, so neighbours share edges.
inline QRect pxRect(const Rect& r) {
    const int x0 = px(r.left), y0 = px(r.top);
    return QRect(x0, y0, px(r.left + r.width) - x0, px(r.top + r.height) - y0);
}
/// Where two boxes with positive sides meet; an empty box where they do not. QRect's own
/// operator is a library call, and this runs for every part of every control.
inline QRect meeting(const QRect& a, const QRect& b) {
    const int l = std::max(a.left(), b.left()), t = std::max(a.top(), b.top());
    const int r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    if (l > r || t > bottom) return {};
    return QRect(QPoint(l, t), QPoint(r, bottom));
}

}  // namespace ondes::qt
