/** \file form.h
 *  \brief A form: a top-level window holding controls at design positions. A form's layout is
 *  built in its constructor (the design values); Form_Load runs when the toolkit loads it.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "controls.h"

namespace ondes {

class Toolkit;

enum class WindowState { Normal, Maximized };

/// The keys a form is told of when the focused control leaves them alone.
enum class Key { M, F1, PageDown, PageUp, B, Period, Escape, ShiftPageDown };
/// What the pointer (mouse or finger) did over a frame.
enum class PointerAction { Press, Move, Release };

struct FormDesign {
    std::string caption{};
    Colour backColor = colours::buttonFace;
    Colour foreColor = colours::windowText;
    Rect at{60, 450, 4680, 3090};  ///< outer size, border and title bar included
    WindowState windowState = WindowState::Normal;
};

class Form {
public:
    Form(Toolkit& toolkit, std::string name, FormDesign design);
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    virtual ~Form();

    const std::string& name() const { return name_; }
    const FormDesign& design() const { return design_; }
    const std::string& caption() const { return design_.caption; }
    Colour backColor() const { return design_.backColor; }
    WindowState windowState() const { return design_.windowState; }

    float left() const { return rect_.left; }
    float top() const { return rect_.top; }
    float width() const { return rect_.width; }
    float height() const { return rect_.height; }
    void setLeft(double v) { rect_.left = static_cast<float>(v); ++geometryRevision_; }
    void setTop(double v) { rect_.top = static_cast<float>(v); ++geometryRevision_; }
    void setWidth(double v) { rect_.width = static_cast<float>(v); ++geometryRevision_; }
    void setHeight(double v) { rect_.height = static_cast<float>(v); ++geometryRevision_; }
    /// The user moved or resized the window: Left, Top, Width and Height read what the window
    /// is now, and nothing is applied back to it.
    void placedByUser(const Rect& outer) { rect_ = outer; }

    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }
    /// The number of the load that made it: a form is told from a later one at the same address.
    std::uint64_t serial() const { return serial_; }

    /// Every control, in design order (later ones are drawn over earlier siblings).
    const std::vector<std::unique_ptr<Control>>& controls() const { return controls_; }
    /// The control of that name (the first element, for an array); nullptr for none.
    Control* findControl(std::string_view name) const;
    /// The form's timers, which each tick looks at.
    const std::vector<Timer*>& timers() const { return timers_; }

    /// Bumped by a write of the form's Left, Top, Width or Height: only then is its window
    /// placed; between two such writes the window is the user's to move.
    std::uint64_t geometryRevision() const { return geometryRevision_; }
    /// Bumped by a write on a control that has a window of its own (frame, button, option,
    /// scroll bar), and when the form is shown.
    std::uint64_t widgetRevision() const { return widgetRevision_; }
    /// Bumped when a windowless control placed on the form itself changes.
    std::uint64_t paintRevision() const { return paintRevision_; }
    /// Bumped when a label changes, wherever it is: a front end that shows labels as
    /// elements of their own learns of them without looking at every moving shape.
    std::uint64_t labelRevision() const { return labelRevision_; }
    /// Bumped when a control is shown or hidden: a front end that keeps the list of what is
    /// shown learns of it without looking at every hidden control at every step.
    std::uint64_t visibilityRevision() const { return visibilityRevision_; }

    Toolkit& toolkit() const { return *toolkit_; }

    /// Runs once when the toolkit loads the form, after every control exists.
    virtual void Form_Load() {}
    /// Runs when the design's controls exist, before the form is presented and before
    /// Form_Load: where a layer drawn over the design adds its own controls.
    virtual void completeLayout() {}
    /// A key press the focused control did not use. True when the form used it.
    virtual bool keyDown(Key) { return false; }
    /// The pointer pressed, moved or released over one of the form's frames, at (x, y) twips
    /// from the frame's top left corner.
    virtual void pointer(const Frame&, PointerAction, float /*x*/, float /*y*/) {}
    /// A scroll bar's value was written, by the user or the program: for a form that shows
    /// what follows from it at once rather than at its next step.
    virtual void scrolled(const HScrollBar&) {}

    // Controls added over the design, from completeLayout. The design's own controls keep
    // their order; an added control goes last, or just before `before` in drawing order.
    Shape& addShape(std::string name, const ShapeDesign& d, Frame* in, const Control* before = nullptr);
    Line& addLine(std::string name, const LineDesign& d, Frame* in, const Control* before = nullptr);
    Label& addLabel(std::string name, LabelDesign d, Frame* in, const Control* before = nullptr);

protected:
    Frame& frame(std::string name, FrameDesign d, Frame* in = nullptr);
    Shape& shape(std::string name, const ShapeDesign& d, Frame* in = nullptr);
    Line& line(std::string name, const LineDesign& d, Frame* in = nullptr);
    Label& label(std::string name, LabelDesign d, Frame* in = nullptr);
    CommandButton& button(std::string name, ButtonDesign d, std::function<void()> onClick, Frame* in = nullptr);
    OptionButton& option(std::string name, OptionDesign d, std::function<void()> onClick, Frame* in = nullptr);
    HScrollBar& scrollBar(std::string name, ScrollDesign d, Frame* in = nullptr);
    Timer& timer(std::string name, TimerDesign d, std::function<void()> onTimer);

private:
    friend class Control;
    friend class Toolkit;
    /// A new control, last in drawing order.
    template <class C, class... A>
    C& add(A&&... args);
    /// A new control just before `before` in drawing order; last without one.
    template <class C, class... A>
    C& insert(const Control* before, A&&... args);
    void touched(const Control& c);

    Toolkit* toolkit_;
    std::string name_;
    FormDesign design_;
    Rect rect_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<Timer*> timers_;
    std::uint64_t geometryRevision_ = 0;
    std::uint64_t widgetRevision_ = 0;
    std::uint64_t paintRevision_ = 0;
    std::uint64_t labelRevision_ = 0;
    std::uint64_t visibilityRevision_ = 0;
    bool loaded_ = false;
    std::uint64_t serial_ = 0;
    bool shown_ = false;
};

}  // namespace ondes
