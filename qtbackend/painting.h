/** \file painting.h
 *  \brief Drawing the windowless controls (shapes, lines, labels) of one container, and the
 *  conversions from the model's twips, colours and fonts to Qt's.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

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
QColor toQColor(Colour c);
/// The classic faces map to Liberation Sans; a point is 20 twips.
QFont toQFont(const Font& f);
/// What a caption shows: the symbol set's "l" is lambda.
QString shownCaption(const std::string& caption, const Font& f);

/// A small premultiplied picture to lay over others, with the extent of each row that is not
/// see-through, so that laying it skips its empty corners.
struct Overlay {
    explicit Overlay(QImage premultiplied);
    struct Row {
        int begin = 0, end = 0;  // not see-through: [begin, end)
    };
    QImage picture;
    std::vector<Row> rows;
};

/// Where a container's pictures are drawn. Most of a frame of markers is plain fills and
/// small pictures laid over it: on a 32-bit image of one pixel a point those are written
/// straight into the image, a few nanoseconds each where a painter call costs a microsecond,
/// with the same pixels; everything else, and any other device, goes through a painter.
class Canvas {
public:
    /// Draws through `p`.
    explicit Canvas(QPainter& p);
    /// Draws into `image`: itself where it can, else through a painter made on it when needed.
    explicit Canvas(QImage& image);
    /// From now on, only within `part`; an empty rectangle lifts the limit.
    void clipTo(const QRect& part);
    void fill(const QRect& r, const QColor& c);
    /// A picture laid over what is drawn, its top left corner at `at`.
    void draw(const QPoint& at, const Overlay& overlay);
    /// For everything else; clipped to the part.
    QPainter& painter();
    qreal ratio() const { return ratio_; }
    /// A document (PDF) keeps shapes, not pictures of them.
    bool vector() const { return vector_; }

private:
    QPainter* painter_ = nullptr;
    std::optional<QPainter> own_;  // on image_, made when first needed
    QImage* image_ = nullptr;      // written directly
    QRgb* pixels_ = nullptr;       // its first row
    qsizetype stride_ = 0;         // pixels from one row to the next
    QRect bounds_;                 // of the image
    QRect clip_;
    qreal ratio_ = 1;
    bool vector_ = false;
};

/// Paints, in design order, the windowless controls that one container holds. Markers stand
/// at whole-pixel positions: boxes are plain fills, round ones cached sprites, so a frame of
/// 243 markers costs a few hundred fills and blits.
class ContainerPainter {
public:
    explicit ContainerPainter(std::vector<const Control*> windowless) : controls_(std::move(windowless)) {}
    /// Everything, in design order.
    void paint(QPainter& p) const;
    /// Only `parts`, rectangle by rectangle: in each, first what lies under the controls, by
    /// `under`, then the controls that reach it.
    void paint(Canvas& c, std::span<const QRect> parts, const std::function<void(Canvas&, const QRect&)>& under);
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
    static void paintControl(Canvas& canvas, const Control& c, const QRect& box);
    /// Calls add with the old and new boxes of every control that moved or changed its look.
    template <class Add>
    void collectChanges(Add add);

    std::vector<const Control*> controls_;
    std::vector<Seen> seen_;
    // Kept between calls, so that a step allocates nothing.
    std::vector<QRect> reaches_, boxes_;
    std::vector<std::vector<std::uint32_t>> byRow_;
    struct Bounds {
        int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
        bool empty() const { return x0 > x1; }
    };
    std::vector<Bounds> dirty_;
    std::vector<QRect> tiles_;
};

}  // namespace ondes::qt
