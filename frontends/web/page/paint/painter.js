"use strict";
// Painting one container (a frame, or the form itself) on its canvas, from the list of
// drawing operations the program makes of its windowless controls, in the order they stand
// over one another: plain fills on whole device pixels, round markers from small pictures
// cached at the canvas's resolution, slanted lines, labels.
var Ondes = globalThis.Ondes || (globalThis.Ondes = {});

Ondes.Op = {fill: 1, round: 2, line: 3, text: 4};
/// How many integers each operation takes, its code included.
Ondes.Op.size = {1: 6, 2: 15, 3: 11, 4: 14};

Ondes.Painter = class {
  constructor() {
    this.sprites = new Map();
    this.colours = new Map();
  }

  colour(rgb) {
    let c = this.colours.get(rgb);
    if (!c) {
      c = "#" + rgb.toString(16).padStart(6, "0");
      this.colours.set(rgb, c);
    }
    return c;
  }

  /// Paints a container whose corner is at (baseX, baseY) design pixels on the form, on a
  /// canvas whose corner is at (devX, devY) device pixels: first `under`, then the operations.
  /// `caption(i)`: the text the label of index i in the form shows.
  paint(ctx, layout, baseX, baseY, devX, devY, ops, under, caption) {
    const k = layout.k;
    const fill = (x, y, w, h, rgb) => {
      if (w <= 0 || h <= 0) return;
      const x0 = Math.round((baseX + x) * k) - devX, y0 = Math.round((baseY + y) * k) - devY;
      const x1 = Math.round((baseX + x + w) * k) - devX, y1 = Math.round((baseY + y + h) * k) - devY;
      ctx.fillStyle = typeof rgb === "string" ? rgb : this.colour(rgb);
      ctx.fillRect(x0, y0, x1 - x0, y1 - y0);
    };
    // An operation's clip (x, y, w, h at ops[at]; no width: none), on whole device pixels as
    // the fills are cut; true when the context was saved for it. The path being built stays.
    const within = (at) => {
      const w = ops[at + 2], h = ops[at + 3];
      if (w <= 0 || h <= 0) return false;
      const x0 = Math.round((baseX + ops[at]) * k) - devX, y0 = Math.round((baseY + ops[at + 1]) * k) - devY;
      const x1 = Math.round((baseX + ops[at] + w) * k) - devX, y1 = Math.round((baseY + ops[at + 1] + h) * k) - devY;
      ctx.save();
      const clip = new Path2D();
      clip.rect(x0, y0, x1 - x0, y1 - y0);
      ctx.clip(clip);
      return true;
    };
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (under) under(fill);
    for (let i = 0; i < ops.length;) {
      switch (ops[i]) {
        case Ondes.Op.fill:
          fill(ops[i + 1], ops[i + 2], ops[i + 3], ops[i + 4], ops[i + 5]);
          i += 6;
          break;
        case Ondes.Op.round: {
          const sprite = this.sprite(ops, i, k);
          const x = Math.round((baseX + ops[i + 1] - sprite.margin) * k) - devX;
          const y = Math.round((baseY + ops[i + 2] - sprite.margin) * k) - devY;
          const limited = within(i + 11);
          ctx.drawImage(sprite.canvas, x, y);
          if (limited) ctx.restore();
          i += 15;
          break;
        }
        case Ondes.Op.line: {
          const w = ops[i + 5];
          // An odd width on pixel centres, as the desktop's pen stands.
          const half = w % 2 ? 0.5 : 0;
          ctx.lineWidth = w * k;
          ctx.lineCap = "butt";
          ctx.strokeStyle = this.colour(ops[i + 6]);
          ctx.beginPath();
          ctx.moveTo((baseX + ops[i + 1] + half) * k - devX, (baseY + ops[i + 2] + half) * k - devY);
          ctx.lineTo((baseX + ops[i + 3] + half) * k - devX, (baseY + ops[i + 4] + half) * k - devY);
          const limited = within(i + 7);
          ctx.stroke();
          if (limited) ctx.restore();
          i += 11;
          break;
        }
        case Ondes.Op.text: {
          const limited = within(i + 10);
          const x0 = Math.round((baseX + ops[i + 2]) * k) - devX, y0 = Math.round((baseY + ops[i + 3]) * k) - devY;
          const x1 = Math.round((baseX + ops[i + 2] + ops[i + 4]) * k) - devX, y1 = Math.round((baseY + ops[i + 3] + ops[i + 5]) * k) - devY;
          Ondes.drawLabel(ctx, caption ? caption(ops[i + 1]) : "", {x: x0, y: y0, w: x1 - x0, h: y1 - y0},
                          ops[i + 6] < 0 ? null : this.colour(ops[i + 6]),
                          this.colour(ops[i + 7]), ops[i + 8], ops[i + 9] === 1, k);
          if (limited) ctx.restore();
          i += 14;
          break;
        }
        default:
          throw new Error("unknown drawing operation " + ops[i]);
      }
    }
  }

  /// A round marker's picture: its outline centred on the box's edge (or inside it), its
  /// margin the part of the border that stands outside the box.
  sprite(ops, i, k) {
    // The markers of a chain look alike and come one after the other.
    const last = this.last;
    if (last && last.k === k && last.w === ops[i + 3] && last.h === ops[i + 4] && last.shape === ops[i + 5] &&
        last.backStyle === ops[i + 6] && last.back === ops[i + 7] && last.border === ops[i + 8] &&
        last.borderStyle === ops[i + 9] && last.bw === ops[i + 10]) {
      return last.sprite;
    }
    const w = ops[i + 3], h = ops[i + 4], shape = ops[i + 5], backStyle = ops[i + 6];
    const back = ops[i + 7], border = ops[i + 8], borderStyle = ops[i + 9], bw = ops[i + 10];
    const key = w + "," + h + "," + shape + "," + backStyle + "," + back + "," + border + "," + borderStyle + "," + bw + "," + k;
    let s = this.sprites.get(key);
    if (!s) {
      s = this.render(w, h, shape, backStyle, back, border, borderStyle, bw, k);
      if (this.sprites.size > 512) this.sprites.clear();  // a few looks per screen: never many
      this.sprites.set(key, s);
    }
    this.last = {k, w, h, shape, backStyle, back, border, borderStyle, bw, sprite: s};
    return s;
  }

  render(w, h, shape, backStyle, back, border, borderStyle, bw, k) {
    const m = bw + 1;
    // A bitmap, where the browser has them: laid many times a frame, it costs less than a canvas.
    const width = Math.ceil((w + 2 * m) * k), height = Math.ceil((h + 2 * m) * k);
    const canvas = typeof OffscreenCanvas === "function" ? new OffscreenCanvas(width, height) : document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    const c = canvas.getContext("2d");
    c.scale(k, k);
    c.translate(m, m);
    // An odd pen width sits on pixel centres, so the straight parts of the outline stay crisp.
    const crisp = bw % 2 ? 0.5 : 0;
    let x = crisp, y = crisp, bwid = w - 2 * crisp, bhei = h - 2 * crisp;
    if (borderStyle === 6) {
      x += bw / 2;
      y += bw / 2;
      bwid -= bw;
      bhei -= bw;
    }
    c.beginPath();
    if (shape === 2 || shape === 3) {
      c.ellipse(x + bwid / 2, y + bhei / 2, Math.max(0, bwid / 2), Math.max(0, bhei / 2), 0, 0, 2 * Math.PI);
    } else {
      const r = Math.max(0, Math.min(bwid, bhei) / 4);
      c.moveTo(x + r, y);
      c.arcTo(x + bwid, y, x + bwid, y + bhei, r);
      c.arcTo(x + bwid, y + bhei, x, y + bhei, r);
      c.arcTo(x, y + bhei, x, y, r);
      c.arcTo(x, y, x + bwid, y, r);
      c.closePath();
    }
    if (backStyle === 1) {
      c.fillStyle = this.colour(back);
      c.fill();
    }
    if (bw > 0) {
      c.lineWidth = bw;
      c.strokeStyle = this.colour(border);
      c.stroke();
    }
    return {canvas: canvas.transferToImageBitmap ? canvas.transferToImageBitmap() : canvas, margin: m};
  }
};

