"use strict";
// The page: starts the program on Form1, or on the form named after # in the address, shows
// the form in front, hands it each event one at a time, then shows what changed, painting at
// most once per displayed frame.
var Ondes = window.Ondes || (window.Ondes = {});

Ondes.Page = class {
  constructor(module, painting) {
    this.m = module;
    // The worker that paints the frames' canvases, or null: the page paints them itself.
    this.painting = painting;
    if (painting) painting.onCannot = (key) => this.view && this.view.leaveWorker(key);
    this.stage = document.getElementById("stage");
    this.painter = new Ondes.Painter();
    this.raster = new Ondes.Raster();
    this.view = null;
    this.firstPicture = null;
    this.clock = new Ondes.StepClock(Ondes.browserFrames, (due) => this.step(due), () => this.paint());
    addEventListener("resize", () => this.relayout());
    // A change of devicePixelRatio (browser zoom, another screen) comes as a resize too, but
    // not always: watch the resolution itself.
    const watchRatio = () => {
      matchMedia("(resolution: " + devicePixelRatio + "dppx)").addEventListener("change", () => {
        this.relayout();
        watchRatio();
      }, {once: true});
    };
    watchRatio();
    document.addEventListener("visibilitychange", () => this.clock.setHidden(document.hidden));
    this.clock.hidden = document.hidden;
    addEventListener("hashchange", () => this.start());
    // Keys the focused control leaves alone go to the form: the screens' instruments and a
    // presenter's remote.
    document.addEventListener("keydown", (ev) => {
      if (!this.view || ev.defaultPrevented) return;
      // Ctrl+C and Ctrl+S: what their entries of the frame's menu do, as on the desktop.
      if ((ev.ctrlKey || ev.metaKey) && !ev.altKey && (ev.key === "c" || ev.key === "s")) {
        const frame = [...this.view.controls.values()].find((e) => e.c.kind === "frame" && e.c.markers);
        if (!frame || (ev.key === "c" && String(getSelection()))) return;
        ev.preventDefault();
        Ondes.pictureMenu.shortcut(this, this.view, frame, ev.key === "c" ? "Ctrl+C" : "Ctrl+S");
        return;
      }
      if (ev.ctrlKey || ev.altKey || ev.metaKey) return;
      // Tab visits every control in the design's order, as on the desktop. A browser would
      // stop on one option of a group, and reach the group at its chosen option: the page
      // moves the focus itself, and leaves to the browser only Tab past the last control or
      // before the first. From nowhere, Tab starts at the first (Shift+Tab at the last).
      // WebKitGTK names Shift+Tab "Unidentified" (what the keyboard gives then is ISO_Left_Tab,
      // which it does not name): the key is known by its place on the keyboard.
      if (ev.key === "Tab" || (ev.key === "Unidentified" && ev.code === "Tab")) {
        const order = this.view.tabOrder(), at = order.indexOf(document.activeElement);
        const nowhere = !document.activeElement || document.activeElement === document.body;
        const next = at >= 0 ? order[at + (ev.shiftKey ? -1 : 1)] : nowhere ? order[ev.shiftKey ? order.length - 1 : 0] : null;
        if (next) {
          ev.preventDefault();
          next.focus();
        }
        return;
      }
      const key = ev.key === "PageDown" && ev.shiftKey ? Ondes.Page.keys.ShiftPageDown : Ondes.Page.keys[ev.key];
      if (key === undefined) return;
      let used = false;
      this.event(() => { used = this.m._ondes_key(this.view.id, key, ev.repeat ? 1 : 0) === 1; });
      if (used) ev.preventDefault();
    });
    // The second press of a double click whose first opened another form lands on that form:
    // it is dropped whole, down to its click and double click, when it comes at the first
    // press's place within a double click's time. A deliberate press later is delivered.
    this.lastPress = null;  // {x, y, time, slop} of the last press
    this.opened = null;  // the form in front, shown by the press in `by`
    this.dropping = false;
    addEventListener("pointerdown", (ev) => {
      const o = this.opened, p = {x: ev.clientX, y: ev.clientY, time: ev.timeStamp, slop: ev.pointerType === "mouse" ? 8 : 24};
      this.dropping = !!o && !!this.view && o.view === this.view.id && p.time - o.by.time < Ondes.Page.doubleClickTime &&
                      Math.abs(p.x - o.by.x) <= o.by.slop && Math.abs(p.y - o.by.y) <= o.by.slop;
      this.lastPress = p;
      if (this.dropping) this.opened = null;
    }, true);
    for (const type of ["pointerdown", "pointerup", "mousedown", "mouseup", "click", "dblclick"]) {
      addEventListener(type, (ev) => {
        // A click of the keyboard's (detail 0) is no part of a press.
        if (!this.dropping || (type === "click" && ev.detail === 0)) return;
        ev.preventDefault();
        ev.stopImmediatePropagation();
        if (type === "dblclick") this.dropping = false;
      }, true);
    }
    addEventListener("keydown", () => { this.dropping = false; }, true);
    // A double click outside the design: the browser's full screen, for a projector.
    document.addEventListener("dblclick", (ev) => {
      if (this.stage.contains(ev.target) && ev.target !== this.stage) return;
      if (document.fullscreenElement) document.exitFullscreen();
      else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
    });
    Ondes.backgroundMenu.attach(this);
    this.start();
  }

  /// The longest time between the presses of a double click, in milliseconds: the usual default.
  static get doubleClickTime() {
    return 500;
  }

  /// The keys a form is told of, by their number in the program.
  static get keys() {
    return {m: 0, M: 0, F1: 1, PageDown: 2, PageUp: 3, b: 4, B: 4, ".": 5, Escape: 6, ShiftPageDown: 7};
  }

  /// The program afresh, on the form the address names. Whatever starts it (the "Relancer"
  /// button, a new address), the ended message goes.
  start() {
    if (this.ended) {
      this.ended = false;
      if (this.endedBox) this.endedBox.remove();
      this.endedBox = null;
    }
    // A touch screen: the help names the long press too.
    this.m._ondes_set_touch_screen(navigator.maxTouchPoints > 0 ? 1 : 0);
    this.m.ccall("ondes_start", null, ["string"], [this.addressedName()]);
    this.sync();
  }

  /// The form the address names after "#", for the program to find among its own: "" where it
  /// names none it could have, which opens the first. A stray "%" is no escape to decode, and
  /// a name longer than any form's is none of them: handed over on the program's stack (as
  /// ccall hands strings), it could be longer than the stack.
  addressedName() {
    let name;
    try {
      name = decodeURIComponent(location.hash.replace(/^#/, ""));
    } catch (e) {
      return "";
    }
    return new TextEncoder().encode(name).length <= this.m._ondes_longest_name() ? name : "";
  }

  /// Runs one input event in the program, then shows what it changed.
  event(handler) {
    if (this.ended) return;
    handler();
    this.sync();
  }

  step(due) {
    this.m._ondes_tick(due);
    this.sync();
  }

  /// After an event: the form in front, its elements' state, what is to be repainted, whether
  /// the clock runs.
  sync() {
    const m = this.m;
    if (m._ondes_ended()) {
      this.showEnded();
      return;
    }
    const front = m._ondes_front();
    if (!this.view || this.view.id !== front) {
      Ondes.pictureMenu.close();
      const focused = this.view && this.stage.contains(document.activeElement);
      if (this.view) this.view.dispose();
      this.view = front ? new Ondes.FormView(this, JSON.parse(m.UTF8ToString(m._ondes_describe(front))), this.stage) : null;
      // Shown by the last press, if the next one comes soon enough to be its double click.
      this.opened = this.view && this.lastPress ? {view: front, by: this.lastPress} : null;
      if (this.view) this.view.place(this.layoutFor(this.view));
      if (focused) document.body.focus();
    } else {
      this.view.sync();
    }
    this.clock.setRunning(m._ondes_running() === 1);
    this.clock.request();
  }

  layoutFor(view) {
    return new Ondes.Layout(view.d.w, view.d.h, innerWidth, innerHeight, devicePixelRatio || 1);
  }

  relayout() {
    if (!this.view) return;
    this.view.place(this.layoutFor(this.view));
    this.clock.request();
  }

  paint() {
    if (!this.view) return;
    this.view.paint();
    if (this.firstPicture === null) {
      // When it shows: once the worker has painted what it was given, where it paints.
      const mark = () => {
        this.firstPicture = performance.now();
        performance.mark("ondes-first-picture");
      };
      this.firstPicture = -1;
      if (this.painting) this.painting.painted().then(mark);
      else mark();
    }
  }

  /// A page cannot close its tab: it says the program has ended, and offers to start again.
  showEnded() {
    if (this.ended) return;
    this.ended = true;
    if (this.view) this.view.dispose();
    this.view = null;
    this.clock.setRunning(false);
    Ondes.pictureMenu.close();
    const stage = this.stage;
    stage.textContent = "";
    stage.removeAttribute("style");
    document.body.style.background = "";
    document.title = "Ondes mécaniques";
    const box = document.createElement("div");
    box.className = "ended";
    const text = document.createElement("p");
    text.textContent = "Le programme est terminé.";
    const again = document.createElement("button");
    again.type = "button";
    again.textContent = "Relancer le programme";
    again.addEventListener("click", () => this.start());
    box.append(text, again);
    this.endedBox = box;
    document.body.appendChild(box);
    again.focus();
  }
};

// ---- For tests and measurements: the program's state, and frames driven by hand ----
Ondes.testing = {
  /// From now on frames come only from frame(time): a simulated display and clock.
  manualClock(start) {
    const page = Ondes.page, frames = new Ondes.ManualFrames(start || 0);
    page.clock.env = frames;
    page.clock.pending = null;
    page.clock.hidden = false;
    if (page.clock.running) page.clock.due = frames.now() + page.clock.period;
    page.clock.request();
    this.frames = frames;
  },
  frame(time) {
    this.frames.frame(time);
  },
  /// The form in front, its simulation clock, the steps taken, whether its timer runs.
  state() {
    const page = Ondes.page, m = page.m;
    if (page.ended) return {ended: true};
    return {
      form: page.view ? page.view.d.name : null,
      clock: page.view ? m._ondes_clock(page.view.id) : 0,
      steps: page.clock.steps,
      running: m._ondes_running() === 1,
      scale: page.view && page.view.layout ? page.view.layout.scale : 0,
    };
  },
  /// A press of the named control through the program, as a click would make it.
  click(name) {
    const page = Ondes.page, e = page.view.find(name);
    if (!e) throw new Error("no control " + name);
    page.event(() => page.m._ondes_click(page.view.id, e.c.i));
  },
  setSpeed(value) {
    const page = Ondes.page, e = page.view.find("HScroll1");
    page.event(() => page.m._ondes_scroll(page.view.id, e.c.i, value));
  },
  /// Paints what changed now, as the next frame would.
  paint() {
    Ondes.page.paint();
  },
  /// Resolves once what was painted shows, the painting worker's canvases too.
  settled() {
    return Ondes.page.painting ? Ondes.page.painting.settled() : Promise.resolve();
  },
  /// How many frames were repainted in memory so far, by the page or by its worker, once
  /// what was painted shows.
  repaints() {
    const page = Ondes.page;
    return this.settled().then(() => page.raster.repaints + (page.painting ? page.painting.repaints : 0));
  },
  /// A drawing list handed to the painting worker for the named frame, as the page posts them.
  postToWorker(name, ops) {
    const v = Ondes.page.view, e = v.find(name || "Frame1"), k = v.canvases.find((c) => c.index === e.c.i);
    Ondes.page.painting.paint(k, Int32Array.from(ops));
  },
  /// The named frame made again whole in memory at the next paint, then painted.
  repaintWhole(name) {
    const v = Ondes.page.view, e = v.find(name || "Frame1"), k = v.canvases.find((c) => c.index === e.c.i);
    if (k.key) k.under = null;  // the worker begins it afresh
    else v.page.m._ondes_raster_stale(v.id, k.index);
    k.dirty = true;
    Ondes.page.paint();
  },
  /// The named frame's canvas as a PNG data URL, once what was painted on it shows.
  canvas(name) {
    const e = Ondes.page.view.find(name || "Frame1");
    return this.settled().then(() => e.canvas.toDataURL("image/png"));
  },
  /// What is drawn smooth (anti-aliased) in the named frame, in its pixels: each round
  /// marker's box, shape, border width and style, and each slanted line's ends and width.
  smoothParts(name) {
    const page = Ondes.page, m = page.m, e = page.view.find(name || "Frame1");
    const at = m._ondes_paint(page.view.id, e.c.i) >> 2, n = m._ondes_length();
    const ops = Array.from(m.HEAP32.subarray(at, at + n)), rounds = [], lines = [];
    for (let i = 0; i < ops.length;) {
      if (ops[i] === Ondes.Op.fill) {
        i += 6;
      } else if (ops[i] === Ondes.Op.round) {
        rounds.push({box: ops.slice(i + 1, i + 5), shape: ops[i + 5], borderStyle: ops[i + 9], borderWidth: ops[i + 10]});
        i += 15;
      } else if (ops[i] === Ondes.Op.line) {
        lines.push({ends: ops.slice(i + 1, i + 5), width: ops[i + 5]});
        i += 11;
      } else {
        i += Ondes.Op.size[ops[i]];
      }
    }
    return {rounds, lines};
  },
  /// The picture the page would save of the named frame, as a PNG data URL, and its name.
  picture(name) {
    const page = Ondes.page, e = page.view.find(name || "Frame1");
    return {
      name: Ondes.pictureName(page.view.d.caption, page.m._ondes_clock(page.view.id)) + ".png",
      png: page.view.picture(e.c.i).toDataURL("image/png"),
    };
  },
  /// The bytes the program's memory takes.
  memory() {
    return Ondes.page.m.HEAP8.length;
  },
};

// The frames' captions are drawn on canvases, which draw in a fallback face while Liberation
// Sans is still loading and are not painted again when it comes: the program starts once both
// of its faces are there (or have failed to come).
Ondes.fonts = document.fonts
  ? Promise.all(["", "bold "].map((weight) => document.fonts.load(weight + '16px "Liberation Sans"'))).catch(() => {})
  : Promise.resolve();

Ondes.ready = Promise.all([createOndes(), Ondes.fonts, Ondes.Painting.start()]).then(([module, , painting]) => {
  Ondes.page = new Ondes.Page(module, painting);
  return Ondes.page;
});
