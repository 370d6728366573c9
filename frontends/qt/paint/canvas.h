/** \file canvas.h
 *  \brief Where a container's pictures are drawn: plain fills and premultiplied pictures laid
 *  over others, written straight into a 32-bit image where it can, with the raster engine's
 *  own rounding; everything else through Qt's painter.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <optional>
#include <vector>

namespace ondes::qt {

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
    /// Draws through `p`, which draws `scale` of its device's logical pixels to one of its own
    /// (a window's scale of its own, set on the painter).
    explicit Canvas(QPainter& p, qreal scale = 1);
    /// Draws into `image`: itself where it can, else through a painter made on it when needed.
    /// `gridOffset`, in device pixels, is where the image's origin falls between device pixels
    /// of the picture it stands for (a native child window within its top-level window at a
    /// fractional scale): everything is drawn shifted by it, on that picture's pixel grid.
    explicit Canvas(QImage& image, QPointF gridOffset = {});
    /// From now on, only within `part`; an empty rectangle lifts the limit.
    void clipTo(const QRect& part);
    void fill(const QRect& r, const QColor& c);
    /// A level (`level`) or upright stroke: a fill whose thickness in device pixels is its
    /// thickness in pixels times the ratio, rounded, at least one, wherever it stands; a plain
    /// fill cut to the device's pixels would be one pixel thicker in some places than others.
    void fillStroke(const QRect& r, bool level, const QColor& c);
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

}  // namespace ondes::qt
