#include "paint_list.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace ondes::web {

namespace {

void put(std::vector<std::int32_t>& out, std::initializer_list<std::int32_t> values) {
    out.insert(out.end(), values.begin(), values.end());
}

void fillBox(std::vector<std::int32_t>& out, const PixelBox& b, Colour c) {
    if (b.empty()) return;
    put(out, {Op::fill, b.left, b.top, b.width(), b.height(), rgb(c)});
}

// A rectangle's outline and fill: a solid border is centred on the outline; inside, it stays
// within the box.
void box(std::vector<std::int32_t>& out, const ShapeLook& s) {
    const int bw = s.borderWidth;
    const PixelBox outer = s.borderStyle == 6 ? s.box : s.box.grown(bw / 2);
    const PixelBox inner = outer.grown(-bw);
    if (inner.empty()) {  // thinner than its border: all outline
        fillBox(out, outer, s.borderColor);
    } else if (s.backStyle == 1) {
        fillBox(out, outer, s.borderColor);
        fillBox(out, inner, s.backColor);
    } else {  // transparent: the four sides only
        fillBox(out, {outer.left, outer.top, outer.right, inner.top}, s.borderColor);
        fillBox(out, {outer.left, inner.bottom, outer.right, outer.bottom}, s.borderColor);
        fillBox(out, {outer.left, inner.top, inner.left, inner.bottom}, s.borderColor);
        fillBox(out, {inner.right, inner.top, outer.right, inner.bottom}, s.borderColor);
    }
}

void shape(std::vector<std::int32_t>& out, const ShapeLook& s) {
    if (!s.stroke.empty()) {
        fillBox(out, s.stroke, s.borderColor);
    } else if (straightEdged(s.shape)) {
        box(out, s);
    } else {
        put(out, {Op::round, s.box.left, s.box.top, s.box.width(), s.box.height(), s.shape, s.backStyle, rgb(s.backColor),
                  rgb(s.borderColor), s.borderStyle, s.borderWidth});
    }
}

void segment(std::vector<std::int32_t>& out, const LineLook& l) {
    const PixelPoint a = l.from, b = l.to;
    const int w = l.width;
    // Level and upright lines are fills of the pixels a flat-capped pen covers: from the
    // first end up to the last, not including it, w wide with w / 2 of it before the line.
    if (a.y == b.y && a.x != b.x) {
        const int left = std::min(a.x, b.x);
        fillBox(out, {left, a.y - w / 2, left + std::abs(b.x - a.x), a.y - w / 2 + w}, l.colour);
    } else if (a.x == b.x && a.y != b.y) {
        const int top = std::min(a.y, b.y);
        fillBox(out, {a.x - w / 2, top, a.x - w / 2 + w, top + std::abs(b.y - a.y)}, l.colour);
    } else if (a != b) {
        put(out, {Op::line, a.x, a.y, b.x, b.y, w, rgb(l.colour)});
    }
}

}  // namespace

std::vector<const Control*> drawnIn(const Form& form, const Frame* container) {
    std::vector<const Control*> out;
    for (const auto& c : form.controls()) {
        if (c->container() == container && (c->kind() == Kind::Shape || c->kind() == Kind::Line)) out.push_back(c.get());
    }
    return out;
}

void paintList(const std::vector<const Control*>& controls, std::vector<std::int32_t>& out) {
    Look look;
    for (const Control* c : controls) {
        describe(*c, PixelScale{}, look);
        if (const auto* s = std::get_if<ShapeLook>(&look)) {
            shape(out, *s);
        } else if (const auto* l = std::get_if<LineLook>(&look)) {
            segment(out, *l);
        }
    }
}

}  // namespace ondes::web
