/*
 * Turns a form into what the page needs: a JSON description of its element-like controls, and a
 * flat list of integers for what can change in them afterwards. Both walk the form's controls in
 * order, skip the same kinds and number entries by position in the full list, so an index means
 * the same control in either. ElementState compares a cheap revision sum first, rebuilds the
 * integers when that sum moved, and raises its own revision when the rebuilt list differs from the
 * one it held.
 */
#include "scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "frontends/web/compositor/paint_list.h"
#include "render/pixel_rules.h"
#include "render/pixels.h"

namespace ondes::web {

namespace {

// Appends JSON text as it goes and does not check nesting, so callers must pair open and close.
// Its one state, fresh_, is true where no comma may come: at the start, after an opening bracket
// and after a key. A finished value must leave it false, as field and close do. Fields a and b
// written inside braces thus give {"a":1,"b":2}.
class Json {
public:
    std::string text;
    // Leaves fresh_ alone: the caller writes its own separators, and the close that follows resets
    // the flag.
    void raw(const std::string& s) { text += s; }
    void key(const char* k) {
        comma();
        string(k);
        text += ':';
        fresh_ = true;
    }
    void string(const std::string& s) {
        text += '"';
        for (unsigned char c : s) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += static_cast<char>(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                text += buf;
            } else {
                text += static_cast<char>(c);
            }
        }
        text += '"';
    }
    void field(const char* k, const std::string& v) {
        key(k);
        string(v);
        fresh_ = false;
    }
    // Without this overload a literal would pick the bool one, because pointer to bool is a
    // standard conversion and beats the one to std::string. Callers cast int to long long for a
    // similar reason: int converts equally well to bool, and the call would be ambiguous.
    void field(const char* k, const char* v) { field(k, std::string(v)); }
    void field(const char* k, long long v) {
        key(k);
        text += std::to_string(v);
        fresh_ = false;
    }
    void field(const char* k, bool v) {
        key(k);
        text += v ? "true" : "false";
        fresh_ = false;
    }
    void open(char bracket) {
        if (!fresh_) comma();
        text += bracket;
        fresh_ = true;
    }
    void close(char bracket) {
        text += bracket;
        fresh_ = false;
    }

private:
    void comma() {
        if (!fresh_) text += ',';
    }
    bool fresh_ = true;
};

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Frame: return "frame";
        case Kind::Shape: return "shape";
        case Kind::Line: return "line";
        case Kind::Label: return "label";
        case Kind::CommandButton: return "button";
        case Kind::OptionButton: return "option";
        case Kind::HScrollBar: return "scroll";
        case Kind::Timer: return "timer";
    }
    return "";
}

bool shownAsElement(Kind k) {
    return k == Kind::Frame || k == Kind::Label || k == Kind::CommandButton || k == Kind::OptionButton ||
           k == Kind::HScrollBar;
}

std::string css(Colour c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rgb(c)));
    return buf;
}

// The classic faces all map to Liberation Sans.
void font(Json& j, const Font& f) {
    j.key("font");
    j.open('{');
    j.field("px", static_cast<long long>(fontPixels(f)));
    j.field("bold", f.bold);
    j.close('}');
}

void box(Json& j, const BoxControl& c) {
    const PixelBox r = PixelScale{}.box(c.rect());
    j.key("box");
    j.open('[');
    j.raw(std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width()) + "," + std::to_string(r.height()));
    j.close(']');
}

}  // namespace

