// ondes in a browser page: the toolkit and its forms, driven by the page's script through
// these few functions. The page calls one at a time, and after each asks what changed.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "experiments/forms.h"
#include "frontends/web/compositor/paint_list.h"
#include "scene.h"
#include "experiments/protocol/experiment_screen.h"
#include "commands/background_menu.h"
#include "commands/frame_menu.h"
#include "render/pixel_rules.h"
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

/// The longest name of a form, in UTF-8 bytes: a longer one names none.
EMSCRIPTEN_KEEPALIVE int ondes_longest_name() {
    std::size_t longest = 0;
    for (const ondes::FormEntry& e : ondes::programForms()) longest = std::max(longest, e.name.size());
    return static_cast<int>(longest);
}

EMSCRIPTEN_KEEPALIVE int ondes_ended() { return !program || program->toolkit.ended(); }

EMSCRIPTEN_KEEPALIVE int ondes_front() { return program ? program->presenter.front() : 0; }

EMSCRIPTEN_KEEPALIVE const char* ondes_describe(int id) {
    ondes::Form* f = form(id);
    text = f ? ondes::web::describe(*f, id, program->toolkit.display()) : "null";
    return text.c_str();
}

/// Moves when the state of the form's elements changed.
EMSCRIPTEN_KEEPALIVE double ondes_state_revision(int id) {
    ondes::Form* f = form(id);
    return f ? static_cast<double>(program->presenter.elements(id)->revision(*f)) : -1;
}

/// The state of the form's elements (ondes::web::state); its length in ondes_length().
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_state(int id) {
    numbers.clear();
    if (ondes::Form* f = form(id)) {
        ondes::web::ElementState& e = *program->presenter.elements(id);
        e.revision(*f);
        numbers.assign(e.values().begin(), e.values().end());
    }
    return numbers.data();
}

/// The paint revision of a frame, or of the form for -1.
EMSCRIPTEN_KEEPALIVE double ondes_paint_revision(int id, int frame) {
    ondes::Form* f = form(id);
    if (!f) return -1;
    if (frame < 0) return static_cast<double>(f->paintRevision());
    ondes::Control* c = control(id, frame);
    return c && c->kind() == ondes::Kind::Frame ? static_cast<double>(static_cast<ondes::Frame*>(c)->paintRevision()) : -1;
}

/// The drawing of a frame's shapes and lines, or of the form's for -1; its length in ondes_length().
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_paint(int id, int frame) {
    numbers.clear();
    if (auto* c = program ? program->presenter.container(id, frame) : nullptr) ondes::web::paintList(c->showing(), c->labels, numbers);
    return numbers.data();
}

/// What changed in a frame's drawing (or the form's, for -1) since the last call, as boxes of
/// four integers (left, top, right, bottom, in the container's pixels); the first call
/// gives everything drawn. Its length in ondes_length().
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_changes(int id, int frame, int width, int height) {
    numbers.clear();
    if (auto* c = program ? program->presenter.container(id, frame) : nullptr) {
        for (const ondes::PixelBox& b : c->changes.takeTiles(width, height)) {
            numbers.insert(numbers.end(), {b.left, b.top, b.right, b.bottom});
        }
    }
    return numbers.data();
}

// ---- A frame's canvas repainted in the program's memory (compositor.h) ----

namespace {
ondes::web::Blending blending;
ondes::web::Container* container(int id, int frame) { return program ? program->presenter.container(id, frame) : nullptr; }
}  // namespace

/// Where the page writes the browser's blending, measured once.
EMSCRIPTEN_KEEPALIVE std::uint8_t* ondes_blending() { return blending.data(); }

/// The most pixels the canvases in memory hold together. The module's memory grows to the
/// most it ever held and never shrinks, and each pixel costs 8 bytes (the background and the
/// image), so a tab once laid out on a large screen would keep hundreds of megabytes. This is
/// a whole 1920 x 1080 display at 2 device pixels a pixel (66 MB): the frames of a form laid on
/// such a display, or smaller, stay in memory; larger ones are painted by the canvas, which
/// keeps nothing here.
constexpr std::size_t rasterBudget = std::size_t{3840} * 2160;

/// A frame's canvas of w x h device pixels at that place and scale (compositor.h); where the
/// page writes its background, or null, the canvas's old pixels let go of, where its pixels
/// would take the canvases in memory over rasterBudget.
EMSCRIPTEN_KEEPALIVE std::uint32_t* ondes_raster_begin(int id, int frame, int w, int h, int baseX, int baseY, int devX, int devY,
                                                       double k) {
    auto* c = container(id, frame);
    if (!c) return nullptr;
    c->raster.release();
    const std::size_t n = static_cast<std::size_t>(std::max(0, w)) * static_cast<std::size_t>(std::max(0, h));
    if (program->presenter.rasterPixels() + n > rasterBudget) return nullptr;
    c->raster.begin(w, h, {baseX, baseY, devX, devY, k});
    return c->raster.background();
}

