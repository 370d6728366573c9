"use strict";
// What the program needs to repaint a frame in its own memory (web/compositor.h) as the
// browser would: the browser's "source over", measured once, and each marker's picture as the
// browser draws it. Each picture is checked against the measured blending, so the pixels are
// the ones the canvas would have made; where anything differs the canvas paints as before.
var Ondes = globalThis.Ondes || (globalThis.Ondes = {});

Ondes.Raster = class {
  constructor() {
    this.table = undefined;  // not measured yet; null: the browser blends in a way not kept here
    this.pictures = new WeakMap();
    this.repaints = 0;  // made here, for those who measure
  }

  static canvas(w, h) {
    // In the painting worker there is no document.
    const c = typeof document === "undefined" ? new OffscreenCanvas(w, h) : document.createElement("canvas");
    c.width = w;
    c.height = h;
    return c.getContext("2d", {willReadFrequently: true});
  }

  /// The browser's "source over" of a premultiplied source of alpha a on an opaque channel d:
  /// the source's channel plus table[a * 256 + d]. Null where it is not that.
  blending() {
    if (this.table !== undefined) return this.table;
    this.table = null;
    const n = 256, src = Ondes.Raster.canvas(n, n), dst = Ondes.Raster.canvas(n, n);
    for (let a = 0; a < n; a++) {
      src.fillStyle = "rgba(0,0,0," + a / 255 + ")";
      src.fillRect(0, a, n, 1);
    }
    for (let d = 0; d < n; d++) {
      dst.fillStyle = "rgb(" + d + "," + d + "," + d + ")";
      dst.fillRect(d, 0, 1, n);
    }
    const alphas = src.getImageData(0, 0, 1, n).data;
    dst.drawImage(src.canvas, 0, 0);
    const out = dst.getImageData(0, 0, n, n).data;
    const table = new Uint8Array(n * n), seen = new Uint8Array(n);
    for (let row = 0; row < n; row++) {
      const a = alphas[row * 4 + 3];
      seen[a] = 1;
      for (let d = 0; d < n; d++) table[a * n + d] = out[(row * n + d) * 4];
    }
    if (seen.indexOf(0) >= 0 || table[255 * n + 255] !== 0 || table[255] !== 255) return null;
    this.table = table;
    return table;
  }

  /// Hands the blending to the program, once; false where the browser blends otherwise.
  handOver(m) {
    if (this.handed !== m) {
      const table = this.blending();
      if (!table) return false;
      const at = m._ondes_blending();
      m.HEAPU8.set(table, at);
      this.handed = m;
    }
    return true;
  }

  /// Repaints a frame in the program's memory and puts what changed on `ctx`; `calls` are the
  /// program's functions for that canvas (repaint, wanted, sprite, image, box), `held` keeps
  /// the view of its w x h pixels from one frame to the next. 0: nothing changed, 1: put, 3:
  /// not laid in memory (the canvas is to paint it).
  repaint(m, calls, painter, scale, ctx, held, w, h) {
    let result = calls.repaint();
    while (result === 2) {
      // A look not seen yet at this scale: its picture, as the browser draws it.
      const sprite = painter.sprite(m.HEAP32, calls.wanted() >> 2, scale);
      const p = this.picture(sprite.canvas);
      if (!p) return 3;
      // Where it goes first: making room for it may grow the memory, and a view of the
      // memory taken before that has no bytes any more.
      const at = calls.sprite(p.w, p.h, sprite.margin);
      m.HEAPU8.set(p.rgba, at);
      result = calls.repaint();
    }
    if (result !== 1) return result === 0 ? 0 : 3;
    // The pixels stay in the program's memory; a view of them is made again only when that
    // memory has grown.
    if (!held.image || held.image.data.buffer !== m.HEAPU8.buffer) {
      held.image = new ImageData(new Uint8ClampedArray(m.HEAPU8.buffer, calls.image(), w * h * 4), w, h);
    }
    const box = calls.box() >> 2, heap = m.HEAP32;
    const x0 = heap[box], y0 = heap[box + 1];
    ctx.putImageData(held.image, 0, 0, x0, y0, heap[box + 2] - x0, heap[box + 3] - y0);
    return 1;
  }

  /// A marker's picture as premultiplied RGBA, or null when laying it on a grey background
  /// with the measured blending would not give what the browser gives.
  picture(bitmap) {
    let p = this.pictures.get(bitmap);
    if (p !== undefined) return p;
    const w = bitmap.width, h = bitmap.height, table = this.table;
    const laid = (back) => {
      const c = Ondes.Raster.canvas(w, h);
      if (back) {
        c.fillStyle = back;
        c.fillRect(0, 0, w, h);
      }
      c.drawImage(bitmap, 0, 0);
      return c.getImageData(0, 0, w, h).data;
    };
    const clear = laid(null), black = laid("#000000"), grey = laid("#808080");
    const rgba = new Uint8Array(w * h * 4);
    p = {w, h, rgba};
    for (let i = 0; i < w * h && p; i++) {
      const a = clear[4 * i + 3];
      rgba[4 * i + 3] = a;
      for (let c = 0; c < 3; c++) {
        const s = black[4 * i + c];
        rgba[4 * i + c] = s;
        if (Math.min(255, s + table[a * 256 + 128]) !== grey[4 * i + c]) p = null;
      }
    }
    this.pictures.set(bitmap, p);
    return p;
  }
};

// How a canvas that takes the pixels made in memory is asked for. WebKit (Safari, every iPad
// browser) draws a canvas it keeps on the GPU with a blending of its own: a marker's coloured
// rim lands a unit off the one measured above, on canvases kept in memory. It also fails an
// assertion in its worker thread after a few seconds of putImageData on such a canvas, and the
// page's process dies with it. A canvas kept in memory (willReadFrequently) does neither.
// Elsewhere that hint would take the GPU from the canvas for nothing, so only WebKit is asked:
// Blink's agents name Chrome beside AppleWebKit.
Ondes.Raster.contextOptions = typeof navigator !== "undefined" && /AppleWebKit/.test(navigator.userAgent) &&
                              !/Chrome\//.test(navigator.userAgent) ? {willReadFrequently: true} : {};
