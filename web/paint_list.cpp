#include "paint_list.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace ondes::web {

namespace {

void put(std::vector<std::int32_t>& out, std::initializer_list<std::int32_t> values) {
    out.insert(out.end(), values.begin(), values.end());
}

void fillRect(std::vector<std::int32_t>& out, int x, int y, int w, int h, Colour c) {
    if (w <= 0 || h <= 0) return;
    put(out, {Op::fill, x, y, w, h, rgb(c)});
}

// Square, circle and rounded square stand centred in their box, their side the box's smaller one.
bool keepsSquare(int shape) { return shape == 1 || shape == 3 || shape == 5; }

// A rectangle's outline and fill: a solid border is centred on the outline; inside, it stays
// within the box.
void box(std::vector<std::int32_t>& out, PixelRect b, int bw, bool inside, Colour border, const Colour* back) {
    const int grow = inside ? 0 : bw / 2;
    const PixelRect outer{b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow};
    const PixelRect inner{outer.x + bw, outer.y + bw, outer.w - 2 * bw, outer.h - 2 * bw};
    if (inner.w <= 0 || inner.h <= 0) {  // thinner than its border: all outline
        fillRect(out, outer.x, outer.y, outer.w, outer.h, border);
    } else if (back) {
        fillRect(out, outer.x, outer.y, outer.w, outer.h, border);
        fillRect(out, inner.x, inner.y, inner.w, inner.h, *back);
    } else {  // transparent: the four sides only
        fillRect(out, outer.x, outer.y, outer.w, bw, border);
        fillRect(out, outer.x, inner.y + inner.h, outer.w, bw, border);
        fillRect(out, outer.x, inner.y, bw, inner.h, border);
        fillRect(out, inner.x + inner.w, inner.y, bw, inner.h, border);
    }
}

void shape(std::vector<std::int32_t>& out, const Shape& s) {
    PixelRect b = pxRect(s.rect());
    if (keepsSquare(s.shape())) {
        const int side = std::min(b.w, b.h);
        b = {b.x + (b.w - side) / 2, b.y + (b.h - side) / 2, side, side};
    }
    const int bw = s.borderWidth();
    if (s.shape() == 0 || s.shape() == 1) {
        const bool thinX = s.rect().width / twipsPerPixel < bw, thinY = s.rect().height / twipsPerPixel < bw;
        if (bw > 0 && (thinX || thinY)) {
            // Narrower (or lower) than its border: one stroke of the border's width centred on
            // the shape, so that it keeps its width wherever its edges fall.
            const int grow = s.borderStyle() == 6 ? 0 : bw / 2;
            PixelRect stroke{b.x - grow, b.y - grow, b.w + 2 * grow, b.h + 2 * grow};
            if (thinX) {
                stroke.x = static_cast<int>(std::lround((s.left() + s.width() / 2) / twipsPerPixel - bw / 2.0));
                stroke.w = bw;
            }
            if (thinY) {
                stroke.y = static_cast<int>(std::lround((s.top() + s.height() / 2) / twipsPerPixel - bw / 2.0));
                stroke.h = bw;
            }
            fillRect(out, stroke.x, stroke.y, stroke.w, stroke.h, s.borderColor());
            return;
        }
        const Colour back = s.backColor();
        box(out, b, bw, s.borderStyle() == 6, s.borderColor(), s.backStyle() == 1 ? &back : nullptr);
        return;
    }
    put(out, {Op::round, b.x, b.y, b.w, b.h, s.shape(), s.backStyle(), rgb(s.backColor()), rgb(s.borderColor()),
              s.borderStyle(), s.borderWidth()});
}

void segment(std::vector<std::int32_t>& out, const Line& l) {
    const int ax = px(l.x1()), ay = px(l.y1()), bx = px(l.x2()), by = px(l.y2());
    const int w = std::max(1, l.borderWidth());
    // Level and upright lines are fills of the pixels a flat-capped pen covers: from the
    // first end up to the last, not including it, w wide with w / 2 of it before the line.
    if (ay == by && ax != bx) {
        fillRect(out, std::min(ax, bx), ay - w / 2, std::abs(bx - ax), w, l.borderColor());
    } else if (ax == bx && ay != by) {
        fillRect(out, ax - w / 2, std::min(ay, by), w, std::abs(by - ay), l.borderColor());
    } else if (ax != bx || ay != by) {
        put(out, {Op::line, ax, ay, bx, by, w, rgb(l.borderColor())});
    }
}

}  // namespace

void paintList(const Form& form, const Frame* container, std::vector<std::int32_t>& out) {
    for (const auto& c : form.controls()) {
        if (c->container() != container || !c->visible()) continue;
        if (c->kind() == Kind::Shape) {
            shape(out, static_cast<const Shape&>(*c));
        } else if (c->kind() == Kind::Line) {
            segment(out, static_cast<const Line&>(*c));
        }
    }
}

}  // namespace ondes::web