std::string describe(const Form& form, int id, Size display) {
    // Positions count the skipped kinds too, so they match the indices that state reports and
    // WebPresenter::container takes.
    std::unordered_map<const Control*, int> index;
    for (std::size_t i = 0; i < form.controls().size(); ++i) index[form.controls()[i].get()] = static_cast<int>(i);
    Json j;
    j.open('{');
    j.field("id", static_cast<long long>(id));
    j.field("name", form.name());
    j.field("caption", form.caption());
    j.field("back", css(form.backColor()));
    // A maximized form covers the display, as its window would.
    const bool maximized = form.windowState() == WindowState::Maximized;
    const PixelBox outer = PixelScale{}.box({0, 0, maximized ? display.width : form.width(), maximized ? display.height : form.height()});
    j.field("w", static_cast<long long>(outer.width()));
    j.field("h", static_cast<long long>(outer.height()));
    j.key("controls");
    j.open('[');
    for (std::size_t i = 0; i < form.controls().size(); ++i) {
        const Control& c = *form.controls()[i];
        // This also guards the cast to BoxControl below, which is made for the kinds let through
        // here.
        if (!shownAsElement(c.kind())) continue;
        j.open('{');
        j.field("i", static_cast<long long>(i));
        j.field("kind", kindName(c.kind()));
        j.field("name", c.name());
        j.field("in", static_cast<long long>(c.container() ? index[c.container()] : -1));
        box(j, static_cast<const BoxControl&>(c));
        switch (c.kind()) {
            case Kind::Frame: {
                const auto& d = static_cast<const Frame&>(c).design();
                j.field("caption", captionText(d.caption, d.font));
                j.field("back", css(d.backColor));
                j.field("fore", css(d.foreColor));
                font(j, d.font);
                // Looks at direct children alone: a shape in a nested frame counts for that inner
                // frame, not for this one.
                const auto holds = [&](Kind k) {
                    return std::any_of(form.controls().begin(), form.controls().end(),
                                       [&](const auto& o) { return o->container() == &c && o->kind() == k; });
                };
                j.field("markers", holds(Kind::Shape));
                break;
            }
            case Kind::Label: {
                const auto& d = static_cast<const Label&>(c).design();
                // Taken from the label rather than its design, as the text can change later; state
                // signals that through the caption revision.
                j.field("caption", captionText(static_cast<const Label&>(c).caption(), d.font));
                j.field("back", d.backStyle ? css(d.backColor) : std::string("transparent"));
                j.field("fore", css(d.foreColor));
                font(j, d.font);
                break;
            }
            case Kind::CommandButton: {
                const auto& d = static_cast<const CommandButton&>(c).design();
                j.field("caption", captionText(d.caption, d.font));
                j.field("back", css(d.backColor));
                font(j, d.font);
                j.field("tab", static_cast<long long>(d.tabIndex));
                break;
            }
            case Kind::OptionButton: {
                const auto& d = static_cast<const OptionButton&>(c).design();
                j.field("caption", captionText(d.caption, d.font));
                j.field("back", css(d.backColor));
                j.field("fore", css(d.foreColor));
                font(j, d.font);
                j.field("tab", static_cast<long long>(d.tabIndex));
                break;
            }
            case Kind::HScrollBar: {
                const auto& s = static_cast<const HScrollBar&>(c);
                j.field("min", static_cast<long long>(s.min()));
                j.field("max", static_cast<long long>(s.max()));
                j.field("small", static_cast<long long>(s.smallChange()));
                j.field("large", static_cast<long long>(s.largeChange()));
                j.field("tab", static_cast<long long>(s.design().tabIndex));
                break;
            }
            default: break;
        }
        j.close('}');
    }
    j.close(']');
    j.close('}');
    return j.text;
}

// Appends without clearing, so a caller wanting one form's state empties the vector first, as
// ElementState::revision does. A hidden control keeps its eleven integers, with visible at 0, so
// hiding it does not shift the records behind it.
void state(const Form& form, std::vector<std::int32_t>& out) {
    for (std::size_t i = 0; i < form.controls().size(); ++i) {
        const Control& c = *form.controls()[i];
        if (!shownAsElement(c.kind())) continue;
        const PixelBox r = PixelScale{}.box(static_cast<const BoxControl&>(c).rect());
        std::int32_t value = 0;
        if (c.kind() == Kind::OptionButton) value = static_cast<const OptionButton&>(c).value() ? 1 : 0;
        if (c.kind() == Kind::HScrollBar) value = static_cast<const HScrollBar&>(c).value();
        if (c.kind() == Kind::Label) value = static_cast<std::int32_t>(static_cast<const Label&>(c).captionRevision());
        const Rect& limit = c.clip();
        // A limit lacking a positive width or height is sent as a default box, which the page
        // reads as no limit.
        const PixelBox clip = limit.width > 0 && limit.height > 0 ? PixelScale{}.box(limit) : PixelBox{};
        out.insert(out.end(), {static_cast<std::int32_t>(i), r.left, r.top, r.width(), r.height(), c.visible() ? 1 : 0, value, clip.left,
                               clip.top, clip.width(), clip.height()});
    }
}

// The sum moves when either counter grows. It is a hint rather than proof of a change;
// ElementState::revision settles that by comparing the values.
std::uint64_t stateRevision(const Form& form) {
    // Labels are windowless, so their writes are counted apart: a frame's paint revision
    // moves with every marker, and would have the state looked at afresh at every step.
    return form.widgetRevision() + form.labelRevision();
}

// The first call takes the state whatever the counters say and returns 1, even for an empty list.
// If the counters then move but the integers come out equal, the answer stays 1; a scroll bar
// going from 3 to 4 makes it 2.
std::uint64_t ElementState::revision(const Form& form) {
    const std::uint64_t seen = stateRevision(form);
    if (taken_ && seen == seen_) return revision_;
    seen_ = seen;
    fresh_.clear();
    state(form, fresh_);
    if (!taken_ || fresh_ != values_) {
        std::swap(values_, fresh_);
        ++revision_;
    }
    taken_ = true;
    return revision_;
}

}  // namespace ondes::web
