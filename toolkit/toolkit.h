/** \file toolkit.h
 *  \brief Load, show and unload forms by name, and deliver the window system's events to
 *  their handlers one at a time. The program ends when no form is loaded and no handler runs.
 *
 *  The toolkit draws nothing: a Presenter (the Qt backend, or a headless one in tests) is told
 *  when forms come and go and when an event has been handled, and shows the result.
 */
#pragma once

#include <functional>
#include <map>
#include <string>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "form.h"

namespace ondes {

struct Size {
    float width = 0, height = 0;  ///< twips
};

/// Which edition shows the forms: what it offers of its own (keys, a long press), for the help
/// to list.
enum class Edition { Desktop, Page };

/// What shows the forms. Called back by the toolkit, always on the one event thread.
class Presenter {
public:
    virtual ~Presenter() = default;
    /// The display's size in twips.
    virtual Size display() const = 0;
    virtual Edition edition() const { return Edition::Desktop; }
    /// A form's controls exist; its Form_Load has not run yet.
    virtual void loaded(Form&) {}
    /// A loaded form is to be visible and in front.
    virtual void shown(Form&) {}
    /// A form is being unloaded; it and its controls go away when the current event ends.
    virtual void unloading(Form&) {}
    /// An event has been handled to its end: time to show what it changed.
    virtual void settled() {}
};

/// The forms a program has, by name. An explicit table, so that none is dropped by the linker.
struct FormEntry {
    std::string_view name;
    std::unique_ptr<Form> (*make)(Toolkit&);
};

class Toolkit {
public:
    Toolkit(std::vector<FormEntry> registry, Presenter& presenter);
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // ---- Operations for handlers ----
    /// Creates the form with its design values and runs its Form_Load before returning. Does
    /// nothing to a loaded form. nullptr for a name the registry does not have.
    Form* load(std::string_view name);
    /// Makes a loaded form visible and brings it to the front; nullptr is ignored.
    void show(Form* form);
    /// Destroys the form and its controls and stops its timers. A handler of the form may call
    /// this on its own form and runs on: the objects go only when the event ends.
    void unload(Form& form);
    Size display() const { return presenter_.display(); }
    Edition edition() const { return presenter_.edition(); }

    // ---- What is loaded ----
    const std::vector<Form*>& loaded() const { return loaded_; }
    /// The form of that load (Form::serial) while it stays loaded; nullptr once it has gone,
    /// though a later form may stand at its address.
    Form* loadedForm(std::uint64_t serial) const;
    Form* find(std::string_view name) const;
    /// No form is loaded and no handler is running.
    bool ended() const { return loaded_.empty() && depth_ == 0; }
    bool anyTimerEnabled() const;
    /// Events that arrived while a handler ran and were refused; the window system delivers
    /// one at a time, so this stays 0.
    int refusedEvents() const { return refused_; }

    // ---- Events from the window system; each runs to its end before the next ----
    /// Start-up: load and show the first form.
    void start(std::string_view name);
    /// A press of a command button, or the selection of an option button (which first
    /// becomes the selected one of its group).
    void click(Control& control);
    /// The user moved a scroll bar (by its arrows, its trough, its thumb or a key) to `value`: the
    /// bar keeps it, within its range, and its form is told (Form::scrolled), as one event.
    void scroll(HScrollBar& bar, int value);
    /// The timer clock reached now_ms: every enabled timer whose interval has passed fires once.
    void tick(double now_ms);
    /// The user closed a form's window through its frame: the form is unloaded, no handler runs.
    void close(Form& form);
    /// A key press that the focused control left alone. True when the form used it. A key held
    /// down acts once: its keyboard's repeats (`repeat`) reach no handler, and are the form's
    /// when the first press was, so that a front end gives them to nothing else either.
    bool key(Form& form, Key k, bool repeat = false);
    /// The pointer pressed, moved or released over a frame, at (x, y) twips in it.
    void pointer(const Frame& frame, PointerAction action, float x, float y);
    /// A command of the window system's own on a form (an entry of a frame's context menu),
    /// run as an event like a click.
    void act(Form& form, const std::function<void()>& action);

    // ---- What the user chose, kept until the program ends (no file) ----
    int setting(std::string_view name, int otherwise = 0) const;
    void setSetting(std::string_view name, int value);

private:
    template <class F>
    void dispatch(F&& handler);

    std::vector<FormEntry> registry_;
    Presenter& presenter_;
    std::vector<Form*> loaded_;                     // load order
    std::vector<std::unique_ptr<Form>> owned_;      // the loaded forms
    std::vector<std::unique_ptr<Form>> unloaded_;   // freed when the current event ends
    int depth_ = 0;
    int refused_ = 0;
    std::vector<std::pair<std::uint64_t, Timer*>> due_;  // the timers a tick fires
    std::uint64_t loads_ = 0;  // numbers each load, so a form is told from a later one at the same address
    std::map<std::string, int, std::less<>> settings_;  // the screens' choices, kept until the program ends
    struct Held {
        std::uint64_t form = 0;  // its load's number
        Key key{};
        bool used = false;
    } held_;  // the last key pressed, whose repeats follow it
};

}  // namespace ondes
