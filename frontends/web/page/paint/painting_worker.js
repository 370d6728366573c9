"use strict";
// The page's painting worker: it holds the frames' canvases (handed over by the page), repaints
// each in memory from the drawing list the page posts after a step (web/compositor.h), with the
// markers' pictures drawn and the blending measured here as the page would, and puts the
// result on the canvas. The page's own thread is left with stepping the program.
var Ondes = globalThis.Ondes || (globalThis.Ondes = {});

Ondes.PaintingWorker = class {
  constructor(module) {
    this.m = module;
    this.painter = new Ondes.Painter();
    this.raster = new Ondes.Raster();
    this.canvases = new Map();  // the page's key -> {id, canvas, ctx, w, h, k, image}
    this.repaints = 0;  // made here, for those who measure
    this.time = 0;  // spent on them, ms
  }

  /// The blending handed to the repaint; false where the browser blends otherwise.
  start() {
    const table = this.raster.blending();
    if (!table) return false;
    const at = this.m._raster_blending();
    this.m.HEAPU8.set(table, at);
    return true;
  }

  handle(d) {
    const m = this.m, c = this.canvases.get(d.key);
    switch (d.t) {
      case "canvas":
      {
        const id = m._raster_new();
        this.canvases.set(d.key, {
          id, canvas: d.canvas, ctx: null, w: 0, h: 0, k: 1, image: null,
          calls: {
            repaint: () => m._raster_repaint(id),
            wanted: () => m._raster_wanted(id),
            sprite: (w, h, margin) => m._raster_sprite(id, w, h, margin),
            image: () => m._raster_image(id),
            box: () => m._raster_box(id),
          },
        });
        return null;
      }
      case "begin": {
        if (!c) return null;
        c.canvas.width = c.w = d.w;
        c.canvas.height = c.h = d.h;
        c.ctx = c.ctx || c.canvas.getContext("2d", Ondes.Raster.contextOptions);
        c.k = d.k;
        c.image = null;
        const at = m._raster_begin(c.id, d.w, d.h, d.baseX, d.baseY, d.devX, d.devY, d.k);
        if (at) m.HEAPU8.set(new Uint8Array(d.pixels), at);
        return null;
      }
      case "ops": {
        // Answered only when the page is to paint that canvas itself: a message a frame back
        // would cost the page's thread more than the rest of its frame.
        const start = performance.now();
        const result = c && c.ctx ? this.repaint(c, d.ops) : 3;
        this.time += performance.now() - start;
        if (result === 3) return {t: "cannot", key: d.key};
        this.repaints++;
        return null;
      }
      case "ping":
        // All that came before is painted.
        return {t: "pong", n: d.n, repaints: this.repaints, time: this.time};
      case "drop":
        if (c) m._raster_free(c.id);
        this.canvases.delete(d.key);
        return null;
    }
    return null;
  }

  repaint(c, ops) {
    const m = this.m;
    const at = m._raster_ops(c.id, ops.length);
    m.HEAP32.set(ops, at >> 2);
    return this.raster.repaint(m, c.calls, this.painter, c.k, c.ctx, c, c.w, c.h);
  }
};

if (typeof document === "undefined" && typeof createRaster === "function") {
  // Messages wait for the program; the first one the page gets says whether it may paint here.
  const ready = createRaster().then((module) => {
    const w = new Ondes.PaintingWorker(module);
    postMessage({t: "ready", ok: w.start()});
    return w;
  }, () => {
    postMessage({t: "ready", ok: false});
    return null;
  });
  // A drawing list not painted here, whatever the reason, is answered all the same: the page
  // then paints that canvas itself. A question is answered whatever happened before it.
  const cannot = (d) => (d.t === "ops" ? {t: "cannot", key: d.key} : d.t === "ping" ? {t: "pong", n: d.n, repaints: 0, time: 0} : null);
  onmessage = (ev) => {
    ready.then((w) => {
      let reply;
      try {
        reply = w ? w.handle(ev.data) : cannot(ev.data);
      } catch (e) {
        reply = cannot(ev.data);
      }
      if (reply) postMessage(reply);
    });
  };
}
