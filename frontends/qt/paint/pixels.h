/** \file pixels.h
 *  \brief The model's twips as Qt's whole pixels, and the meeting of two boxes: inline, as
 *  they run for every control and part of a frame.
 */
#pragma once

#include <QRect>
#include <algorithm>

#include "toolkit/controls.h"
#include "render/pixels.h"

namespace ondes::qt {

inline constexpr float twipsPerPixel = PixelScale::designTwipsPerPixel;

/// Twips to logical pixels, rounded to the nearest whole pixel.
inline int px(float twips) { return PixelScale{}.px(twips); }
inline QRect toQRect(const PixelBox& b) { return QRect(b.left, b.top, b.width(), b.height()); }
inline PixelBox toPixelBox(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
/// A box in twips as whole logical pixels; both edges are rounded, so neighbours share edges.
inline QRect pxRect(const Rect& r) { return toQRect(PixelScale{}.box(r)); }
/// Where two boxes with positive sides meet; an empty box where they do not. QRect's own
/// operator is a library call, and this runs for every part of every control.
inline QRect meeting(const QRect& a, const QRect& b) {
    const int l = std::max(a.left(), b.left()), t = std::max(a.top(), b.top());
    const int r = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    if (l > r || t > bottom) return {};
    return QRect(QPoint(l, t), QPoint(r, bottom));
}

}  // namespace ondes::qt