/// A label's text on a canvas in its box (device pixels), its background first (none for a
/// see-through label, `back` null): broken at its own line breaks, then wrapped at words within
/// the box, each line's baseline its font's ascent below the line's top, as the desktop draws
/// it; `k` device pixels to a design pixel.
Ondes.drawLabel = function (ctx, text, box, back, fore, px, bold, k) {
  ctx.save();
  if (back !== null) {
    ctx.fillStyle = back;
    ctx.fillRect(box.x, box.y, box.w, box.h);
  }
  ctx.beginPath();
  ctx.rect(box.x, box.y, box.w, box.h);
  ctx.clip();
  ctx.font = (bold ? "bold " : "") + px * k + 'px "Liberation Sans"';
  ctx.fillStyle = fore;
  ctx.textBaseline = "alphabetic";
  ctx.textAlign = "left";
  const ascent = Math.round(ctx.measureText("").fontBoundingBoxAscent);
  const lineHeight = Math.round(px * 1.149) * k;
  let top = box.y;
  for (const paragraph of text.split("\n")) {
    let line = "";
    for (const word of paragraph.split(" ")) {
      const tried = line ? line + " " + word : word;
      if (line && ctx.measureText(tried).width > box.w) {
        ctx.fillText(line, box.x, top + ascent);
        top += lineHeight;
        line = word;
      } else {
        line = tried;
      }
    }
    if (line) ctx.fillText(line, box.x, top + ascent);
    top += lineHeight;
  }
  ctx.restore();
};

/// What lies under a frame's controls: its background, its etched border and its caption.
Ondes.paintFrameUnder = function (ctx, layout, frame, devX, devY, fill) {
  const w = frame.box[2], h = frame.box[3];
  fill(0, 0, w, h, frame.back);
  let top = 0, caption = null;
  if (frame.caption) {
    // Liberation Sans: ascent 0.905 and descent 0.212 of the size, each rounded.
    const size = frame.font.px, ascent = Math.round(size * 0.905), height = ascent + Math.round(size * 0.212);
    top = Math.floor(height / 2);
    caption = {size, ascent, height};
  }
  const outline = (x, y, rw, rh, c) => {
    fill(x, y, rw, 1, c);
    fill(x, y + rh - 1, rw, 1, c);
    fill(x, y, 1, rh, c);
    fill(x + rw - 1, y, 1, rh, c);
  };
  outline(0, top, w - 1, h - top - 1, "#808080");
  outline(1, top + 1, w - 1, h - top - 1, "#ffffff");
  if (caption) {
    const k = layout.k;
    ctx.font = (frame.font.bold ? "bold " : "") + caption.size * k + 'px "Liberation Sans"';
    const textWidth = ctx.measureText(frame.caption).width / k;
    const boxWidth = Math.ceil(textWidth) + 4;
    fill(8, 0, boxWidth, caption.height, frame.back);
    ctx.fillStyle = frame.fore;
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "center";
    ctx.fillText(frame.caption, Math.round((frame.absX + 8 + boxWidth / 2) * k) - devX, Math.round((frame.absY + caption.ascent) * k) - devY);
  }
};
