#include "container_painter.h"

#include <algorithm>
#include <cmath>

#include "colours_fonts.h"
#include "marker_pictures.h"
#include "pixels.h"
#include "render/pixel_rules.h"

namespace ondes::qt {

namespace {

void paintShape(Canvas& p, const ShapeLook& s) {
    const QRect box = toQRect(s.box);
    if (!s.stroke.empty() || straightEdged(s.shape)) {
        // Straight edges need no sprite: a few plain fills.
        Fill fills[5];
        for (int i = 0, n = boxFills(s, fills); i < n; ++i) p.fill(toQRect(fills[i].box), toQColor(fills[i].colour));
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
    const QColor colour = toQColor(l.colour);
    // Level and upright lines are plain fills (a document keeps them as lines).
    if (const PixelBox f = c.vector() ? PixelBox{} : straightLineFill(l); !f.empty()) {
        c.fillStroke(toQRect(f), a.y() == b.y(), colour);
        return;
    }
    QPen pen(colour, l.width);
    pen.setCapStyle(Qt::FlatCap);
    QPainter& p = c.painter();
    p.setPen(pen);
    p.drawLine(a, b);
}

void paintLabel(Canvas& c, const LabelLook& l) {
    const QRect box = toQRect(l.box);
    if (l.opaque) c.fill(box, toQColor(l.backColor));
    QPainter& p = c.painter();
    p.setPen(toQColor(l.foreColor));
    p.setFont(toQFont(l.font));
    p.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shownCaption(l.caption, l.font));
}

// QRect::intersects, inline: it runs for every control and part.
bool meet(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom() &&
           !a.isEmpty() && !b.isEmpty();
}

}  // namespace

ContainerPainter::ContainerPainter(std::vector<const Control*> windowless, PixelScale scale)
    : controls_(std::move(windowless)), scale_(scale), looks_(controls_.size()), shown_(controls_.size()) {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i]->kind() == Kind::Label) labels_.push_back(i);
    }
}

void ContainerPainter::noteShown(std::span<const QRect> parts) {
    // A label shows what was last painted where it stands: the controls with a window over
    // it (a frame over a label of the form) leave a paint only part of it to reach.
    auto covered = [&](const PixelBox& b) {
        const QRect box = toQRect(b);
        return parts.empty() || std::any_of(parts.begin(), parts.end(), [&](const QRect& part) { return part.intersects(box); });
    };
    for (std::size_t i : labels_) {
        const Look& now = looks_[i];
        const Look& before = shown_[i];
        const auto* was = std::get_if<LabelLook>(&before);
        if (now == before) continue;
        if (const auto* is = std::get_if<LabelLook>(&now); is ? covered(is->box) : !was || covered(was->box)) shown_[i] = now;
    }
}

void ContainerPainter::paintLook(Canvas& canvas, const Look& look) {
    if (const auto* s = std::get_if<ShapeLook>(&look)) {
        paintShape(canvas, *s);
    } else if (const auto* l = std::get_if<LineLook>(&look)) {
        paintLine(canvas, *l);
    } else if (const auto* t = std::get_if<LabelLook>(&look)) {
        paintLabel(canvas, *t);
    }
}

void ContainerPainter::paint(QPainter& p, qreal scale, std::span<const QRect> shown) {
    Canvas canvas(p, scale);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        describe(*controls_[i], scale_, looks_[i]);
        const PixelBox clip = clipOf(looks_[i]);
        if (clip.empty()) {
            paintLook(canvas, looks_[i]);
            continue;
        }
        // Within whatever limit the painter came with.
        p.save();
        p.setClipRect(toQRect(clip), Qt::IntersectClip);
        paintLook(canvas, looks_[i]);
        p.restore();
    }
    noteShown(shown);
}

void ContainerPainter::paintWithin(Canvas& canvas, const QRect& part, const Look& look) {
    const PixelBox clip = clipOf(look);
    if (clip.empty()) {
        paintLook(canvas, look);
        return;
    }
    const QRect within = part.intersected(toQRect(clip));
    if (within.isEmpty()) return;
    canvas.clipTo(within);
    paintLook(canvas, look);
    canvas.clipTo(part);
}

void ContainerPainter::paint(Canvas& canvas, std::span<const QRect> parts,
                             const std::function<void(Canvas&, const QRect&)>& under, bool onScreen) {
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
                if (meet(reaches_[i], part)) paintWithin(canvas, part, looks_[i]);
            }
        } else {
            for (std::size_t i = 0; i < controls_.size(); ++i) {
                if (meet(reaches_[i], part)) paintWithin(canvas, part, looks_[i]);
            }
        }
    }
    canvas.clipTo({});
    if (onScreen && !parts.empty()) noteShown(parts);
}

}  // namespace ondes::qt
