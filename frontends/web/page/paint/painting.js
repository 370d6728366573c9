"use strict";
// The frames' canvases painted by a worker (painting_worker.js): the page hands each canvas
// over once, then posts the drawing list after each step, and the worker repaints it in memory
// and puts it on the canvas. The page's thread, which also takes the pointer and the keys, is
// left with a frame's step and its drawing list. Where a browser has no such worker, or it
// does not start, the page paints as before.
var Ondes = window.Ondes || (window.Ondes = {});

Ondes.Painting = class {
  /// A started worker, or null where the page paints its canvases itself.
  static start() {
    const can = typeof Worker === "function" && typeof OffscreenCanvas === "function" && Ondes.workerSource &&
                typeof HTMLCanvasElement.prototype.transferControlToOffscreen === "function";
    // "?peinture=page" in the address: the page paints them itself, as where there is no worker.
    if (!can || new URLSearchParams(location.search).get("peinture") === "page") return Promise.resolve(null);
    return new Promise((resolve) => {
      let worker;
      const url = URL.createObjectURL(new Blob([Ondes.workerSource], {type: "text/javascript"}));
      const give = (painting) => {
        clearTimeout(late);
        URL.revokeObjectURL(url);
        if (!painting && worker) worker.terminate();
        resolve(painting);
      };
      // A worker that does not answer soon is not waited for.
      const late = setTimeout(() => give(null), 3000);
      try {
        worker = new Worker(url);
      } catch (e) {
        give(null);
        return;
      }
      worker.onerror = () => give(null);
      worker.onmessage = (ev) => {
        if (ev.data.t === "ready") give(ev.data.ok ? new Ondes.Painting(worker) : null);
      };
    });
  }

  constructor(worker) {
    this.worker = worker;
    this.next = 1;
    this.asked = 0;  // the last question put to the worker
    this.answers = new Map();  // its number -> what waits for the answer
    this.repaints = 0;  // made there, for those who measure: as of the last answer
    this.time = 0;  // the worker's time painting them, ms: as of the last answer
    this.onCannot = null;  // (key): the canvas of that key is the page's to paint again
    this.held = 0;  // canvases handed over and not let go
    worker.onerror = null;
    worker.onmessage = (ev) => this.done(ev.data);
  }

  /// Hands a canvas that has never been drawn on to the worker, under a key of its own.
  adopt(k) {
    const canvas = k.canvas.transferControlToOffscreen();
    k.key = this.next++;
    this.held++;
    this.worker.postMessage({t: "canvas", key: k.key, canvas}, [canvas]);
  }

  /// The canvas's size and still background, w x h device pixels of RGBA, at that placement.
  begin(k, w, h, at, pixels) {
    this.worker.postMessage(Object.assign({t: "begin", key: k.key, w, h, pixels: pixels.buffer}, at), [pixels.buffer]);
  }

  /// The drawing list to repaint the canvas from.
  paint(k, ops) {
    this.worker.postMessage({t: "ops", key: k.key, ops}, [ops.buffer]);
  }

  drop(k) {
    if (!k.key) return;
    this.worker.postMessage({t: "drop", key: k.key});
    this.held--;
    k.key = 0;
  }

  done(d) {
    if (d.t === "cannot") {
      if (this.onCannot) this.onCannot(d.key);
    } else if (d.t === "pong") {
      this.repaints = d.repaints;
      this.time = d.time;
      const answered = this.answers.get(d.n);
      this.answers.delete(d.n);
      if (answered) answered();
    }
  }

  /// Resolves once every drawing list posted so far is painted (the worker takes its
  /// messages in turn).
  painted() {
    const n = ++this.asked;
    return new Promise((r) => {
      this.answers.set(n, r);
      this.worker.postMessage({t: "ping", n});
    });
  }

  /// Resolves once every drawing list posted so far is painted and shown.
  settled() {
    return this.painted().then(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  }
};
