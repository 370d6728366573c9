/*
 * Keeps a numbered entry for each loaded form and a stack of the shown ones, whose last number is
 * the form in front. Numbers start at 1, so 0 can stand for no form in every lookup. A form must
 * be loaded before it is shown, and unloading drops its entry together with the containers and
 * element state hanging from it.
 */
#include "web_presenter.h"

#include <algorithm>

#include "frontends/web/compositor/paint_list.h"
#include "render/stacking.h"

namespace ondes::web {

namespace {
// Numbers are never given twice, even to the forms of a program started afresh: the page
// tells a new form from the one it showed by its number.
int lastId = 0;
}  // namespace

void WebPresenter::loaded(Form& form) { loaded_.push_back({++lastId, &form, {}, {}, {}}); }

void WebPresenter::shown(Form& form) {
    const int id = idOf(form);
    if (id == 0) return;
    // Removed before it is added, so a number stands in the stack once: with 1, 2, 3 shown,
    // showing 1 again gives 2, 3, 1.
    std::erase(stack_, id);
    stack_.push_back(id);
}

void WebPresenter::unloading(Form& form) {
    const int id = idOf(form);
    std::erase(stack_, id);
    std::erase_if(loaded_, [&](const Entry& e) { return e.id == id; });
}

int WebPresenter::front() const { return stack_.empty() ? 0 : stack_.back(); }

WebPresenter::Entry* WebPresenter::entry(int id) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Entry& e) { return e.id == id; });
    return it == loaded_.end() ? nullptr : &*it;
}

Form* WebPresenter::form(int id) const {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Entry& e) { return e.id == id; });
    return it == loaded_.end() ? nullptr : it->form;
}

int WebPresenter::idOf(const Form& form) const {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const Entry& e) { return e.form == &form; });
    return it == loaded_.end() ? 0 : it->id;
}

// The pointer leads into loaded_, so it holds only until the next form is loaded or unloaded.
ElementState* WebPresenter::elements(int id) {
    Entry* e = entry(id);
    return e ? &e->elements : nullptr;
}

Container* WebPresenter::container(int id, int index) {
    Entry* e = entry(id);
    if (!e) return nullptr;
    for (std::size_t i = 0; i < e->indices.size(); ++i) {
        if (e->indices[i] == index) return e->containers[i].get();
    }
    const Frame* frame = nullptr;
    if (index >= 0) {
        if (static_cast<std::size_t>(index) >= e->form->controls().size()) return nullptr;
        const Control& c = *e->form->controls()[static_cast<std::size_t>(index)];
        if (c.kind() != Kind::Frame) return nullptr;
        frame = &static_cast<const Frame&>(c);
    }
    // Held by unique_ptr, so containers already handed out stay in place when the vector grows.
    // Both vectors must grow together, as the search above pairs them by position.
    e->containers.push_back(std::make_unique<Container>(*e->form, frame, windowlessIn(*e->form, frame)));
    e->indices.push_back(index);
    return e->containers.back().get();
}

std::size_t WebPresenter::rasterPixels() const {
    std::size_t n = 0;
    for (const Entry& e : loaded_) {
        for (const auto& c : e.containers) n += static_cast<std::size_t>(c->raster.width()) * static_cast<std::size_t>(c->raster.height());
    }
    return n;
}

// Rebuilt in place when the form's visibility revision moves, keeping the order of drawn; a
// reference taken earlier then sees the new list.
const std::vector<const Control*>& Container::showing() {
    if (showingAt_ != form.visibilityRevision()) {
        showing_.clear();
        for (const Control* c : drawn) {
            if (c->visible()) showing_.push_back(c);
        }
        showingAt_ = form.visibilityRevision();
    }
    return showing_;
}

}  // namespace ondes::web
