#include "web_presenter.h"

#include <algorithm>

namespace ondes::web {

namespace {
// Numbers are never given twice, even to the forms of a program started afresh: the page
// tells a new form from the one it showed by its number.
int lastId = 0;
}  // namespace

void WebPresenter::loaded(Form& form) { loaded_.push_back({++lastId, &form}); }

void WebPresenter::shown(Form& form) {
    const int id = idOf(form);
    if (id == 0) return;
    // Taking the number out first keeps it on the stack once: showing 1, 2, 1 leaves 2, 1.
    std::erase(stack_, id);
    stack_.push_back(id);
}

void WebPresenter::unloading(Form& form) {
    const int id = idOf(form);
    std::erase(stack_, id);
    std::erase_if(loaded_, [&](const Entry& e) { return e.id == id; });
}

int WebPresenter::front() const { return stack_.empty() ? 0 : stack_.back(); }

Form* WebPresenter::form(int id) const {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Entry& e) { return e.id == id; });
    return it == loaded_.end() ? nullptr : it->form;
}

int WebPresenter::idOf(const Form& form) const {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Entry& e) { return e.form == &form; });
    return it == loaded_.end() ? 0 : it->id;
}

}  // namespace ondes::web
