/*
 * Flattens each control's look into integers appended to one list: an operation code, then that
 * operation's fixed number of values, so a reader can step through without lengths. The type held
 * by the look picks the helper that writes it. What comes down to upright boxes goes out as fills
 * already cut to the clip, while the other operations end with their clip. The list is not cleared
 * here, so calls add up in it.
 */
#include "paint_list.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "render/pixel_rules.h"

namespace ondes::web {

namespace {

void put(std::vector<std::int32_t>& out, std::initializer_list<std::int32_t> values) {
    out.insert(out.end(), values.begin(), values.end());
}

// An empty clip sets no limit, so it must skip the meeting, which would leave nothing of the box.
// A box wholly outside its clip adds no operation.
void fillBox(std::vector<std::int32_t>& out, PixelBox b, Colour c, const PixelBox& clip) {
    if (!clip.empty()) b = meeting(b, clip);
    if (b.empty()) return;
    put(out, {Op::fill, b.left, b.top, b.width(), b.height(), rgb(c)});
}

void putClip(std::vector<std::int32_t>& out, const PixelBox& clip) {
    if (clip.empty()) {
        put(out, {0, 0, 0, 0});
    } else {
        put(out, {clip.left, clip.top, clip.width(), clip.height()});
    }
}

void shape(std::vector<std::int32_t>& out, const ShapeLook& s) {
    if (!s.stroke.empty() || straightEdged(s.shape)) {
        Fill fills[5];
        // The fills go out in the order boxFills gives them, so a later one covers an earlier one.
        for (int i = 0, n = boxFills(s, fills); i < n; ++i) fillBox(out, fills[i].box, fills[i].colour, s.clip);
    } else {
        put(out, {Op::round, s.box.left, s.box.top, s.box.width(), s.box.height(), s.shape, s.backStyle, rgb(s.backColor),
                  rgb(s.borderColor), s.borderStyle, s.borderWidth});
        putClip(out, s.clip);
    }
}

void segment(std::vector<std::int32_t>& out, const LineLook& l) {
    const PixelPoint a = l.from, b = l.to;
    if (const PixelBox f = straightLineFill(l); !f.empty()) {
        fillBox(out, f, l.colour, l.clip);
    } else if (a != b) {
        // With no fill and both ends on one pixel, nothing is added.
        put(out, {Op::line, a.x, a.y, b.x, b.y, l.width, rgb(l.colour)});
        putClip(out, l.clip);
    }
}

void label(std::vector<std::int32_t>& out, int index, const LabelLook& l) {
    // A see-through label's back is -1: only its text is drawn.
    put(out, {Op::text, index, l.box.left, l.box.top, l.box.width(), l.box.height(), l.opaque ? rgb(l.backColor) : -1, rgb(l.foreColor),
              fontPixels(l.font), l.font.bold ? 1 : 0});
    putClip(out, l.clip);
}

}  // namespace

LabelIndex labelIndex(const Form& form) {
    LabelIndex index;
    // Counts controls of every kind: a shape at 0 followed by two labels gives 1 and 2.
    for (std::size_t i = 0; i < form.controls().size(); ++i) {
        if (form.controls()[i]->kind() == Kind::Label) index[form.controls()[i].get()] = static_cast<int>(i);
    }
    return index;
}

void paintList(const std::vector<const Control*>& controls, const LabelIndex& labels, std::vector<std::int32_t>& out) {
    Look look;
    for (const Control* c : controls) {
        describe(*c, PixelScale{}, look);
        if (const auto* s = std::get_if<ShapeLook>(&look)) {
            shape(out, *s);
        } else if (const auto* l = std::get_if<LineLook>(&look)) {
            segment(out, *l);
        } else if (const auto* t = std::get_if<LabelLook>(&look)) {
            // at() throws for a label that is not in the map, so the index must be built after the
            // form has its labels.
            label(out, labels.at(c), *t);
        }
    }
}

}  // namespace ondes::web
