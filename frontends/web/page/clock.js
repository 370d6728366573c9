"use strict";
// The step clock: steps on a fixed 60 Hz grid of due times, painting once per displayed
// frame. A 120 or 144 Hz display takes a step every other frame or so, a 30 Hz one two a
// frame; a real stall (the tab busy for several frames) drops the steps it missed instead of
// catching up in a burst, and a hidden tab takes none and resumes with no burst.
var Ondes = window.Ondes || (window.Ondes = {});

Ondes.StepClock = class {
  /// `env`: now() in ms, request(callback) for the next displayed frame, cancel(handle).
  constructor(env, onStep, onFrame) {
    this.env = env;
    this.onStep = onStep;
    this.onFrame = onFrame;
    this.period = 1000 / 60;
    // A frame this close to a due time takes its step: frames of a display locked to 60 Hz
    // come a hair early or late.
    this.early = this.period / 4;
    // Later than this, steps are dropped, not caught up.
    this.stall = 4 * this.period;
    this.running = false;
    this.hidden = false;
    this.pending = null;
    this.due = 0;
    this.steps = 0;
  }

  /// Steps follow the clock while `on`.
  setRunning(on) {
    if (on && !this.running) this.due = this.env.now() + this.period;
    this.running = on;
    if (on) this.request();
  }

  /// Paint at the next displayed frame, steps or not.
  request() {
    if (this.pending === null && !this.hidden) this.pending = this.env.request(() => this.frame());
  }

  /// The tab was hidden or shown again.
  setHidden(hidden) {
    this.hidden = hidden;
    if (hidden) {
      if (this.pending !== null) this.env.cancel(this.pending);
      this.pending = null;
      return;
    }
    this.due = this.env.now() + this.period;
    this.request();
  }

  frame() {
    this.pending = null;
    if (this.hidden) return;
    const now = this.env.now();
    if (this.running) {
      if (now - this.due > this.stall) this.due = now;  // a stall: what it missed is dropped
      while (this.running && now >= this.due - this.early) {
        this.onStep(this.due);
        ++this.steps;
        this.due += this.period;
      }
    }
    this.onFrame();
    if (this.running) this.request();
  }
};

/// The browser's own clock and frames.
Ondes.browserFrames = {
  now: () => performance.now(),
  request: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

/// Frames driven by hand, at times the caller says: for tests, in place of the browser's.
Ondes.ManualFrames = class {
  constructor(start) {
    this.time = start;
    this.callback = null;
  }
  now() {
    return this.time;
  }
  request(callback) {
    this.callback = callback;
    return 1;
  }
  cancel() {
    this.callback = null;
  }
  /// A displayed frame at `time` ms.
  frame(time) {
    this.time = time;
    const callback = this.callback;
    this.callback = null;
    if (callback) callback(time);
  }
};
