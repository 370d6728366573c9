/** \file controls.h
 *  \brief The control model: every picture comes from properties of controls held at design
 *  positions in twips. Screens only read and write these properties; a backend draws them.
 *
 *  Positions and sizes are single precision and read back exactly as written. Writing a
 *  property never paints: it only bumps the owning form's revision counters, which the
 *  backend compares after each event.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ondes {

/// 0x00BBGGRR: red in the low byte, as the form designs write colours.
using Colour = std::uint32_t;

namespace colours {
inline constexpr Colour black = 0x00000000;
inline constexpr Colour red = 0x000000FF;
inline constexpr Colour mediumGreen = 0x0000C000;
inline constexpr Colour green = 0x0000FF00;
inline constexpr Colour yellow = 0x0000FFFF;
inline constexpr Colour magenta = 0x00FF00FF;
inline constexpr Colour pink = 0x00FF80FF;
inline constexpr Colour lightPink = 0x00FFC0FF;
inline constexpr Colour blue = 0x00FF0000;
inline constexpr Colour darkPurple = 0x00800080;
inline constexpr Colour grey = 0x00808080;
inline constexpr Colour darkGreen = 0x00008000;
inline constexpr Colour darkYellow = 0x0000C0C0;
inline constexpr Colour purple = 0x00C000C0;
inline constexpr Colour lightGrey = 0x00E0E0E0;
inline constexpr Colour lightOrange = 0x00C0E0FF;
inline constexpr Colour lightCyan = 0x00FFFFC0;
inline constexpr Colour white = 0x00FFFFFF;
/// System colours of a classic desktop, used where a design leaves a colour unset.
inline constexpr Colour windowText = black;
inline constexpr Colour buttonFace = 0x00C0C0C0;
}  // namespace colours

struct Font {
    std::string name = "MS Sans Serif";
    float size = 8.25f;  ///< points; a point is 20 twips
    bool bold = false;
    bool symbol = false;  ///< symbol character set: the caption "l" reads as lambda
    bool operator==(const Font&) const = default;
};

/// A rectangle in twips: left, top, width, height.
struct Rect {
    float left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

enum class Kind { Frame, Shape, Line, Label, CommandButton, OptionButton, HScrollBar, Timer };

class Form;
class Frame;

/// What every control has: a name, the container it sits in, and whether it shows. Its
/// element number, for a control array, is where the array holds it.
class Control {
public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    Kind kind() const { return kind_; }
    const std::string& name() const { return name_; }
    Frame* container() const { return container_; }  ///< nullptr: placed on the form itself
    Form& form() const { return *form_; }
    /// Shapes, lines and labels have no window: their container paints them.
    bool windowless() const { return kind_ == Kind::Shape || kind_ == Kind::Line || kind_ == Kind::Label; }

    bool visible() const { return visible_; }
    void setVisible(bool v);
    /// Where in its container a windowless control may draw, in twips; empty: wherever it reaches.
    const Rect& clip() const { return clip_; }
    void setClip(const Rect& r) { clip_ = r; touch(); }

protected:
    Control(Form& form, Kind kind, Frame* container, std::string name);
    void touch();

private:
    Form* form_;
    Kind kind_;
    Frame* container_;
    std::string name_;
    bool visible_ = true;
    Rect clip_{};
};

/// A control with a bounding rectangle. Setters take any number and keep it in single
/// precision, the rounding every property write makes.
class BoxControl : public Control {
public:
    float left() const { return rect_.left; }
    float top() const { return rect_.top; }
    float width() const { return rect_.width; }
    float height() const { return rect_.height; }
    const Rect& rect() const { return rect_; }
    void setLeft(double v) { rect_.left = static_cast<float>(v); touch(); }
    void setTop(double v) { rect_.top = static_cast<float>(v); touch(); }
    void setWidth(double v) { rect_.width = static_cast<float>(v); touch(); }
    void setHeight(double v) { rect_.height = static_cast<float>(v); touch(); }

protected:
    BoxControl(Form& form, Kind kind, Frame* container, std::string name, Rect r)
        : Control(form, kind, container, std::move(name)), rect_(r) {}

private:
    Rect rect_;
};

// ---- Design values: what a form's layout sets, with the toolkit's defaults. ----

struct FrameDesign {
    Rect at{};
    std::string caption{};
    Colour backColor = colours::buttonFace;
    Colour foreColor = colours::windowText;
    Font font{};
};

struct ShapeDesign {
    Rect at{0, 0, 135, 135};
    int shape = 0;  ///< 0 rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square
    int backStyle = 0;  ///< 0 transparent, 1 opaque
    Colour backColor = colours::white;
    Colour borderColor = colours::windowText;
    int borderStyle = 1;  ///< 1 solid, centred on the outline; 6 solid inside the box
    int borderWidth = 1;  ///< pixels
    Colour fillColor = colours::black;  ///< no fill pattern is used: no visible effect
};

struct LineDesign {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Colour borderColor = colours::windowText;
    int borderWidth = 1;  ///< pixels
};

struct LabelDesign {
    Rect at{};
    std::string caption{};
    Colour backColor = colours::buttonFace;
    Colour foreColor = colours::windowText;
    Font font{};
    int backStyle = 1;  ///< 1 opaque, its box filled with BackColor; 0 transparent: only its text
};

/// Every button of the program has the graphical style: its face shows its BackColor.
struct ButtonDesign {
    Rect at{};
    std::string caption{};
    Colour backColor = colours::buttonFace;
    Font font{};
    int tabIndex = -1;  ///< -1: in creation order
};

struct OptionDesign {
    Rect at{};
    std::string caption{};
    Colour backColor = colours::buttonFace;
    Colour foreColor = colours::windowText;
    Font font{};
    bool value = false;
    int tabIndex = -1;
};

struct ScrollDesign {
    Rect at{};
    int max = 32767;
    int largeChange = 1;
    int value = 0;
    int min = 0;
    int smallChange = 1;
    int tabIndex = -1;
};

struct TimerDesign {
    bool enabled = true;
    int interval = 0;  ///< milliseconds; 0 never fires
};

// ---- The kinds of control. ----

/// A rectangular container; what it holds is placed relative to its outer edge and clipped to it.
class Frame : public BoxControl {
public:
    Frame(Form& form, Frame* container, std::string name, FrameDesign d);
    const FrameDesign& design() const { return d_; }
    const std::string& caption() const { return d_.caption; }
    Colour backColor() const { return d_.backColor; }
    /// Bumped whenever a windowless control inside this frame changes.
    std::uint64_t paintRevision() const { return paintRevision_; }

private:
    friend class Form;
    FrameDesign d_;
    std::uint64_t paintRevision_ = 0;
};

/// A marker: a rectangle, square, oval, circle or rounded box.
class Shape : public BoxControl {
public:
    Shape(Form& form, Frame* container, std::string name, const ShapeDesign& d);
    int shape() const { return shape_; }
    int backStyle() const { return backStyle_; }
    Colour backColor() const { return backColor_; }
    Colour borderColor() const { return borderColor_; }
    int borderStyle() const { return borderStyle_; }
    int borderWidth() const { return borderWidth_; }
    Colour fillColor() const { return fillColor_; }
    void setShape(int v) { shape_ = v; touch(); }
    void setBackStyle(int v) { backStyle_ = v; touch(); }
    void setBackColor(Colour v) { backColor_ = v; touch(); }
    void setBorderColor(Colour v) { borderColor_ = v; touch(); }
    void setBorderWidth(int v) { borderWidth_ = v; touch(); }

private:
    int shape_, backStyle_;
    Colour backColor_, borderColor_;
    int borderStyle_, borderWidth_;
    Colour fillColor_;
};

/// A straight segment from (X1, Y1) to (X2, Y2).
class Line : public Control {
public:
    Line(Form& form, Frame* container, std::string name, const LineDesign& d);
    float x1() const { return x1_; }
    float y1() const { return y1_; }
    float x2() const { return x2_; }
    float y2() const { return y2_; }
    Colour borderColor() const { return borderColor_; }
    int borderWidth() const { return borderWidth_; }
    void setX1(double v) { x1_ = static_cast<float>(v); touch(); }
    void setY1(double v) { y1_ = static_cast<float>(v); touch(); }
    void setX2(double v) { x2_ = static_cast<float>(v); touch(); }
    void setY2(double v) { y2_ = static_cast<float>(v); touch(); }
    void setBorderColor(Colour v) { borderColor_ = v; touch(); }
    void setBorderWidth(int v) { borderWidth_ = v; touch(); }

private:
    float x1_, y1_, x2_, y2_;
    Colour borderColor_;
    int borderWidth_;
};

class Label : public BoxControl {
public:
    Label(Form& form, Frame* container, std::string name, LabelDesign d);
    const LabelDesign& design() const { return d_; }
    const std::string& caption() const { return d_.caption; }
    void setCaption(std::string v);
    /// Bumped by every change of caption, so that a painter need not compare texts.
    std::uint32_t captionRevision() const { return captionRevision_; }

private:
    LabelDesign d_;
    std::uint32_t captionRevision_ = 0;
};

class CommandButton : public BoxControl {
public:
    CommandButton(Form& form, Frame* container, std::string name, ButtonDesign d,
                  std::function<void()> onClick);
    const ButtonDesign& design() const { return d_; }
    const std::function<void()>& onClick() const { return onClick_; }

private:
    ButtonDesign d_;
    std::function<void()> onClick_;
};

/// One choice of the group formed by the option buttons of its container.
class OptionButton : public BoxControl {
public:
    OptionButton(Form& form, Frame* container, std::string name, OptionDesign d,
                 std::function<void()> onClick);
    const OptionDesign& design() const { return d_; }
    bool value() const { return value_; }
    /// Selecting one deselects the others of its group; deselecting touches nobody else.
    void setValue(bool v);
    const std::function<void()>& onClick() const { return onClick_; }

private:
    OptionDesign d_;
    bool value_;
    std::function<void()> onClick_;
};

/// The speed setting. Value stays within [Min, Max], a 16-bit integer.
class HScrollBar : public BoxControl {
public:
    HScrollBar(Form& form, Frame* container, std::string name, ScrollDesign d);
    const ScrollDesign& design() const { return d_; }
    int min() const { return d_.min; }
    int max() const { return d_.max; }
    int smallChange() const { return d_.smallChange; }
    int largeChange() const { return d_.largeChange; }
    std::int16_t value() const { return value_; }
    void setValue(int v);

private:
    ScrollDesign d_;
    std::int16_t value_;
};

/// A periodic event source with no picture. It only fires while its form is loaded.
class Timer : public Control {
public:
    Timer(Form& form, std::string name, TimerDesign d, std::function<void()> onTimer);
    bool enabled() const { return enabled_; }
    int interval() const { return interval_; }
    void setEnabled(bool v);
    const std::function<void()>& onTimer() const { return onTimer_; }

private:
    friend class Toolkit;
    bool enabled_;
    int interval_;
    std::function<void()> onTimer_;
    double lastFired_ = -1e300;  ///< ms on the toolkit's clock; far past: the first tick is due
};

/// Element i of a control array, indexed from 0 as the designs number them. An array may
/// have gaps (only the elements its design has) and span several containers.
template <class C>
class ControlArray {
public:
    C& operator()(int i) const {
        C* c = items_.at(static_cast<std::size_t>(i));
        if (!c) throw std::out_of_range("no such element in control array");
        return *c;
    }
    int size() const { return static_cast<int>(items_.size()); }  ///< highest element + 1
    void add(int i, C& c) {
        if (static_cast<std::size_t>(i) >= items_.size()) items_.resize(static_cast<std::size_t>(i) + 1, nullptr);
        items_[static_cast<std::size_t>(i)] = &c;
    }

private:
    std::vector<C*> items_;
};

}  // namespace ondes