/// The page painted the canvas itself: the next repaint makes all of it.
EMSCRIPTEN_KEEPALIVE void ondes_raster_stale(int id, int frame) {
    if (auto* c = container(id, frame)) c->raster.stale();
}

/// Repaints what changed in a frame in memory: 0 nothing to put, 1 ondes_raster_box() to put
/// from ondes_raster_image(), 2 a marker's picture is wanted first (ondes_raster_wanted), 3
/// the canvas must paint it.
EMSCRIPTEN_KEEPALIVE int ondes_raster_repaint(int id, int frame) {
    auto* c = container(id, frame);
    if (!c) return 3;
    c->ops.clear();
    ondes::web::paintList(c->showing(), c->labels, c->ops);
    return static_cast<int>(c->raster.repaint(blending, c->ops));
}

/// The round marker whose picture is wanted: its operation in the last drawing.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_raster_wanted(int id, int frame) {
    auto* c = container(id, frame);
    return c && c->raster.missingOp() >= 0 ? c->ops.data() + c->raster.missingOp() : nullptr;
}

/// Where the page writes that picture: w x h premultiplied RGBA, `margin` design pixels out.
EMSCRIPTEN_KEEPALIVE std::uint32_t* ondes_raster_sprite(int id, int frame, int w, int h, int margin) {
    auto* c = container(id, frame);
    return c ? c->raster.sprite(w, h, margin) : nullptr;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* ondes_raster_image(int id, int frame) {
    auto* c = container(id, frame);
    return c ? c->raster.image() : nullptr;
}

/// What the last repaint made: left, top, right, bottom, in device pixels.
EMSCRIPTEN_KEEPALIVE const std::int32_t* ondes_raster_box(int id, int frame) {
    static std::int32_t box[4];
    const ondes::PixelBox b = container(id, frame) ? container(id, frame)->raster.box() : ondes::PixelBox{};
    box[0] = b.left;
    box[1] = b.top;
    box[2] = b.right;
    box[3] = b.bottom;
    return box;
}

/// A label's caption as it shows now.
EMSCRIPTEN_KEEPALIVE const char* ondes_caption(int id, int index) {
    ondes::Control* c = control(id, index);
    text = c && c->kind() == ondes::Kind::Label
               ? ondes::captionText(static_cast<ondes::Label*>(c)->caption(), static_cast<ondes::Label*>(c)->design().font)
               : "";
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int ondes_length() { return static_cast<int>(numbers.size()); }

/// A press of a button, or the choice of an option.
EMSCRIPTEN_KEEPALIVE void ondes_click(int id, int index) {
    if (ondes::Control* c = control(id, index)) program->toolkit.click(*c);
}

/// The user moved the speed bar.
EMSCRIPTEN_KEEPALIVE void ondes_scroll(int id, int index, int value) {
    ondes::Control* c = control(id, index);
    if (c && c->kind() == ondes::Kind::HScrollBar) program->toolkit.scroll(*static_cast<ondes::HScrollBar*>(c), value);
}

/// A key the focused control left alone, as the form knows keys: M, F1, Page Down, Page Up,
/// B, ".", Escape, Shift + Page Down; `repeat`: the keyboard's repeat of a key held down. True when the form used it.
EMSCRIPTEN_KEEPALIVE int ondes_key(int id, int key, int repeat) {
    ondes::Form* f = form(id);
    if (!f || key < 0 || key > static_cast<int>(ondes::Key::ShiftPageDown)) return 0;
    return program->toolkit.key(*f, static_cast<ondes::Key>(key), repeat != 0) ? 1 : 0;
}

/// The pointer (mouse, finger or pen) pressed (0), moved (1) or released (2) over a frame, at
/// (x, y) twips from its top left corner.
EMSCRIPTEN_KEEPALIVE void ondes_pointer(int id, int frame, int action, float x, float y) {
    ondes::Control* c = control(id, frame);
    if (!c || c->kind() != ondes::Kind::Frame || action < 0 || action > 2) return;
    program->toolkit.pointer(*static_cast<ondes::Frame*>(c), static_cast<ondes::PointerAction>(action), x, y);
}

/// One step of the page's 60 Hz clock, at that time in ms.
EMSCRIPTEN_KEEPALIVE void ondes_tick(double now) {
    if (program) program->toolkit.tick(now);
}

EMSCRIPTEN_KEEPALIVE int ondes_running() { return program && program->toolkit.anyTimerEnabled(); }

// ---- The menu of a frame of markers, as the core describes it (commands/frame_menu.h) ----

namespace {

std::unique_ptr<ondes::FrameMenu> menu;  // the one open

void quoted(std::string& out, const std::string& s) {
    out += '"';
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    out += '"';
}

void entries(std::string& out, const std::vector<ondes::FrameMenuEntry>& all) {
    out += '[';
    for (std::size_t i = 0; i < all.size(); ++i) {
        const ondes::FrameMenuEntry& e = all[i];
        if (i) out += ',';
        out += "{\"text\":";
        quoted(out, e.text);
        out += ",\"action\":" + std::to_string(static_cast<int>(e.action)) + ",\"shortcut\":";
        quoted(out, e.shortcut);
        out += std::string(",\"checkable\":") + (e.checkable ? "true" : "false") + ",\"checked\":" + (e.checked ? "true" : "false") +
               ",\"enabled\":" + (e.enabled ? "true" : "false") + ",\"separator\":" + (e.separatorBefore ? "true" : "false") +
               ",\"entries\":";
        entries(out, e.entries);
        out += '}';
    }
    out += ']';
}

}  // namespace

/// Opens the menu of the form's frame of markers, as it is now: what it offers and what it
/// takes. `copyPicture`, `copyText`: the page's clipboard takes them. As JSON: the name its
/// files are saved under, the name of M's and N's y(t) (empty with no mark) and its entries,
/// each {text, action, shortcut, checkable, checked, enabled, separator, entries}; null for
/// no such form.
EMSCRIPTEN_KEEPALIVE const char* ondes_menu_open(int id, int copyPicture, int copyText) {
    menu.reset();
    ondes::Form* f = form(id);
    if (!f) return "null";
    menu = std::make_unique<ondes::FrameMenu>(program->toolkit, *f,
                                              ondes::FrameMenuOffers{.copyPicture = copyPicture != 0, .copyText = copyText != 0});
    text = "{\"name\":";
    quoted(text, menu->pictureName());
    text += ",\"marksName\":";
    quoted(text, menu->marksName());
    text += ",\"entries\":";
    entries(text, menu->entries());
    text += '}';
    return text.c_str();
}

/// Chooses the open menu's entry `index` (in its submenu `sub`, or -1): the screen's part is
/// done as an event. Its action's number, for the page's own part; -1 for no such entry.
EMSCRIPTEN_KEEPALIVE int ondes_menu_choose(int index, int sub) {
    if (!menu || index < 0 || static_cast<std::size_t>(index) >= menu->entries().size()) return -1;
    const ondes::FrameMenuEntry* e = &menu->entries()[static_cast<std::size_t>(index)];
    if (sub >= 0) {
        if (static_cast<std::size_t>(sub) >= e->entries.size()) return -1;
        e = &e->entries[static_cast<std::size_t>(sub)];
    }
    if (!e->enabled) return -1;
    menu->choose(*e);
    return static_cast<int>(e->action);
}

/// The help on the instruments' keys and mouse names the long press on a touch screen.
EMSCRIPTEN_KEEPALIVE void ondes_set_touch_screen(int on) { ondes::Instruments::setTouchScreen(on != 0); }

/// What the open menu took: the markers' table as tab-separated text (0) or as CSV for a
/// spreadsheet (1), or M's and N's y(t) as CSV (2; empty with no mark).
EMSCRIPTEN_KEEPALIVE const char* ondes_menu_data(int which) {
    text = !menu ? std::string() : which == 2 ? menu->marksCsv() : which == 1 ? menu->dataCsv() : menu->dataText();
    return text.c_str();
}

// ---- The menu of a form's background (commands/background_menu.h) ----

namespace {

std::unique_ptr<ondes::BackgroundMenu> background;  // the one open

}  // namespace

/// Opens the menu of the form's background, as it is now: {entries} as the frame's menu has
/// them; null where the form's background has none.
EMSCRIPTEN_KEEPALIVE const char* ondes_background_menu_open(int id) {
    background.reset();
    ondes::Form* f = form(id);
    if (!f) return "null";
    background = std::make_unique<ondes::BackgroundMenu>(program->toolkit, *f);
    if (background->entries().empty()) {
        background.reset();
        return "null";
    }
    text = "{\"entries\":";
    entries(text, background->entries());
    text += '}';
    return text.c_str();
}

/// Chooses the open background menu's entry `index`, as an event; its action's number, -1 for
/// no such entry.
EMSCRIPTEN_KEEPALIVE int ondes_background_menu_choose(int index) {
    if (!background || index < 0 || static_cast<std::size_t>(index) >= background->entries().size()) return -1;
    const ondes::FrameMenuEntry& e = background->entries()[static_cast<std::size_t>(index)];
    if (!e.enabled) return -1;
    background->choose(e);
    return static_cast<int>(e.action);
}

/// The name a picture of that caption and clock is saved under, as on the desktop.
EMSCRIPTEN_KEEPALIVE const char* ondes_picture_name(const char* caption, double clock) {
    text = ondes::pictureName(caption, clock);
    return text.c_str();
}

/// The simulation clock of an experiment screen, which names its pictures; 0 for any other form.
EMSCRIPTEN_KEEPALIVE double ondes_clock(int id) {
    auto* s = dynamic_cast<ondes::ExperimentScreen*>(form(id));
    return s ? s->clock() : 0;
}

}  // extern "C"
