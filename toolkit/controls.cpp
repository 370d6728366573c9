/*
 * Builds controls from their design values and carries out the property writes that need more than
 * a plain store. Such a write changes the stored value and then calls touch(), which passes the
 * control to its form, where the matching revision counter goes up. Nothing is drawn here. Scroll
 * bar writes also notify the form through scrolled(), and option buttons look through the form's
 * control list to keep their group exclusive.
 */
#include "controls.h"

#include <algorithm>

#include "form.h"

namespace ondes {

Control::Control(Form& form, Kind kind, Frame* container, std::string name)
    : form_(&form), kind_(kind), container_(container), name_(std::move(name)) {}

void Control::touch() { form_->touched(*this); }

void Control::setVisible(bool v) {
    // Counts real changes only, whereas touch() below runs on every write.
    if (v != visible_) ++form_->visibilityRevision_;
    visible_ = v;
    touch();
}

// The base is initialised first, so d.at is copied before d is moved into d_.
Frame::Frame(Form& form, Frame* container, std::string name, FrameDesign d)
    : BoxControl(form, Kind::Frame, container, std::move(name), d.at), d_(std::move(d)) {}

Shape::Shape(Form& form, Frame* container, std::string name, const ShapeDesign& d)
    : BoxControl(form, Kind::Shape, container, std::move(name), d.at),
      shape_(d.shape),
      backStyle_(d.backStyle),
      backColor_(d.backColor),
      borderColor_(d.borderColor),
      borderStyle_(d.borderStyle),
      borderWidth_(d.borderWidth),
      fillColor_(d.fillColor) {}

Line::Line(Form& form, Frame* container, std::string name, const LineDesign& d)
    : Control(form, Kind::Line, container, std::move(name)),
      x1_(d.x1), y1_(d.y1), x2_(d.x2), y2_(d.y2),
      borderColor_(d.borderColor),
      borderWidth_(d.borderWidth) {}

Label::Label(Form& form, Frame* container, std::string name, LabelDesign d)
    : BoxControl(form, Kind::Label, container, std::move(name), d.at), d_(std::move(d)) {}

void Label::setCaption(std::string v) {
    if (v == d_.caption) return;
    d_.caption = std::move(v);
    ++captionRevision_;
    touch();
}

CommandButton::CommandButton(Form& form, Frame* container, std::string name, ButtonDesign d,
                             std::function<void()> onClick)
    : BoxControl(form, Kind::CommandButton, container, std::move(name), d.at),
      d_(std::move(d)),
      onClick_(std::move(onClick)) {}

// value_ is set directly, not through setValue(), so building a selected option does not deselect
// others already in its group.
OptionButton::OptionButton(Form& form, Frame* container, std::string name, OptionDesign d,
                           std::function<void()> onClick)
    : BoxControl(form, Kind::OptionButton, container, std::move(name), d.at),
      d_(std::move(d)),
      value_(d_.value),
      onClick_(std::move(onClick)) {}

void OptionButton::setValue(bool v) {
    if (v) {
        // A group is the option buttons with the same container pointer; those placed on the form
        // itself share nullptr and form one group. The others are cleared without running their
        // onClick. One touch() at the end is enough, because all option buttons count on the same
        // widget revision.
        for (auto& c : form().controls()) {
            if (c.get() != this && c->kind() == Kind::OptionButton && c->container() == container()) {
                static_cast<OptionButton&>(*c).value_ = false;
            }
        }
    }
    value_ = v;
    touch();
}

HScrollBar::HScrollBar(Form& form, Frame* container, std::string name, ScrollDesign d)
    : BoxControl(form, Kind::HScrollBar, container, std::move(name), d.at), d_(d), value_(0) {
    // Clamps the design value too, and reaches the form's scrolled() before this scroll bar is in
    // controls().
    setValue(d.value);
}

void HScrollBar::setValue(int v) {
    // Clamped as an int before narrowing: with a range of 0 to 32767, writing 40000 stores 32767,
    // where narrowing first would wrap to a negative number. Needs min <= max, both within 16
    // bits.
    value_ = static_cast<std::int16_t>(std::clamp(v, d_.min, d_.max));
    touch();
    // Called even when the value is unchanged, and after the store, so the handler reads the new
    // value.
    form().scrolled(*this);
}

Timer::Timer(Form& form, std::string name, TimerDesign d, std::function<void()> onTimer)
    : Control(form, Kind::Timer, nullptr, std::move(name)),
      enabled_(d.enabled),
      interval_(d.interval),
      onTimer_(std::move(onTimer)) {}

void Timer::setEnabled(bool v) {
    if (v == enabled_) return;  // enabling an enabled timer does not restart its interval
    enabled_ = v;
    // Forgets the last firing, so a timer switched on again is due at once and does not count from
    // before it was stopped.
    lastFired_ = -1e300;
    touch();
}

}  // namespace ondes
