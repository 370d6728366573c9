/*
 * Draws a graduated ruler from one body, a pool of tick lines and a pool of number labels, all
 * created once. Dragging, turning and keepAbove() change only the stored position and direction;
 * place() then writes them to the controls. The first drag or turn sets moved_, after which
 * keepAbove() has no effect.
 */
#include "ruler.h"

#include <algorithm>
#include <string>

#include "medium/medium.h"

namespace ondes {

using namespace instrument_kit;

namespace {

constexpr float margin = 120;  // twips before the ruler's 0 and after its last mark
constexpr float breadth = 450;

}  // namespace

Ruler::Ruler(Kit& kit) : frame_(kit.frame) {
    y_ = kit.frame.height() - 1500;
    body_ = &kit.shape("mesure_regle", {.backStyle = 1, .backColor = rulerColour});
    // The pools are sized for the longer, horizontal ruler: 201 ticks and 21 numbers. Upright,
    // place() shows the first 111 and 12 and hides the rest.
    for (int k = 0; k <= static_cast<int>(lengthAcross) * 10; ++k) ticks_.push_back(&kit.line({}));
    for (int n = 0; n <= static_cast<int>(lengthAcross); ++n) {
        numbers_.push_back(&kit.label({.at = {0, 0, 300, 190}, .caption = std::to_string(n), .backColor = rulerColour, .font = smallFont}));
    }
}

bool Ruler::contains(float x, float y) const { return instrument_kit::contains(body_->rect(), x, y); }

void Ruler::grab(float x, float y) {
    grabX_ = x - x_;
    grabY_ = y - y_;
}

void Ruler::keepAbove(float top) {
    if (!moved_) y_ = top - 60 - breadth;
}

void Ruler::dragTo(float x, float y) {
    moved_ = true;
    // Some of the ruler stays within the frame, to be taken again.
    x_ = std::clamp(x - grabX_, -body_->width() + 600, frame_.width() - 600);
    y_ = std::clamp(y - grabY_, -body_->height() + 600, frame_.height() - 600);
}

void Ruler::turnAbout(float x, float y) {
    moved_ = true;
    // The distance from the ruler's starting edge to the click is carried over to the new
    // direction. A click 1000 twips along a horizontal ruler gives y_ = y - 1000 and x_ = x - 225,
    // before the limits apply.
    const float along = upright_ ? y - y_ : x - x_;
    upright_ = !upright_;
    x_ = upright_ ? x - breadth / 2 : x - along;
    y_ = upright_ ? y - along : y - breadth / 2;
    x_ = std::clamp(x_, -1000.0f, frame_.width() - 600);
    y_ = std::clamp(y_, -1000.0f, frame_.height() - 600);
}

void Ruler::place(bool shown) {
    const double length = upright_ ? lengthUp : lengthAcross;
    // Across, 20 cm plus both margins comes to about 11579 twips.
    const float along = static_cast<float>(length * twipsPerCm + 2 * margin);
    setShownIf(*body_, shown);
    if (shown) {
        body_->setLeft(x_);
        body_->setTop(y_);
        body_->setWidth(upright_ ? breadth : along);
        body_->setHeight(upright_ ? along : breadth);
    }
    for (std::size_t k = 0; k < ticks_.size(); ++k) {
        Line& t = *ticks_[k];
        // The small slack keeps the last mark if rounding leaves the length a hair short.
        const bool on = shown && static_cast<double>(k) <= length * 10 + 1e-9;
        setShownIf(t, on);
        if (!on) continue;
        // Millimetres; half centimetres longer; centimetres longest.
        const float reach = k % 10 == 0 ? 220 : k % 5 == 0 ? 150 : 90;
        const float at = static_cast<float>(margin + static_cast<double>(k) * twipsPerCm / 10);
        if (upright_) {
            t.setX1(x_), t.setX2(x_ + reach);
            t.setY1(y_ + at), t.setY2(y_ + at);
        } else {
            t.setX1(x_ + at), t.setX2(x_ + at);
            t.setY1(y_), t.setY2(y_ + reach);
        }
    }
    // The numbers are printed on the ruler: nothing of their boxes beyond its edges.
    const Rect onRuler = meeting(body_->rect(), innerOf(frame_));
    for (std::size_t n = 0; n < numbers_.size(); ++n) {
        Label& l = *numbers_[n];
        const bool on = shown && static_cast<double>(n) <= length + 1e-9 && onRuler.width > 0 && onRuler.height > 0;
        setShownIf(l, on);
        if (!on) continue;
        if (l.clip() != onRuler) l.setClip(onRuler);
        const float at = static_cast<float>(margin + static_cast<double>(n) * twipsPerCm);
        const float half = n < 10 ? 35 : 70;  // half the number's width
        if (upright_) {
            // 95 is half the label's height of 190, which centres the number on its tick; 240
            // clears the longest tick, 220.
            l.setLeft(x_ + 240), l.setTop(y_ + at - 95);
        } else {
            l.setLeft(x_ + at - half), l.setTop(y_ + 235);
        }
    }
}

}  // namespace ondes
