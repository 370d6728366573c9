/*
 * Works out which pixels to repaint by comparing each control with a record of how it was last
 * reported. collectChanges filters twice, on raw properties and then on pixel box and look hash,
 * and passes old and new boxes to a callback. The two public calls merge those boxes into strips
 * or tiles. Both update the one record, so a change handed out by either is not repeated by the
 * other.
 */
#include "change_tracker.h"

#include <algorithm>
#include <cmath>

#include "pixels.h"

namespace ondes::qt {

// A direction in which the shape is at least bw pixels across keeps its edges from outer. setLeft
// leaves the right edge in place, so setWidth must come after it. A shape 1 pixel wide centred on
// 10.5 with a border of 3 starts at 10.5 - 1.5 = 9 and covers columns 9 to 11.
QRect thinStroke(const Rect& r, int bw, QRect outer) {
    if (r.width / twipsPerPixel < bw) {
        outer.setLeft(static_cast<int>(std::lround((r.left + r.width / 2) / twipsPerPixel - bw / 2.0)));
        outer.setWidth(bw);
    }
    if (r.height / twipsPerPixel < bw) {
        outer.setTop(static_cast<int>(std::lround((r.top + r.height / 2) / twipsPerPixel - bw / 2.0)));
        outer.setHeight(bw);
    }
    return outer;
}

QRect reach(const Control& c) {
    if (!c.visible()) return {};
    switch (c.kind()) {
        case Kind::Shape: {
            const auto& s = static_cast<const Shape&>(c);
            const int m = s.borderWidth() + 1;  // the border's overhang and a sprite's margin
            return pxRect(s.rect()).adjusted(-m, -m, m, m);
        }
        case Kind::Line: {
            const auto& l = static_cast<const Line&>(c);
            const int m = std::max(1, l.borderWidth()) + 1;
            return QRect(QPoint(px(l.x1()), px(l.y1())), QPoint(px(l.x2()), px(l.y2()))).normalized().adjusted(-m, -m, m, m);
        }
        case Kind::Label: return pxRect(static_cast<const Label&>(c).rect());
        default: return {};
    }
}

namespace {

std::size_t mix(std::size_t h, std::size_t v) { return (h ^ v) * 1099511628211u; }

std::size_t lookOf(const Control& c) {
    std::size_t h = 14695981039346656037u;
    if (c.kind() == Kind::Shape) {
        const auto& s = static_cast<const Shape&>(c);
        for (std::size_t v : {std::size_t(s.shape()), std::size_t(s.backStyle()), std::size_t(s.backColor()),
                              std::size_t(s.borderColor()), std::size_t(s.borderStyle()), std::size_t(s.borderWidth())}) {
            h = mix(h, v);
        }
        // A thin stroke's place follows the shape's centre, not its rounded box.
        const int bw = s.borderWidth();
        if (bw > 0 && (s.rect().width / twipsPerPixel < bw || s.rect().height / twipsPerPixel < bw)) {
            const QRect stroke = thinStroke(s.rect(), bw, pxRect(s.rect()));
            h = mix(mix(h, std::size_t(stroke.x())), std::size_t(stroke.y()));
        }
    } else if (c.kind() == Kind::Line) {
        const auto& l = static_cast<const Line&>(c);
        h = mix(mix(h, l.borderColor()), std::size_t(l.borderWidth()));
        // The normalized box is the same for both diagonals: (0,0)-(10,5) and (0,5)-(10,0) differ
        // only in these end points.
        for (float v : {l.x1(), l.y1(), l.x2(), l.y2()}) h = mix(h, std::size_t(px(v)));
    } else if (c.kind() == Kind::Label) {
        h = mix(h, static_cast<const Label&>(c).captionRevision());
    }
    return h;
}

// Every property that decides a control's pixels, as they stand.
std::array<float, 11> propertiesOf(const Control& c) {
    const float visible = c.visible() ? 1 : 0;
    switch (c.kind()) {
        case Kind::Shape: {
            const auto& s = static_cast<const Shape&>(c);
            return {s.left(), s.top(), s.width(), s.height(), visible, float(s.shape()), float(s.backStyle()),
                    float(s.backColor()), float(s.borderColor()), float(s.borderStyle()), float(s.borderWidth())};
        }
        case Kind::Line: {
            const auto& l = static_cast<const Line&>(c);
            return {l.x1(), l.y1(), l.x2(), l.y2(), visible, float(l.borderColor()), float(l.borderWidth())};
        }
        case Kind::Label: {
            const auto& l = static_cast<const Label&>(c);
            return {l.left(), l.top(), l.width(), l.height(), visible, float(l.captionRevision())};
        }
        default: return {};
    }
}

}  // namespace

template <class Add>
void ChangeTracker::collectChanges(Add add) {
    // The controls are fixed at construction, so the sizes can differ on the first call only.
    if (seen_.size() != controls_.size()) {
        seen_.assign(controls_.size(), Seen{});
        for (Seen& s : seen_) s.properties.fill(-1e30f);  // nothing seen yet: everything is new
    }
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        Seen& was = seen_[i];
        const auto properties = propertiesOf(*controls_[i]);
        if (properties == was.properties) continue;
        // Stored even when the move is too small to show. The box compared below is still the last
        // reported one, so slow drift is not lost: at 0.4 pixel a step, the step on which the
        // rounded box shifts is reported.
        was.properties = properties;
        const QRect box = reach(*controls_[i]);
        const std::size_t look = lookOf(*controls_[i]);
        if (box == was.box && look == was.look) continue;  // moved by less than a pixel
        // A control just hidden adds only its old box, so that what lay beneath is repainted; one
        // just shown adds only its new box.
        if (!was.box.isNull()) add(was.box);
        if (!box.isNull()) add(box);
        was.box = box;
        was.look = look;
    }
}

