// ondes in a browser page: the toolkit and its forms, driven by the page's script through
// these few functions. The page calls one at a time, and after each asks what changed.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/forms.h"
#include "paint_list.h"
#include "scene.h"
#include "screen/experiment_screen.h"
#include "web_presenter.h"

namespace {

struct Program {
    ondes::web::WebPresenter presenter;
    ondes::Toolkit toolkit{ondes::programForms(), presenter};
};

std::unique_ptr<Program> program;
std::string text;                   // the last description handed out
std::vector<std::int32_t> numbers;  // the last state or paint list handed out

ondes::Form* form(int id) { return program ? program->presenter.form(id) : nullptr; }

ondes::Control* control(int id, int index) {
    ondes::Form* f = form(id);
    if (!f || index < 0 || static_cast<std::size_t>(index) >= f->controls().size()) return nullptr;
    return f->controls()[static_cast<std::size_t>(index)].get();
}

// The frame at that index; nullptr for the form itself (-1) or for anything else.
const ondes::Frame* container(ondes::Form& f, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= f.controls().size()) return nullptr;
    const ondes::Control& c = *f.controls()[static_cast<std::size_t>(index)];
    return c.kind() == ondes::Kind::Frame ? &static_cast<const ondes::Frame&>(c) : nullptr;
}

}  // namespace

extern "C" {

/// Starts the program afresh on the form of that name: one the program has, else its first.
EMSCRIPTEN_KEEPALIVE void ondes_start(const char* name) {
    program.reset();
    program = std::make_unique<Program>();
    bool known = false;
    for (const ondes::FormEntry& e : ondes::programForms()) known = known || e.name == name;
    program->toolkit.start(known ? std::string_view(name) : ondes::startupForm);
}

EMSCRIPTEN_KEEPALIVE int ondes_ended() { return !program || program->toolkit.ended(); }

EMSCRIPTEN_KEEPALIVE int ondes_front() { return program ? program->presenter.front() : 0; }

EMSCRIPTEN_KEEPALIVE const char* ondes_describe(int id) {
    ondes::Form* f = form(id);
    text = f ? ondes::web::describe(*f, id, program->toolkit.display()) : "null";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE double ondes_state_revision(int id) {
    ondes::Form* f = form(id);
    return f ? static_cast<double>(ondes::web::stateRevision(*f)) : -1;
}

/// The state of the form's elements; its length in ondes_length().
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_state(int id) {
    numbers.clear();
    if (ondes::Form* f = form(id)) ondes::web::state(*f, numbers);
    return numbers.data();
}

/// The paint revision of a frame, or of the form for -1.
EMSCRIPTEN_KEEPALIVE double ondes_paint_revision(int id, int frame) {
    ondes::Form* f = form(id);
    if (!f) return -1;
    if (frame < 0) return static_cast<double>(f->paintRevision());
    const ondes::Frame* c = container(*f, frame);
    return c ? static_cast<double>(c->paintRevision()) : -1;
}

/// The drawing of a frame's shapes and lines, or of the form's for -1; its length in ondes_length().
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_paint(int id, int frame) {
    numbers.clear();
    if (ondes::Form* f = form(id); f && (frame < 0 || container(*f, frame))) {
        ondes::web::paintList(*f, frame < 0 ? nullptr : container(*f, frame), numbers);
    }
    return numbers.data();
}

EMSCRIPTEN_KEEPALIVE int ondes_length() { return static_cast<int>(numbers.size()); }

/// A press of a button, or the choice of an option.
EMSCRIPTEN_KEEPALIVE void ondes_click(int id, int index) {
    if (ondes::Control* c = control(id, index)) program->toolkit.click(*c);
}

/// The user moved the speed bar: the model keeps the value, no handler listens.
EMSCRIPTEN_KEEPALIVE void ondes_scroll(int id, int index, int value) {
    ondes::Control* c = control(id, index);
    if (c && c->kind() == ondes::Kind::HScrollBar) static_cast<ondes::HScrollBar*>(c)->setValue(value);
}

/// One step of the page's 60 Hz clock, at that time in ms.
EMSCRIPTEN_KEEPALIVE void ondes_tick(double now) {
    if (program) program->toolkit.tick(now);
}

EMSCRIPTEN_KEEPALIVE int ondes_running() { return program && program->toolkit.anyTimerEnabled(); }

/// The simulation clock of an experiment screen, which names its pictures; 0 for any other form.
EMSCRIPTEN_KEEPALIVE double ondes_clock(int id) {
    auto* s = dynamic_cast<ondes::ExperimentScreen*>(form(id));
    return s ? s->clock() : 0;
}

}  // extern "C"
