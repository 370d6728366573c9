"use strict";
// Repainting part of a frame in the page's own memory. Chromium's software canvas takes
// several microseconds to lay each marker's picture, and a frame of a few hundred moving
// markers spends most of its time there. Here the frame's still background is kept as pixels;
// a repaint copies it, lays the fills and the markers' pictures on it, and puts the result on
// the canvas in one call. The markers are blended as the browser itself blends them: its
// "source over" is measured once, and each picture is checked against it, so the pixels are
// the ones the canvas would have made; where anything differs the canvas paints as before.
var Ondes = window.Ondes || (window.Ondes = {});

Ondes.Raster = class {
  constructor() {
    this.table = undefined;  // not measured yet; null: the browser blends in a way not kept here
    this.pictures = new WeakMap();
    this.repaints = 0;  // made here, for those who measure
  }

  static canvas(w, h) {
    const c = document.createElement("canvas");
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

  /// A marker's picture as premultiplied channels and alphas, or null when laying it on a
  /// grey background here would not give what the browser gives.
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
    const colour = new Uint8Array(w * h * 4), alpha = new Uint8Array(w * h);
    p = {w, h, colour, alpha};
    for (let i = 0; i < w * h && p; i++) {
      const a = clear[4 * i + 3];
      alpha[i] = a;
      for (let c = 0; c < 3; c++) {
        const s = black[4 * i + c];
        colour[4 * i + c] = s;
        if (Math.min(255, s + table[a * 256 + 128]) !== grey[4 * i + c]) p = null;
      }
      if (p) colour[4 * i + 3] = 255;
    }
    if (p) {
      // The pixels it covers, as offsets from its corner and little-endian RGBA words.
      const at = [];
      for (let i = 0; i < w * h; i++) if (alpha[i]) at.push(i);
      p.count = at.length;
      p.dx = Int32Array.from(at, (i) => i % w);
      p.dy = Int32Array.from(at, (i) => (i / w) | 0);
      p.a = Uint8Array.from(at, (i) => alpha[i]);
      p.word = Uint32Array.from(at, (i) => (0xff000000 | (colour[4 * i + 2] << 16) | (colour[4 * i + 1] << 8) | colour[4 * i]) >>> 0);
      p.rowWidth = -1;  // the canvas width `rel` is for
      p.rel = new Int32Array(at.length);
    }
    this.pictures.set(bitmap, p);
    return p;
  }

  /// Repaints the box x0, y0, x1, y1 (device pixels of the canvas) of a frame: its still
  /// background `under` (the canvas's pixels without the operations), then the fills and
  /// round markers of `ops`, as `painter` would paint them. False, having put nothing on the
  /// canvas, where it cannot: a slanted line, or a picture it cannot blend.
  paint(ctx, image, under, painter, layout, baseX, baseY, devX, devY, ops, x0, y0, x1, y1) {
    const table = this.blending();
    if (!table) return false;
    for (let i = 0; i < ops.length;) {
      if (ops[i] === Ondes.Op.fill) i += 6;
      else if (ops[i] === Ondes.Op.round) i += 11;
      else return false;
    }
    const W = image.width, H = image.height, k = layout.k;
    x0 = Math.max(0, x0);
    y0 = Math.max(0, y0);
    x1 = Math.min(W, x1);
    y1 = Math.min(H, y1);
    if (x1 <= x0 || y1 <= y0) {
      this.repaints++;
      return true;
    }
    const data = image.data, words = image.words || (image.words = new Uint32Array(data.buffer));
    for (let y = y0; y < y1; y++) data.set(under.data.subarray((y * W + x0) * 4, (y * W + x1) * 4), (y * W + x0) * 4);
    for (let i = 0; i < ops.length;) {
      if (ops[i] === Ondes.Op.fill) {
        const w = ops[i + 3], h = ops[i + 4];
        if (w > 0 && h > 0) {
          const x = ops[i + 1], y = ops[i + 2], rgb = ops[i + 5];
          const fx0 = Math.max(x0, Math.round((baseX + x) * k) - devX), fy0 = Math.max(y0, Math.round((baseY + y) * k) - devY);
          const fx1 = Math.min(x1, Math.round((baseX + x + w) * k) - devX), fy1 = Math.min(y1, Math.round((baseY + y + h) * k) - devY);
          // Little-endian RGBA as one word.
          const word = (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff)) >>> 0;
          if (fx1 - fx0 <= 8) {
            // An upright line: a few words a row, not worth a call each.
            for (let y = fy0; y < fy1; y++) for (let o = y * W + fx0, end = y * W + fx1; o < end; o++) words[o] = word;
          } else {
            for (let y = fy0; y < fy1; y++) words.fill(word, y * W + fx0, y * W + fx1);
          }
        }
        i += 6;
        continue;
      }
      const sprite = painter.sprite(ops, i, k);
      const p = this.picture(sprite.canvas);
      if (!p) return false;
      const px = Math.round((baseX + ops[i + 1] - sprite.margin) * k) - devX;
      const py = Math.round((baseY + ops[i + 2] - sprite.margin) * k) - devY;
      if (px >= x0 && py >= y0 && px + p.w <= x1 && py + p.h <= y1) {
        // All of it within the box, as nearly every marker is: only the pixels it covers.
        if (p.rowWidth !== W) {
          for (let n = 0; n < p.count; n++) p.rel[n] = p.dy[n] * W + p.dx[n];
          p.rowWidth = W;
        }
        const base = py * W + px, rel = p.rel, a = p.a, word = p.word;
        for (let n = 0, count = p.count; n < count; n++) {
          const o = base + rel[n], an = a[n];
          if (an === 255) {
            words[o] = word[n];
            continue;
          }
          const d = words[o], s = word[n], row = an << 8;
          const r = (s & 0xff) + table[row + (d & 0xff)];
          const g = ((s >>> 8) & 0xff) + table[row + ((d >>> 8) & 0xff)];
          const b = ((s >>> 16) & 0xff) + table[row + ((d >>> 16) & 0xff)];
          words[o] = (0xff000000 | ((b > 255 ? 255 : b) << 16) | ((g > 255 ? 255 : g) << 8) | (r > 255 ? 255 : r)) >>> 0;
        }
        i += 11;
        continue;
      }
      const sx0 = Math.max(x0, px), sy0 = Math.max(y0, py), sx1 = Math.min(x1, px + p.w), sy1 = Math.min(y1, py + p.h);
      const colour = p.colour, alpha = p.alpha;
      for (let y = sy0; y < sy1; y++) {
        let j = (y - py) * p.w + (sx0 - px), o = (y * W + sx0) * 4;
        for (let x = sx0; x < sx1; x++, j++, o += 4) {
          const a = alpha[j];
          if (a === 0) continue;
          const row = a * 256, c = j * 4;
          if (a === 255) {
            data[o] = colour[c];
            data[o + 1] = colour[c + 1];
            data[o + 2] = colour[c + 2];
          } else {
            data[o] = colour[c] + table[row + data[o]];
            data[o + 1] = colour[c + 1] + table[row + data[o + 1]];
            data[o + 2] = colour[c + 2] + table[row + data[o + 2]];
          }
        }
      }
      i += 11;
    }
    ctx.putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
    this.repaints++;
    return true;
  }
};
