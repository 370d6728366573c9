/*
 * Turns a control's state into a Look in whole pixels, and tells how far that look reaches and
 * where it is cut. describe picks the alternative for the control's kind, lets a helper fill it
 * and sets the clip last, alike for each kind. ChangeTracker compares the result with the look it
 * last reported, so a drawn property left out here would change without a repaint.
 */
#include "looks.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace ondes {

namespace {

template <class L>
L& holding(Look& look) {
    // Replaced only when the kind differs, so a label's strings keep their capacity from call to
    // call.
    if (!std::holds_alternative<L>(look)) look.emplace<L>();
    return std::get<L>(look);
}

void describeShape(const Shape& s, const PixelScale& scale, ShapeLook& look) {
    PixelBox box = scale.box(s.rect());
    if (keepsSquare(s.shape())) {
        // A 10 by 7 box at the origin gives side 7 and spans 1 to 8 across, 0 to 7 down; an odd
        // remainder goes to the right or bottom.
        const int side = std::min(box.width(), box.height());
        box.left += (box.width() - side) / 2;
        box.top += (box.height() - side) / 2;
        box.right = box.left + side;
        box.bottom = box.top + side;
    }
    const int bw = s.borderWidth();
    PixelBox stroke;
    // Measured before rounding, so the choice of a stroke does not flip as the shape moves by
    // parts of a pixel.
    const float wide = s.rect().width / scale.twipsPerPixel, high = s.rect().height / scale.twipsPerPixel;
    if (straightEdged(s.shape()) && bw > 0 && (wide < bw || high < bw)) {
        // The outline's outer edge, then narrowed to the border's width where the shape is thinner.
        stroke = s.borderStyle() == 6 ? box : box.grown(bw / 2);
        if (wide < bw) {
            // At 15 twips a pixel, left 1500, width 15 and border 3 put the centre at 100.5, so
            // the stroke spans 99 to 102. Only its left edge is rounded, which keeps the width at
            // 3.
            stroke.left = static_cast<int>(std::lround((s.rect().left + s.rect().width / 2) / scale.twipsPerPixel - bw / 2.0));
            stroke.right = stroke.left + bw;
        }
        if (high < bw) {
            stroke.top = static_cast<int>(std::lround((s.rect().top + s.rect().height / 2) / scale.twipsPerPixel - bw / 2.0));
            stroke.bottom = stroke.top + bw;
        }
    }
    // Each field is written on each call, the empty stroke included: the look is reused and still
    // holds an older description.
    look.box = box;
    look.stroke = stroke;
    look.shape = s.shape();
    look.backStyle = s.backStyle();
    look.borderStyle = s.borderStyle();
    look.borderWidth = bw;
    look.backColor = s.backColor();
    look.borderColor = s.borderColor();
}

void describeLine(const Line& l, const PixelScale& scale, LineLook& look) {
    look.from = scale.point(l.x1(), l.y1());
    look.to = scale.point(l.x2(), l.y2());
    // A border width of zero still draws a line of one pixel.
    look.width = std::max(1, l.borderWidth());
    look.colour = l.borderColor();
}

void describeLabel(const Label& l, const PixelScale& scale, LabelLook& look) {
    look.box = scale.box(l.rect());
    look.caption = l.caption();  // into the capacity it has
    look.opaque = l.design().backStyle != 0;
    look.backColor = l.design().backColor;
    look.foreColor = l.design().foreColor;
    look.font = l.design().font;
}

}  // namespace

void describe(const Control& c, const PixelScale& scale, Look& look) {
    if (!c.visible()) {
        look = std::monostate{};
        return;
    }
    switch (c.kind()) {
        case Kind::Shape: describeShape(static_cast<const Shape&>(c), scale, holding<ShapeLook>(look)); break;
        case Kind::Line: describeLine(static_cast<const Line&>(c), scale, holding<LineLook>(look)); break;
        case Kind::Label: describeLabel(static_cast<const Label&>(c), scale, holding<LabelLook>(look)); break;
        default: look = std::monostate{}; break;
    }
    const Rect& clip = c.clip();
    // A clip without area becomes the empty box, which means no limit, not that nothing is drawn.
    const PixelBox box = clip.width > 0 && clip.height > 0 ? scale.box(clip) : PixelBox{};
    std::visit([&](auto& l) {
        if constexpr (!std::is_same_v<std::decay_t<decltype(l)>, std::monostate>) l.clip = box;
    }, look);
}

PixelBox reachOf(const Look& look) {
    if (const auto* s = std::get_if<ShapeLook>(&look)) {
        // The border's overhang, and a round marker picture's margin.
        return united(s->box, s->stroke).grown(s->borderWidth + 1);
    }
    if (const auto* l = std::get_if<LineLook>(&look)) {
        // Right and bottom edges are exclusive, so one is added to take in the end points; a level
        // line then has a height of 1 before it grows.
        const PixelBox ends{std::min(l->from.x, l->to.x), std::min(l->from.y, l->to.y), std::max(l->from.x, l->to.x) + 1,
                            std::max(l->from.y, l->to.y) + 1};
        return ends.grown(l->width + 1);
    }
    // No margin here: text drawn outside the box would not count as changed.
    if (const auto* l = std::get_if<LabelLook>(&look)) return l->box;
    return {};
}

PixelBox clipOf(const Look& look) {
    return std::visit([](const auto& l) -> PixelBox {
        if constexpr (std::is_same_v<std::decay_t<decltype(l)>, std::monostate>) {
            return {};
        } else {
            return l.clip;
        }
    }, look);
}

}  // namespace ondes
