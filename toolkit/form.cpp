/*
 * Owns a form's controls and sorts their changes into revision counters. The layout helpers all go
 * through insert(), which builds the control with this form as its owner and places it in
 * controls_, whose order is the drawing order. Later property writes come back through touched(),
 * which picks the counter from the control's kind and container, so a backend can tell which part
 * needs another look.
 */
#include "form.h"

#include <algorithm>

#include "toolkit.h"

namespace ondes {

// design_ is initialised before rect_, so the live rectangle starts from the stored design; later
// moves change rect_ and leave design_ alone.
Form::Form(Toolkit& toolkit, std::string name, FormDesign design)
    : toolkit_(&toolkit), name_(std::move(name)), design_(std::move(design)), rect_(design_.at) {}

Form::~Form() = default;

Control* Form::findControl(std::string_view name) const {
    for (auto& c : controls_) {
        if (c->name() == name) return c.get();
    }
    return nullptr;
}

void Form::touched(const Control& c) {
    if (c.kind() == Kind::Timer) return;  // no picture
    // Controls with a window of their own count on the form, whichever frame holds them.
    if (!c.windowless()) {
        ++widgetRevision_;
        return;
    }
    // Labels count twice: a new caption on a label in a frame bumps labelRevision_ and that
    // frame's paintRevision_, but not the form's own paintRevision_.
    if (c.kind() == Kind::Label) ++labelRevision_;
    if (Frame* f = c.container()) {
        // Only the direct container is bumped, not the frames around it.
        ++f->paintRevision_;
    } else {
        ++paintRevision_;
    }
}

// Defined here and not in the header, so insert() and add() can only be instantiated from this
// source file.
template <class C, class... A>
C& Form::insert(const Control* before, A&&... args) {
    // No search for the end: a design adds its controls one after the other.
    auto at = before ? std::find_if(controls_.begin(), controls_.end(), [&](auto& c) { return c.get() == before; }) : controls_.end();
    // The position is already fixed, so nothing run by the constructor, scrolled() included, may
    // add a control to this form. A `before` that is not among the controls gives the end, as
    // nullptr does.
    auto owned = std::make_unique<C>(*this, std::forward<A>(args)...);
    C& c = *owned;
    // Growth moves the pointers but not the controls, so references handed out earlier stay valid.
    controls_.insert(at, std::move(owned));
    return c;
}

template <class C, class... A>
C& Form::add(A&&... args) {
    return insert<C>(nullptr, std::forward<A>(args)...);
}

Shape& Form::addShape(std::string name, const ShapeDesign& d, Frame* in, const Control* before) {
    return insert<Shape>(before, in, std::move(name), d);
}

Line& Form::addLine(std::string name, const LineDesign& d, Frame* in, const Control* before) {
    return insert<Line>(before, in, std::move(name), d);
}

Label& Form::addLabel(std::string name, LabelDesign d, Frame* in, const Control* before) {
    return insert<Label>(before, in, std::move(name), std::move(d));
}

Frame& Form::frame(std::string name, FrameDesign d, Frame* in) { return add<Frame>(in, std::move(name), std::move(d)); }

Shape& Form::shape(std::string name, const ShapeDesign& d, Frame* in) {
    return add<Shape>(in, std::move(name), d);
}

Line& Form::line(std::string name, const LineDesign& d, Frame* in) {
    return add<Line>(in, std::move(name), d);
}

Label& Form::label(std::string name, LabelDesign d, Frame* in) { return add<Label>(in, std::move(name), std::move(d)); }

CommandButton& Form::button(std::string name, ButtonDesign d, std::function<void()> onClick, Frame* in) {
    return add<CommandButton>(in, std::move(name), std::move(d), std::move(onClick));
}

OptionButton& Form::option(std::string name, OptionDesign d, std::function<void()> onClick, Frame* in) {
    return add<OptionButton>(in, std::move(name), std::move(d), std::move(onClick));
}

HScrollBar& Form::scrollBar(std::string name, ScrollDesign d, Frame* in) {
    return add<HScrollBar>(in, std::move(name), d);
}

Timer& Form::timer(std::string name, TimerDesign d, std::function<void()> onTimer) {
    // No container is passed: a timer has none.
    Timer& t = add<Timer>(std::move(name), d, std::move(onTimer));
    // A second, non-owning entry, which spares each tick a walk over all controls; controls_ keeps
    // ownership.
    timers_.push_back(&t);
    return t;
}

}  // namespace ondes
