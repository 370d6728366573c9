// The frames' repaint in memory (compositor.h) on its own, for the page's painting worker: the
// main thread steps the program and posts each frame's drawing list, and the worker makes the
// pixels and puts them on the frame's canvas. One compositor per canvas, under a number.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "compositor.h"

namespace {

struct Canvas {
    ondes::web::Compositor raster;
    std::vector<std::int32_t> ops;
};

ondes::web::Blending blending;
std::map<int, std::unique_ptr<Canvas>> canvases;
int next = 1;

Canvas* canvas(int id) {
    const auto it = canvases.find(id);
    return it == canvases.end() ? nullptr : it->second.get();
}

}  // namespace

extern "C" {

/// Where the worker writes the browser's blending, measured once.
EMSCRIPTEN_KEEPALIVE std::uint8_t* raster_blending() { return blending.data(); }

EMSCRIPTEN_KEEPALIVE int raster_new() {
    canvases[next] = std::make_unique<Canvas>();
    return next++;
}

EMSCRIPTEN_KEEPALIVE void raster_free(int id) { canvases.erase(id); }

/// A canvas of w x h device pixels at that place and scale; where its background is written.
EMSCRIPTEN_KEEPALIVE std::uint32_t* raster_begin(int id, int w, int h, int baseX, int baseY, int devX, int devY, double k) {
    Canvas* c = canvas(id);
    if (!c) return nullptr;
    c->raster.begin(w, h, {baseX, baseY, devX, devY, k});
    return c->raster.background();
}

/// Where the worker writes the next drawing list, of n integers.
EMSCRIPTEN_KEEPALIVE std::int32_t* raster_ops(int id, int n) {
    Canvas* c = canvas(id);
    if (!c || n < 0) return nullptr;
    c->ops.resize(static_cast<std::size_t>(n));
    return c->ops.data();
}

/// 0 nothing to put, 1 raster_box() to put from raster_image(), 2 a marker's picture is
/// wanted first (raster_wanted), 3 the canvas must paint it.
EMSCRIPTEN_KEEPALIVE int raster_repaint(int id) {
    Canvas* c = canvas(id);
    if (!c) return 3;
    return static_cast<int>(c->raster.repaint(blending, c->ops));
}

/// The round marker whose picture is wanted: its operation in the drawing list.
EMSCRIPTEN_KEEPALIVE const std::int32_t* raster_wanted(int id) {
    Canvas* c = canvas(id);
    return c && c->raster.missingOp() >= 0 ? c->ops.data() + c->raster.missingOp() : nullptr;
}

/// Where the worker writes that picture: w x h premultiplied RGBA, `margin` design pixels out.
EMSCRIPTEN_KEEPALIVE std::uint32_t* raster_sprite(int id, int w, int h, int margin) {
    Canvas* c = canvas(id);
    return c ? c->raster.sprite(w, h, margin) : nullptr;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* raster_image(int id) {
    Canvas* c = canvas(id);
    return c ? c->raster.image() : nullptr;
}

/// What the last repaint made: left, top, right, bottom, in device pixels.
EMSCRIPTEN_KEEPALIVE const std::int32_t* raster_box(int id) {
    static std::int32_t box[4];
    const ondes::PixelBox b = canvas(id) ? canvas(id)->raster.box() : ondes::PixelBox{};
    box[0] = b.left;
    box[1] = b.top;
    box[2] = b.right;
    box[3] = b.bottom;
    return box;
}

}  // extern "C"
