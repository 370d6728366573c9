/*
 * Each factory method adds a control to the form within `frame`, passes it through `hidden`, and
 * returns it as its own type for the instrument to place and show.
 */
#include "drawing_kit.h"

#include <algorithm>
#include <utility>

namespace ondes::instrument_kit {

Rect innerOf(const Frame& f) { return {frameBorder, frameBorder, f.width() - 2 * frameBorder, f.height() - 2 * frameBorder}; }

Rect meeting(const Rect& a, const Rect& b) {
    const float left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const float right = std::min(a.left + a.width, b.left + b.width), bottom = std::min(a.top + a.height, b.top + b.height);
    // Rectangles apart give a negative span, held at zero: lefts 0 and 50, both 30 wide, give 30 -
    // 50 = -20, so width 0.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Edges count as inside, so even an empty rectangle contains its own corner.
bool contains(const Rect& r, float x, float y) { return x >= r.left && x <= r.left + r.width && y >= r.top && y <= r.top + r.height; }

void setShownIf(Control& c, bool on) {
    if (c.visible() != on) c.setVisible(on);
}

Control& Kit::hidden(Control& c) {
    c.setVisible(false);
    // `inner` is measured from the frame's own corner, so it suits only controls placed directly
    // in the frame.
    if (c.container() == &frame) c.setClip(inner);
    return c;
}

Line& Kit::line(const LineDesign& d) { return static_cast<Line&>(hidden(form.addLine("mesure_trait", d, &frame))); }

Label& Kit::label(LabelDesign d) { return static_cast<Label&>(hidden(form.addLabel("mesure_texte", std::move(d), &frame))); }

Label& Kit::seeThroughLabel(LabelDesign d, std::string name) {
    d.backStyle = 0;
    return static_cast<Label&>(hidden(form.addLabel(std::move(name), std::move(d), &frame)));
}

Shape& Kit::shape(std::string name, const ShapeDesign& d) { return static_cast<Shape&>(hidden(form.addShape(std::move(name), d, &frame))); }

// `chains` starts null and is read at each call, so set it before adding controls meant to go
// under them.
Line& Kit::lineUnderChains(const LineDesign& d) { return static_cast<Line&>(hidden(form.addLine("mesure_trait", d, &frame, chains))); }

Shape& Kit::shapeUnderChains(std::string name, const ShapeDesign& d) {
    return static_cast<Shape&>(hidden(form.addShape(std::move(name), d, &frame, chains)));
}

}  // namespace ondes::instrument_kit
