#include "container_painter.h"

#include <algorithm>
#include <cmath>

#include "colours_fonts.h"
#include "marker_pictures.h"
#include "pixels.h"

namespace ondes::qt {

namespace {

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

void paintShape(Canvas& p, const ShapeLook& s) {
    const QRect box = toQRect(s.box);
    if (!s.stroke.empty()) {  // thinner than its border: all outline
        p.fill(toQRect(s.stroke), toQColor(s.borderColor));
        return;
    }
    if (straightEdged(s.shape)) {
        // Straight edges need no sprite: two or four plain fills.
        const QColor fill = toQColor(s.backColor);
        paintBox(p, box, s.borderWidth, s.borderStyle == 6, toQColor(s.borderColor), s.backStyle == 1 ? &fill : nullptr);
        return;
    }
    const MarkerKey key{s.shape, box.width(), box.height(), s.backStyle, s.borderStyle,
                        s.borderWidth, s.backColor, s.borderColor, p.ratio()};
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

void paintLine(Canvas& c, const LineLook& l) {
    const QPoint a(l.from.x, l.from.y), b(l.to.x, l.to.y);
    const int w = l.width;
    const QColor colour = toQColor(l.colour);
    // Level and upright lines are plain fills of the pixels a flat-capped pen covers: from
    // the first end up to the last, not including it, w wide with w / 2 of it before the line.
    if (!c.vector() && a != b && (a.y() == b.y() || a.x() == b.x())) {
        if (a.y() == b.y()) {
            c.fillStroke(QRect(std::min(a.x(), b.x()), a.y() - w / 2, std::abs(b.x() - a.x()), w), true, colour);
        } else {
            c.fillStroke(QRect(a.x() - w / 2, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), false, colour);
        }
        return;
    }
    QPen pen(colour, w);
    pen.setCapStyle(Qt::FlatCap);
    QPainter& p = c.painter();
    p.setPen(pen);
    p.drawLine(a, b);
}

void paintLabel(Canvas& c, const LabelLook& l) {
    const QRect box = toQRect(l.box);
    c.fill(box, toQColor(l.backColor));
    QPainter& p = c.painter();
    p.setPen(toQColor(l.foreColor));
    p.setFont(toQFont(l.font));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownCaption(l.caption, l.font));
}

// QRect::intersects, inline: it runs for every control and part.
bool meet(const QRect& a, const QRect& b) {
    // Right and bottom are the last pixels inside, so a box on 0 to 9 does not meet one starting
    // at 10. The empty tests are needed: a zero-width box at 5 has its right at 4 and would pass
    // the comparisons against 0 to 9.
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

}  // namespace

void ContainerPainter::paintLook(Canvas& canvas, const Look& look) {
    if (const auto* s = std::get_if<ShapeLook>(&look)) {
        paintShape(canvas, *s);
    } else if (const auto* l = std::get_if<LineLook>(&look)) {
        paintLine(canvas, *l);
    } else if (const auto* t = std::get_if<LabelLook>(&look)) {
        paintLabel(canvas, *t);
    }
}

void ContainerPainter::paint(QPainter& p, qreal scale) {
    Canvas canvas(p, scale);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        describe(*controls_[i], scale_, looks_[i]);
        paintLook(canvas, looks_[i]);
    }
}

void ContainerPainter::paint(Canvas& canvas, std::span<const QRect> parts,
                             const std::function<void(Canvas&, const QRect&)>& under) {
    // What each control looks like and where it reaches, once for all the parts, and which
    // reach each row of tiles: a part within one row looks only at those.
    reaches_.resize(controls_.size());
    int rows = 0;
    for (const QRect& part : parts) rows = std::max(rows, part.bottom() / rowHeight + 1);
    byRow_.resize(static_cast<std::size_t>(rows));
    for (auto& row : byRow_) row.clear();
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        describe(*controls_[i], scale_, looks_[i]);
        const QRect r = reaches_[i] = toQRect(reachOf(looks_[i]));
        if (r.isEmpty() || r.bottom() < 0) continue;
        for (int row = std::max(0, r.top() / rowHeight); row <= std::min(rows - 1, r.bottom() / rowHeight); ++row) {
            byRow_[row].push_back(static_cast<std::uint32_t>(i));
        }
    }
    for (const QRect& part : parts) {
        canvas.clipTo(part);
        under(canvas, part);
        if (part.top() >= 0 && part.top() / rowHeight == part.bottom() / rowHeight) {
            for (std::uint32_t i : byRow_[part.top() / rowHeight]) {
                if (meet(reaches_[i], part)) paintLook(canvas, looks_[i]);
            }
        } else {
            for (std::size_t i = 0; i < controls_.size(); ++i) {
                if (meet(reaches_[i], part)) paintLook(canvas, looks_[i]);
            }
        }
    }
    canvas.clipTo({});
}

}  // namespace ondes::qt
