#include "container_painter.h"

#include <algorithm>
#include <cmath>

#include "change_tracker.h"
#include "colours_fonts.h"
#include "marker_pictures.h"
#include "pixels.h"

namespace ondes::qt {

namespace {

// Square, circle and rounded square stand centred in their box, their side the box's smaller one.
bool keepsSquare(int shape) { return shape == 1 || shape == 3 || shape == 5; }

// A rectangle's outline and fill, in whole pixels: a solid border is centred on the outline;
// inside, it stays within the box.
void paintBox(Canvas& p, const QRect& box, int bw, bool inside, const QColor& border, const QColor* fill) {
    const QRect outer = inside ? box : box.adjusted(-(bw / 2), -(bw / 2), bw / 2, bw / 2);
    const QRect inner = outer.adjusted(bw, bw, -bw, -bw);
    if (!inner.isValid()) {  // thinner than its border, like a layer's bar: all outline
        p.fill(outer, border);
    } else if (fill) {
        p.fill(outer, border);
        p.fill(inner, *fill);
    } else {  // transparent: the four sides only
        p.fill(QRect(outer.left(), outer.top(), outer.width(), bw), border);
        p.fill(QRect(outer.left(), inner.bottom() + 1, outer.width(), bw), border);
        p.fill(QRect(outer.left(), inner.top(), bw, inner.height()), border);
        p.fill(QRect(inner.right() + 1, inner.top(), bw, inner.height()), border);
    }
}

// `box` is the shape's box in pixels.
void paintShape(Canvas& p, const Shape& s, QRect box) {
    if (keepsSquare(s.shape())) {
        const int side = std::min(box.width(), box.height());
        box = QRect(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side);
    }
    if (s.shape() == 0 || s.shape() == 1) {
        // Straight edges need no sprite: two or four plain fills.
        const int bw = s.borderWidth();
        if (bw > 0 && (s.rect().width / twipsPerPixel < bw || s.rect().height / twipsPerPixel < bw)) {
            const bool inside = s.borderStyle() == 6;
            const QRect outer = inside ? box : box.adjusted(-(bw / 2), -(bw / 2), bw / 2, bw / 2);
            p.fill(thinStroke(s.rect(), bw, outer), toQColor(s.borderColor()));
            return;
        }
        const QColor fill = toQColor(s.backColor());
        paintBox(p, box, bw, s.borderStyle() == 6, toQColor(s.borderColor()), s.backStyle() == 1 ? &fill : nullptr);
        return;
    }
    const MarkerKey key{s.shape(), box.width(), box.height(), s.backStyle(), s.borderStyle(),
                        s.borderWidth(), s.backColor(), s.borderColor(), p.ratio()};
    if (p.vector()) {  // a document keeps shapes, not pictures of them
        QPainter& q = p.painter();
        q.save();
        q.translate(box.x(), box.y());
        drawRound(q, key);
        q.restore();
        return;
    }
    const MarkerPicture& sp = markerPicture(key);
    p.draw(QPoint(box.x() - sp.margin, box.y() - sp.margin), sp.overlay);
}

void paintLine(Canvas& c, const Line& l) {
    const QPoint a(px(l.x1()), px(l.y1())), b(px(l.x2()), px(l.y2()));
    const int w = std::max(1, l.borderWidth());
    const QColor colour = toQColor(l.borderColor());
    // Level and upright lines are plain fills of the pixels a flat-capped pen covers: from
    // the first end up to the last, not including it, w wide with w / 2 of it before the line.
    if (!c.vector() && a != b && (a.y() == b.y() || a.x() == b.x())) {
        if (a.y() == b.y()) {
            c.fill(QRect(std::min(a.x(), b.x()), a.y() - w / 2, std::abs(b.x() - a.x()), w), colour);
        } else {
            c.fill(QRect(a.x() - w / 2, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), colour);
        }
        return;
    }
    QPen pen(colour, w);
    pen.setCapStyle(Qt::FlatCap);
    QPainter& p = c.painter();
    p.setPen(pen);
    p.drawLine(a, b);
}

void paintLabel(Canvas& c, const Label& l, const QRect& box) {
    c.fill(box, toQColor(l.design().backColor));
    QPainter& p = c.painter();
    p.setPen(toQColor(l.design().foreColor));
    p.setFont(toQFont(l.design().font));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownCaption(l.design().caption, l.design().font));
}

}  // namespace

void ContainerPainter::paintControl(Canvas& canvas, const Control& c, const QRect& box) {
    switch (c.kind()) {
        case Kind::Shape: paintShape(canvas, static_cast<const Shape&>(c), box); break;
        case Kind::Line: paintLine(canvas, static_cast<const Line&>(c)); break;
        case Kind::Label: paintLabel(canvas, static_cast<const Label&>(c), box); break;
        default: break;
    }
}

namespace {

// The box in pixels of a shape or label; a line has none.
QRect boxOf(const Control& c) {
    switch (c.kind()) {
        case Kind::Shape: return pxRect(static_cast<const Shape&>(c).rect());
        case Kind::Label: return pxRect(static_cast<const Label&>(c).rect());
        default: return {};
    }
}

// QRect::intersects, inline: it runs for every control and part.
bool meet(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

}  // namespace

void ContainerPainter::paint(QPainter& p) const {
    Canvas canvas(p);
    for (const Control* c : controls_) {
        if (c->visible()) paintControl(canvas, *c, boxOf(*c));
    }
}

void ContainerPainter::paint(Canvas& canvas, std::span<const QRect> parts,
                             const std::function<void(Canvas&, const QRect&)>& under) {
    // Where each control stands and reaches, once for all the parts, and which reach each
    // row of tiles: a part within one row looks only at those.
    reaches_.resize(controls_.size());
    boxes_.resize(controls_.size());
    int rows = 0;
    for (const QRect& part : parts) rows = std::max(rows, part.bottom() / ChangeTracker::tileHeight + 1);
    byRow_.resize(static_cast<std::size_t>(rows));
    for (auto& row : byRow_) row.clear();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const QRect r = reaches_[i] = reach(*controls_[i]);
        if (r.isNull() || r.bottom() < 0) continue;
        boxes_[i] = boxOf(*controls_[i]);
        for (int row = std::max(0, r.top() / ChangeTracker::tileHeight); row <= std::min(rows - 1, r.bottom() / ChangeTracker::tileHeight); ++row) {
            byRow_[row].push_back(static_cast<std::uint32_t>(i));
        }
    }
    for (const QRect& part : parts) {
        canvas.clipTo(part);
        under(canvas, part);
        if (part.top() >= 0 && part.top() / ChangeTracker::tileHeight == part.bottom() / ChangeTracker::tileHeight) {
            for (std::uint32_t i : byRow_[part.top() / ChangeTracker::tileHeight]) {
                if (meet(reaches_[i], part)) paintControl(canvas, *controls_[i], boxes_[i]);
            }
        } else {
            for (std::size_t i = 0; i < controls_.size(); ++i) {
                if (meet(reaches_[i], part)) paintControl(canvas, *controls_[i], boxes_[i]);
            }
        }
    }
    canvas.clipTo({});
}

}  // namespace ondes::qt