QRegion ChangeTracker::takeChanges(const QSize& container) {
    // A few strips across the container: a step that moves markers all along it repaints a
    // handful of rectangles, each no taller than what moved in it.
    constexpr int strips = 8;
    QRect strip[strips];
    const int width = std::max(1, container.width());
    collectChanges([&](const QRect& r) {
        const int first = std::clamp(r.left() * strips / width, 0, strips - 1);
        const int last = std::clamp(r.right() * strips / width, 0, strips - 1);
        for (int k = first; k <= last; ++k) {
            const QRect bounds(k * width / strips, 0, (k + 1) * width / strips - k * width / strips, container.height());
            // A strip keeps a single bounding box: changes at y 10 to 20 and y 200 to 210 in it
            // repaint 10 to 210.
            strip[k] |= r & bounds;
        }
    });
    QRegion changed;
    for (const QRect& r : strip) {
        if (!r.isEmpty()) changed += r;
    }
    return changed;
}

// The returned reference is to tiles_, which the next call overwrites.
const std::vector<QRect>& ChangeTracker::takeChangedTiles(const QSize& container) {
    const int columns = (container.width() + tileWidth - 1) / tileWidth, rows = (container.height() + tileHeight - 1) / tileHeight;
    // For each tile, the bounds of what changed in it (inclusive corners; empty while x0 > x1).
    dirty_.assign(static_cast<std::size_t>(std::max(0, columns * rows)), Bounds{});
    const QRect inside(QPoint(0, 0), container);
    collectChanges([&](const QRect& box) {
        // Cut to the container first: a corner outside it would give a row or column outside
        // dirty_.
        const QRect r = meeting(box, inside);
        if (r.isEmpty()) return;
        // A box over x 10 to 40, y 30 to 35 meets columns 0 to 2 of rows 0 and 1; the first tile
        // of row 0 records x 10 to 15, y 30 to 31.
        for (int row = r.top() / tileHeight; row <= r.bottom() / tileHeight; ++row) {
            const int top = std::max(r.top(), row * tileHeight), bottom = std::min(r.bottom(), row * tileHeight + tileHeight - 1);
            for (int column = r.left() / tileWidth; column <= r.right() / tileWidth; ++column) {
                Bounds& b = dirty_[row * columns + column];
                b.x0 = std::min(b.x0, std::max(r.left(), column * tileWidth));
                b.x1 = std::max(b.x1, std::min(r.right(), column * tileWidth + tileWidth - 1));
                b.y0 = std::min(b.y0, top);
                b.y1 = std::max(b.y1, bottom);
            }
        }
    });
    // Along each row of tiles, runs of changed ones, each as tall as what changed in it.
    tiles_.clear();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns;) {
            if (dirty_[row * columns + column].empty()) {
                ++column;
                continue;
            }
            // Tiles merge only along their row, and an unchanged tile ends the run. Neighbours
            // with y 4 to 6 and 10 to 12 give one rectangle of y 4 to 12. Rectangles never
            // overlap, since each stays within its own tiles.
            Bounds run;
            for (; column < columns && !dirty_[row * columns + column].empty(); ++column) {
                const Bounds& b = dirty_[row * columns + column];
                run = {std::min(run.x0, b.x0), std::min(run.y0, b.y0), std::max(run.x1, b.x1), std::max(run.y1, b.y1)};
            }
            tiles_.push_back(QRect(QPoint(run.x0, run.y0), QPoint(run.x1, run.y1)));
        }
    }
    return tiles_;
}

}  // namespace ondes::qt
