"use strict";
// Where the design lands in the tab: the whole form scaled to fit, keeping its shape (exactly
// 1 in an 800 x 600 tab), centred, every edge on a whole device pixel so that canvases and
// bevels stay crisp at any scale and devicePixelRatio.
var Ondes = window.Ondes || (window.Ondes = {});

Ondes.Layout = class {
  constructor(width, height, viewWidth, viewHeight, ratio) {
    this.width = width;  // the form, in design pixels
    this.height = height;
    this.ratio = ratio;  // device pixels per CSS pixel
    this.scale = Math.min(viewWidth / width, viewHeight / height);  // CSS pixels per design pixel
    this.k = this.scale * ratio;  // device pixels per design pixel
    // The form's top left corner, in device pixels of the tab.
    this.originX = Math.max(0, Math.floor((viewWidth * ratio - width * this.k) / 2));
    this.originY = Math.max(0, Math.floor((viewHeight * ratio - height * this.k) / 2));
  }
  /// A design coordinate on the form to whole device pixels from the form's corner.
  device(v) {
    return Math.round(v * this.k);
  }
  /// A box in design pixels (x, y relative to the form) as device pixels: both edges rounded,
  /// so that neighbours share their edges.
  deviceBox(x, y, w, h) {
    const x0 = this.device(x), y0 = this.device(y);
    return {x: x0, y: y0, w: this.device(x + w) - x0, h: this.device(y + h) - y0};
  }
  /// Device pixels as CSS pixels, for style.
  css(d) {
    return d / this.ratio + "px";
  }
  /// One line of a bevel: whole device pixels, at least one.
  line() {
    return Math.max(1, Math.round(this.k)) / this.ratio + "px";
  }
};
