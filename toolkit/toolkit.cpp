#include "toolkit.h"

#include <algorithm>

namespace ondes {

Toolkit::Toolkit(std::vector<FormEntry> registry, Presenter& presenter)
    : registry_(std::move(registry)), presenter_(presenter) {}

Toolkit::~Toolkit() {
    // Forms still loaded when the program is torn down go without handlers.
    while (!loaded_.empty()) unload(*loaded_.back());
}

Form* Toolkit::find(std::string_view name) const {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](Form* f) { return f->name() == name; });
    return it == loaded_.end() ? nullptr : *it;
}

Form* Toolkit::load(std::string_view name) {
    if (Form* f = find(name)) return f;
    auto entry = std::find_if(registry_.begin(), registry_.end(), [&](const FormEntry& e) { return e.name == name; });
    if (entry == registry_.end()) return nullptr;
    owned_.push_back(entry->make(*this));
    Form& form = *owned_.back();
    form.loaded_ = true;
    form.serial_ = ++loads_;
    loaded_.push_back(&form);
    form.completeLayout();
    presenter_.loaded(form);
    ++depth_;  // Form_Load is a handler: the program cannot end while it runs
    form.Form_Load();
    --depth_;
    return form.loaded() ? &form : nullptr;
}

void Toolkit::show(Form* form) {
    if (!form || !form->loaded()) return;
    form->shown_ = true;
    ++form->widgetRevision_;
    presenter_.shown(*form);
}

void Toolkit::unload(Form& form) {
    auto it = std::find(loaded_.begin(), loaded_.end(), &form);
    if (it == loaded_.end()) return;
    loaded_.erase(it);
    for (Timer* t : form.timers_) t->enabled_ = false;
    form.loaded_ = false;
    form.shown_ = false;
    presenter_.unloading(form);
    auto owner = std::find_if(owned_.begin(), owned_.end(), [&](auto& p) { return p.get() == &form; });
    unloaded_.push_back(std::move(*owner));
    owned_.erase(owner);
    if (depth_ == 0) unloaded_.clear();
}

bool Toolkit::anyTimerEnabled() const {
    for (Form* f : loaded_) {
        for (Timer* t : f->timers()) {
            if (t->enabled()) return true;
        }
    }
    return false;
}

template <class F>
void Toolkit::dispatch(F&& handler) {
    if (depth_ > 0) {  // one event at a time: never nest a second event in a handler
        ++refused_;
        return;
    }
    ++depth_;
    handler();
    --depth_;
    unloaded_.clear();
    presenter_.settled();
}

void Toolkit::start(std::string_view name) {
    dispatch([&] { show(load(name)); });
}

void Toolkit::click(Control& control) {
    if (!control.form().loaded()) return;
    if (control.kind() == Kind::CommandButton) {
        auto& b = static_cast<CommandButton&>(control);
        dispatch([&] {
            if (b.onClick()) b.onClick()();
        });
    } else if (control.kind() == Kind::OptionButton) {
        auto& o = static_cast<OptionButton&>(control);
        dispatch([&] {
            o.setValue(true);
            if (o.onClick()) o.onClick()();
        });
    }
}

void Toolkit::scroll(HScrollBar& bar, int value) {
    if (!bar.form().loaded()) return;
    dispatch([&] { bar.setValue(value); });
}

Form* Toolkit::loadedForm(std::uint64_t serial) const {
    const auto f = std::find_if(loaded_.begin(), loaded_.end(), [&](const Form* f) { return f->serial_ == serial; });
    return f == loaded_.end() ? nullptr : *f;
}

void Toolkit::tick(double now_ms) {
    // Collect first: a handler may unload forms or enable other timers. A form that goes
    // during this tick takes its timers with it, so each is checked again before it fires.
    std::vector<std::pair<std::uint64_t, Timer*>>& due = due_;  // kept, so a tick allocates nothing
    due.clear();
    for (Form* f : loaded_) {
        for (Timer* t : f->timers()) {
            if (t->enabled() && t->interval() > 0 && now_ms - t->lastFired_ >= t->interval()) due.emplace_back(f->serial_, t);
        }
    }
    for (const auto& entry : due) {
        // Plain locals, not a structured binding: every compiler the program is built with
        // captures these in the lambdas below.
        const std::uint64_t serial = entry.first;
        Timer* const t = entry.second;
        if (!loadedForm(serial) || !t->enabled()) continue;
        t->lastFired_ = now_ms;
        dispatch([&] {
            if (t->onTimer()) t->onTimer()();
        });
    }
}

void Toolkit::close(Form& form) {
    if (!form.loaded()) return;
    dispatch([&] { unload(form); });
}

bool Toolkit::key(Form& form, Key k, bool repeat) {
    if (!form.loaded()) return false;
    if (repeat) return held_.form == form.serial_ && held_.key == k && held_.used;
    bool used = false;
    dispatch([&] { used = form.keyDown(k); });
    held_ = {form.serial_, k, used};
    return used;
}

void Toolkit::act(Form& form, const std::function<void()>& action) {
    if (!form.loaded()) return;
    dispatch([&] { action(); });
}

void Toolkit::pointer(const Frame& frame, PointerAction action, float x, float y) {
    Form& form = frame.form();
    if (!form.loaded()) return;
    dispatch([&] { form.pointer(frame, action, x, y); });
}

int Toolkit::setting(std::string_view name, int otherwise) const {
    auto it = settings_.find(name);
    return it == settings_.end() ? otherwise : it->second;
}

void Toolkit::setSetting(std::string_view name, int value) { settings_[std::string(name)] = value; }

}  // namespace ondes
