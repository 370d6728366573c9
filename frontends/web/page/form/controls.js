"use strict";
// One form as the page shows it: frames with their canvases, buttons, option buttons, the
// speed bar and labels as real HTML controls at the design's places, in its tab order. Input
// reaches the program through `page.event`, one event at a time.
var Ondes = window.Ondes || (window.Ondes = {});

Ondes.FormView = class {
  constructor(page, description, stage) {
    this.page = page;
    this.d = description;
    this.id = description.id;
    this.stage = stage;
    this.controls = new Map();  // index -> {c: description, el, canvas, ...}
    this.canvases = [];  // {index (-1: the form), c, canvas, revision}
    stage.textContent = "";
    // The tab around the design too, as the window of an enlarged program covers the display.
    stage.style.background = document.body.style.background = description.back;
    document.title = description.caption || "Ondes mécaniques";

    const formCanvas = document.createElement("canvas");
    formCanvas.className = "form-canvas placed";
    formCanvas.setAttribute("aria-hidden", "true");
    stage.appendChild(formCanvas);
    this.canvases.push({index: -1, c: null, canvas: formCanvas, revision: null});

    // A label is windowless: its container's canvas draws it, among the shapes and lines in the
    // order the program stacks them, under every control that has a window of its own. Its
    // element only holds its text, unseen, for a screen reader: before the container's first
    // control with a window, labels among themselves in the design's order.
    const firstWindowed = new Map();  // container element -> its first windowed control's
    for (const c of description.controls) {
      const parent = c.in < 0 ? stage : this.controls.get(c.in).el;
      const entry = {c, el: null};
      switch (c.kind) {
        case "frame": this.frame(entry); break;
        case "label": this.label(entry); break;
        case "button": this.button(entry); break;
        case "option": this.option(entry); break;
        case "scroll": this.scroll(entry); break;
      }
      entry.el.dataset.name = c.name;
      entry.el.classList.add("placed");
      if (c.kind === "label") {
        parent.insertBefore(entry.el, firstWindowed.get(parent) || null);
      } else {
        parent.appendChild(entry.el);
        if (!firstWindowed.has(parent)) firstWindowed.set(parent, entry.el);
      }
      this.controls.set(c.i, entry);
    }
    this.stateRevision = null;
    this.sync();
  }

  /// The controls Tab stops on, in order: the design's indices first, then the rest, each in
  /// the order of the controls; none that is hidden or disabled.
  tabOrder() {
    const stops = [];
    for (const e of this.controls.values()) {
      const el = e.input || (e.c.kind === "button" ? e.el : null);
      if (el && !el.disabled && el.getClientRects().length > 0) stops.push(el);
    }
    const rank = (el) => (el.tabIndex > 0 ? el.tabIndex : Infinity);
    return stops.map((el, k) => ({el, k})).sort((a, b) => rank(a.el) - rank(b.el) || a.k - b.k).map((s) => s.el);
  }

  // ---- Building ----

  frame(e) {
    const el = document.createElement("div");
    el.className = "frame";
    const canvas = document.createElement("canvas");
    canvas.className = "placed";
    canvas.setAttribute("aria-hidden", "true");
    el.appendChild(canvas);
    e.el = el;
    e.canvas = canvas;
    this.canvases.push({index: e.c.i, c: e.c, canvas, revision: null});
    // The pointer over a frame, in twips from its corner: what the screen's instruments
    // follow. Mouse, finger and pen alike.
    const send = (at, action) => {
      const r = el.getBoundingClientRect(), twips = 15 / this.layout.scale;
      const x = (at.clientX - r.left) * twips, y = (at.clientY - r.top) * twips;
      this.page.event(() => this.page.m._ondes_pointer(this.id, e.c.i, action, x, y));
    };
    // On a frame with a picture menu a finger or pen may be a long press, which, as a right
    // click, opens the menu and leaves the instruments alone: its press waits until it lifts
    // or moves beyond the long press's slop, and the long press drops it.
    let held = null, dropped = null;
    const deliver = () => {
      const at = held;
      held = null;
      send(at, 0);
    };
    if (e.c.markers) {
      Ondes.pictureMenu.attach(this.page, this, e, (id) => {
        if (held && held.pointerId === id) {
          held = null;
          dropped = id;
        }
      });
    }
    el.addEventListener("pointerdown", (ev) => {
      if (ev.button !== 0 || ev.target !== e.canvas) return;
      el.setPointerCapture(ev.pointerId);
      if (e.c.markers && ev.pointerType !== "mouse") {
        held = {pointerId: ev.pointerId, clientX: ev.clientX, clientY: ev.clientY};
        dropped = null;
        return;
      }
      send(ev, 0);
    });
    el.addEventListener("pointermove", (ev) => {
      if (!el.hasPointerCapture(ev.pointerId) || dropped === ev.pointerId) return;
      if (held && held.pointerId === ev.pointerId) {
        if (Math.hypot(ev.clientX - held.clientX, ev.clientY - held.clientY) < Ondes.pictureMenu.longPress.slop) return;
        deliver();
      }
      send(ev, 1);
    });
    el.addEventListener("pointerup", (ev) => {
      if (dropped === ev.pointerId) {
        dropped = null;
        return;
      }
      if (!el.hasPointerCapture(ev.pointerId)) return;
      if (held && held.pointerId === ev.pointerId) deliver();
      send(ev, 2);
    });
    el.addEventListener("pointercancel", (ev) => {
      // The browser took the touch for itself: nothing held reaches the instruments.
      if (held && held.pointerId === ev.pointerId) held = null;
      if (dropped === ev.pointerId) dropped = null;
    });
  }

  label(e) {
    const el = document.createElement("div");
    el.className = "label";
    el.textContent = e.c.caption;
    el.style.fontWeight = e.c.font.bold ? "bold" : "normal";
    e.el = el;
  }

  static tabIndex(c) {
    // The design's indices first, in order, then the rest in creation order: HTML's own rule
    // for positive indices before zeros.
    return c.tab >= 0 ? c.tab + 1 : 0;
  }

  static faces(el, face) {
    const [r, g, b] = [1, 3, 5].map((i) => parseInt(face.substr(i, 2), 16));
    const tone = (f) => "rgb(" + [r, g, b].map((v) => Math.min(255, Math.round(v * f))).join(",") + ")";
    el.style.setProperty("--face", face);
    el.style.setProperty("--light", tone(1.1));
    el.style.setProperty("--dark", tone(1 / 1.5));
  }

  button(e) {
    const el = document.createElement("button");
    el.type = "button";
    el.className = "button";
    const text = document.createElement("span");
    text.textContent = e.c.caption;
    el.appendChild(text);
    el.style.background = e.c.back;
    el.style.fontWeight = e.c.font.bold ? "bold" : "normal";
    Ondes.FormView.faces(el, e.c.back);
    el.tabIndex = Ondes.FormView.tabIndex(e.c);
    // One press is one Click: a tap, a click, Space or Enter all come as one click event.
    el.addEventListener("click", () => this.page.event(() => this.page.m._ondes_click(this.id, e.c.i)));
    e.el = el;
  }

  option(e) {
    const el = document.createElement("label");
    el.className = "option";
    el.style.background = e.c.back;
    el.style.color = e.c.fore;
    el.style.fontWeight = e.c.font.bold ? "bold" : "normal";
    const input = document.createElement("input");
    input.type = "radio";
    input.name = "ondes-" + this.id + "-" + e.c.in;  // a group: the options of one container
    input.tabIndex = Ondes.FormView.tabIndex(e.c);
    const text = document.createElement("span");
    text.textContent = e.c.caption;
    el.append(input, text);
    // A click, a tap, Space or an arrow key of the group: one click, even on the chosen
    // one, which brings its screen to the front as on the desktop.
    input.addEventListener("click", () => this.page.event(() => this.page.m._ondes_click(this.id, e.c.i)));
    e.el = el;
    e.input = input;
  }

  scroll(e) {
    const c = e.c;
    const el = document.createElement("div");
    el.className = "scroll";
    const left = document.createElement("div"), right = document.createElement("div");
    // Their triangles are drawn by the style sheet: the embedded fonts have none.
    left.className = "arrow left";
    right.className = "arrow right";
    left.setAttribute("aria-hidden", "true");
    right.setAttribute("aria-hidden", "true");
    const input = document.createElement("input");
    input.type = "range";
    input.min = c.min;
    input.max = c.max;
    input.step = Math.max(1, c.small);
    input.tabIndex = Ondes.FormView.tabIndex(c);
    input.setAttribute("aria-label", "vitesse");
    el.append(left, input, right);
    e.el = el;
    e.input = input;
    const set = (v) => {
      v = Math.max(c.min, Math.min(c.max, Math.round(v)));
      if (v === Number(input.value) && v === e.value) return;
      input.value = v;
      e.value = v;
      this.page.event(() => this.page.m._ondes_scroll(this.id, c.i, v));
    };
    input.addEventListener("input", () => set(Number(input.value)));
    input.addEventListener("keydown", (ev) => {
      // Page Up and Page Down move by the bar's large change, as on the desktop.
      if (ev.key === "PageUp" || ev.key === "PageDown") {
        ev.preventDefault();
        set(e.value + (ev.key === "PageUp" ? 1 : -1) * c.large);
      }
    });
    // Mouse, finger and pen alike (Pointer Events): the thumb follows a drag; a press on the
    // trough moves by the large change towards it; the arrows by the small one, repeating
    // while held. A press leaves the keyboard's focus where it was (its default, which would
    // focus the bar, is prevented): a presenter's Page Down then steps, as before the press,
    // instead of moving the bar. Tab still reaches it.
    input.addEventListener("pointerdown", (ev) => {
      if (ev.button !== 0) return;
      ev.preventDefault();
      const track = input.getBoundingClientRect();
      const thumb = track.height;  // a square thumb
      const span = Math.max(1, track.width - thumb);
      const at = (x) => c.min + ((x - track.left - thumb / 2) / span) * (c.max - c.min);
      const thumbLeft = track.left + ((e.value - c.min) / Math.max(1, c.max - c.min)) * span;
      if (ev.clientX >= thumbLeft && ev.clientX < thumbLeft + thumb) {
        const grab = ev.clientX - thumbLeft - thumb / 2;
        input.setPointerCapture(ev.pointerId);
        const move = (m) => set(at(m.clientX - grab));
        const end = () => {
          input.removeEventListener("pointermove", move);
          input.removeEventListener("pointerup", end);
          input.removeEventListener("pointercancel", end);
        };
        input.addEventListener("pointermove", move);
        input.addEventListener("pointerup", end);
        input.addEventListener("pointercancel", end);
      } else {
        set(e.value + (ev.clientX < thumbLeft ? -1 : 1) * c.large);
      }
    });
    const arrow = (button, direction) => {
      button.addEventListener("pointerdown", (ev) => {
        if (ev.button !== 0) return;
        ev.preventDefault();
        button.setPointerCapture(ev.pointerId);
        button.classList.add("down");
        set(e.value + direction * c.small);
        let repeat = setTimeout(function again() {
          set(e.value + direction * c.small);
          repeat = setTimeout(again, 50);
        }, 400);
        const end = () => {
          clearTimeout(repeat);
          button.classList.remove("down");
          button.removeEventListener("pointerup", end);
          button.removeEventListener("pointercancel", end);
        };
        button.addEventListener("pointerup", end);
        button.addEventListener("pointercancel", end);
      });
    };
    arrow(left, -1);
    arrow(right, 1);
  }

  // ---- After each event ----

  /// Takes the program's state of the elements (boxes, visibility, values) when it moved, and
  /// notes the canvases whose drawing changed. True when something is to be painted.
  sync() {
    const m = this.page.m;
    const revision = m._ondes_state_revision(this.id);
    let dirty = false;
    if (revision !== this.stateRevision) {
      this.stateRevision = revision;
      const at = m._ondes_state(this.id) >> 2, n = m._ondes_length();
      const numbers = m.HEAP32;
      let moved = false;
      for (let p = at; p < at + n; p += 11) {
        const e = this.controls.get(numbers[p]);
        const box = [numbers[p + 1], numbers[p + 2], numbers[p + 3], numbers[p + 4]];
        if (!e.box || box.some((v, j) => v !== e.box[j])) moved = true;
        e.box = box;
        const clip = numbers[p + 9] > 0 && numbers[p + 10] > 0 ? [numbers[p + 7], numbers[p + 8], numbers[p + 9], numbers[p + 10]] : null;
        if (String(clip) !== String(e.clip || null)) moved = true;
        e.clip = clip;
        const hidden = numbers[p + 5] === 0;
        if (e.el.hidden !== hidden) {
          // Only when it changes: a write to the style costs even when it changes nothing.
          e.el.hidden = hidden;
          e.el.style.display = hidden ? "none" : "";
        }
        const value = numbers[p + 6];
        if (e.c.kind === "option" && e.input.checked !== (value === 1)) e.input.checked = value === 1;
        if (e.c.kind === "scroll" && e.value !== value) {
          e.value = value;
          e.input.value = value;
        }
        if (e.c.kind === "label" && e.captionRevision !== value) {
          if (e.captionRevision !== undefined) e.el.textContent = e.c.caption = m.UTF8ToString(m._ondes_caption(this.id, e.c.i));
          e.captionRevision = value;
        }
      }
      if (moved && this.layout) this.place(this.layout);
    }
    for (const k of this.canvases) {
      const r = m._ondes_paint_revision(this.id, k.index);
      if (r !== k.revision) {
        k.revision = r;
        k.dirty = true;
        dirty = true;
      }
    }
    return dirty;
  }

  /// Places every element for a layout, and makes the canvases as large as they show.
  place(layout) {
    this.layout = layout;
    const stage = this.stage;
    stage.style.left = layout.css(layout.originX);
    stage.style.top = layout.css(layout.originY);
    stage.style.width = layout.css(layout.device(this.d.w));
    stage.style.height = layout.css(layout.device(this.d.h));
    stage.style.setProperty("--s", layout.scale + "px");
    stage.style.setProperty("--line", layout.line());
    this.formDevice = {x: 0, y: 0, w: layout.device(this.d.w), h: layout.device(this.d.h)};
    for (const e of this.controls.values()) {
      const parent = e.c.in < 0 ? null : this.controls.get(e.c.in);
      e.absX = (parent ? parent.absX : 0) + e.box[0];
      e.absY = (parent ? parent.absY : 0) + e.box[1];
      e.c.absX = e.absX;
      e.c.absY = e.absY;
      e.device = layout.deviceBox(e.absX, e.absY, e.box[2], e.box[3]);
      const origin = parent ? parent.device : {x: 0, y: 0};
      const s = e.el.style;
      s.left = layout.css(e.device.x - origin.x);
      s.top = layout.css(e.device.y - origin.y);
      s.width = layout.css(e.device.w);
      s.height = layout.css(e.device.h);
      if (e.c.font) s.fontSize = e.c.font.px * layout.scale + "px";
      if (e.c.kind === "label") this.clipLabel(e, layout);
      if (e.c.kind === "scroll") {
        // Arrows and thumb are square, as tall as the bar.
        s.setProperty("--thumb", layout.css(e.device.h));
        for (const a of e.el.querySelectorAll(".arrow")) a.style.width = layout.css(e.device.h);
      }
    }
    for (const k of this.canvases) {
      const box = k.index < 0 ? this.formDevice : this.controls.get(k.index).device;
      k.w = box.w;
      k.h = box.h;
      // A canvas handed to the painting worker is given its size there.
      if (!k.key && k.canvas.width !== box.w) k.canvas.width = box.w;
      if (!k.key && k.canvas.height !== box.h) k.canvas.height = box.h;
      k.canvas.style.width = layout.css(box.w);
      k.canvas.style.height = layout.css(box.h);
      k.dirty = true;
      k.whole = true;
      k.under = k.image = null;  // the still background, at this size
      k.canvasOnly = false;
    }
  }

  /// A label shown only within its clip, on the same whole device pixels as the canvas's fills
  /// are cut to: text that reaches beyond it (a ruler's last number) leaves the frame's border alone.
  clipLabel(e, layout) {
    let inset = "";
    if (e.clip) {
      const parent = e.c.in < 0 ? null : this.controls.get(e.c.in);
      const c = layout.deviceBox((parent ? parent.absX : 0) + e.clip[0], (parent ? parent.absY : 0) + e.clip[1], e.clip[2], e.clip[3]);
      const d = e.device, side = (v) => layout.css(Math.max(0, v));
      inset = "inset(" + [c.y - d.y, d.x + d.w - (c.x + c.w), d.y + d.h - (c.y + c.h), c.x - d.x].map(side).join(" ") + ")";
    }
    if (e.inset !== inset) {
      // Only when it changes: a write to the style costs even when it changes nothing.
      e.el.style.clipPath = inset;
      e.inset = inset;
    }
  }

  /// Repaints, on every canvas whose drawing changed since it was last painted, what changed:
  /// the old and new places of what moved or changed its look; all of it after a new layout.
  paint() {
    if (!this.layout) return;
    const m = this.page.m;
    for (const k of this.canvases) {
      if (!k.dirty) continue;
      k.dirty = false;
      const e = k.index < 0 ? null : this.controls.get(k.index);
      if (e && !k.canvasOnly && this.page.painting && (k.key || !k.ctx)) {
        this.paintInWorker(k, e);
        continue;
      }
      // Asked for once per canvas: the call costs microseconds a frame, even for the same context.
      // A frame's canvas takes pixels made in memory and the canvas's own drawing in turn, so
      // it blends as the blending measured for the memory (Ondes.Raster.contextOptions).
      const ctx = k.ctx || (k.ctx = k.canvas.getContext("2d", e ? Ondes.Raster.contextOptions : {}));
      if (e && !k.whole && !k.canvasOnly) {
        if (this.paintInMemory(k, e, ctx)) continue;
        // Not here: the canvas paints all of it once, then what changed, as the program says.
        k.canvasOnly = k.whole = true;
      }
      const size = e ? e.box : [0, 0, this.d.w, this.d.h];
      const at = m._ondes_changes(this.id, k.index, size[2], size[3]) >> 2, n = m._ondes_length();
      if (!k.whole && n === 0) continue;
      let parts = m.HEAP32.slice(at, at + n);
      if (parts.length > 4 * 16) {
        // Many parts (markers moving all along a frame): one box around them clips faster.
        const all = [Infinity, Infinity, -Infinity, -Infinity];
        for (let i = 0; i < parts.length; i += 4) {
          all[0] = Math.min(all[0], parts[i]);
          all[1] = Math.min(all[1], parts[i + 1]);
          all[2] = Math.max(all[2], parts[i + 2]);
          all[3] = Math.max(all[3], parts[i + 3]);
        }
        parts = all;
      }
      if (e) m._ondes_raster_stale(this.id, k.index);
      this.paintCanvas(k, ctx, this.layout, k.whole ? null : parts);
      k.whole = false;
    }
  }

  /// Paints a canvas, all of it or only within `parts` (boxes of four integers, left, top,
  /// right, bottom, in the container's design pixels), each cut to whole device pixels as
  /// the fills are.
  paintCanvas(k, ctx, layout, parts) {
    if (parts) {
      const e = k.index < 0 ? null : this.controls.get(k.index);
      const baseX = e ? e.absX : 0, baseY = e ? e.absY : 0;
      const devX = e ? e.device.x : 0, devY = e ? e.device.y : 0, q = layout.k;
      ctx.save();
      ctx.beginPath();
      for (let i = 0; i < parts.length; i += 4) {
        const x0 = Math.round((baseX + parts[i]) * q) - devX, y0 = Math.round((baseY + parts[i + 1]) * q) - devY;
        const x1 = Math.round((baseX + parts[i + 2]) * q) - devX, y1 = Math.round((baseY + parts[i + 3]) * q) - devY;
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
      }
      ctx.clip();
      this.paintCanvas(k, ctx, layout, null);
      ctx.restore();
      return;
    }
    const m = this.page.m;
    const at = m._ondes_paint(this.id, k.index) >> 2, n = m._ondes_length();
    const ops = m.HEAP32.subarray(at, at + n);
    const caption = this.caption || (this.caption = (i) => this.controls.get(i).c.caption);
    if (k.index < 0) {
      this.page.painter.paint(ctx, layout, 0, 0, 0, 0, ops, (fill) => fill(0, 0, this.d.w, this.d.h, this.d.back), caption);
      return;
    }
    const e = this.controls.get(k.index);
    const device = layout === this.layout ? e.device : layout.deviceBox(e.absX, e.absY, e.box[2], e.box[3]);
    this.page.painter.paint(ctx, layout, e.absX, e.absY, device.x, device.y, ops, (fill) =>
      Ondes.paintFrameUnder(ctx, layout, Object.assign({box: e.box}, e.c), device.x, device.y, fill), caption);
  }

  /// What lies under a frame's controls, painted once for this layout, as w x h RGBA.
  under(e, w, h) {
    const layout = this.layout, painter = this.page.painter;
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    const under = c.getContext("2d", {willReadFrequently: true});
    painter.paint(under, layout, e.absX, e.absY, e.device.x, e.device.y, [], (fill) =>
      Ondes.paintFrameUnder(under, layout, Object.assign({box: e.box}, e.c), e.device.x, e.device.y, fill));
    return under.getImageData(0, 0, w, h).data;
  }

  /// Has the painting worker repaint a frame from its drawing list now.
  paintInWorker(k, e) {
    const painting = this.page.painting, m = this.page.m;
    if (k.w === 0 || k.h === 0) return;
    if (!k.key) painting.adopt(k);
    if (!k.under) {
      painting.begin(k, k.w, k.h, {baseX: e.absX, baseY: e.absY, devX: e.device.x, devY: e.device.y, k: this.layout.k},
                     new Uint8Array(this.under(e, k.w, k.h).buffer));
      k.under = true;
    }
    const at = m._ondes_paint(this.id, k.index) >> 2, n = m._ondes_length();
    painting.paint(k, m.HEAP32.slice(at, at + n));
    k.whole = false;
  }

  /// The worker cannot paint that canvas (it holds what is not laid in memory): a canvas of
  /// the page's own takes its place, painted here from now on.
  leaveWorker(key) {
    const k = this.canvases.find((c) => c.key === key);
    if (!k) return;
    this.page.painting.drop(k);
    const fresh = document.createElement("canvas");
    fresh.className = k.canvas.className;
    fresh.setAttribute("aria-hidden", "true");
    fresh.style.cssText = k.canvas.style.cssText;
    fresh.width = k.w;
    fresh.height = k.h;
    k.canvas.replaceWith(fresh);
    k.canvas = fresh;
    if (k.index >= 0) this.controls.get(k.index).canvas = fresh;
    k.ctx = null;
    k.canvasOnly = k.whole = k.dirty = true;
    // Painted now, before the browser shows the fresh canvas empty.
    this.paint();
  }

  /// The form is no longer shown: the worker lets go of its canvases.
  dispose() {
    if (!this.page.painting) return;
    for (const k of this.canvases) this.page.painting.drop(k);
  }

  /// Repaints what changed in a frame in the program's own memory, as the canvas would paint
  /// it, and puts it on the canvas in one call; false, having put nothing, where it cannot.
  paintInMemory(k, e, ctx) {
    const layout = this.layout, raster = this.page.raster, painter = this.page.painter, m = this.page.m;
    const w = k.canvas.width, h = k.canvas.height, id = this.id, index = k.index;
    if (w === 0 || h === 0 || !raster.handOver(m)) return false;
    if (!k.under) {
      // Asked first: a frame too large for the program's memory is not painted twice.
      const back = m._ondes_raster_begin(id, index, w, h, e.absX, e.absY, e.device.x, e.device.y, layout.k);
      if (!back) return false;
      const pixels = this.under(e, w, h);
      m.HEAPU8.set(pixels, back);
      k.under = true;
      k.image = null;
    }
    // The program's functions for this canvas, made once.
    const calls = k.calls || (k.calls = {
      repaint: () => m._ondes_raster_repaint(id, index),
      wanted: () => m._ondes_raster_wanted(id, index),
      sprite: (sw, sh, margin) => m._ondes_raster_sprite(id, index, sw, sh, margin),
      image: () => m._ondes_raster_image(id, index),
      box: () => m._ondes_raster_box(id, index),
    });
    const result = raster.repaint(m, calls, painter, layout.k, ctx, k, w, h);
    if (result === 3) return false;
    raster.repaints++;
    return true;
  }

  /// The frame's picture as the desktop saves it: its design size, one pixel a design pixel,
  /// with the labels it holds where they stand.
  picture(frameIndex) {
    const e = this.controls.get(frameIndex);
    const canvas = document.createElement("canvas");
    canvas.width = e.box[2];
    canvas.height = e.box[3];
    const layout = new Ondes.Layout(this.d.w, this.d.h, this.d.w, this.d.h, 1);
    const ctx = canvas.getContext("2d");
    this.paintCanvas(this.canvases.find((k) => k.index === frameIndex), ctx, layout);
    return canvas;
  }

  find(name) {
    for (const e of this.controls.values()) if (e.c.name === name) return e;
    return null;
  }
};
