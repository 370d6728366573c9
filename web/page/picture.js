"use strict";
// A right click, or a long press of a finger or pen, on a frame of markers: "Copier l'image"
// (the Clipboard API, where the browser allows it) and "Enregistrer l'image…" (a PNG named as
// the desktop names it); Ctrl+C and Ctrl+S do the same. The animation goes on meanwhile.
var Ondes = window.Ondes || (window.Ondes = {});

/// "propagation - t = 1,25": the screen's caption and its clock, three decimals at most,
/// with the French decimal comma.
Ondes.pictureName = function (caption, clock) {
  let t = clock.toFixed(3);
  t = t.replace(/0+$/, "").replace(/\.$/, "").replace(".", ",");
  return (caption + " - t = " + t).replace(/\//g, "-");
};

Ondes.pictureMenu = {
  open: null,

  attach(page, view, frame) {
    const el = frame.el;
    el.addEventListener("contextmenu", (ev) => {
      ev.preventDefault();
      this.show(page, view, frame, ev.clientX, ev.clientY);
    });
    // A long press of a finger or pen; a press that moves is no long press.
    el.addEventListener("pointerdown", (ev) => {
      if (ev.pointerType === "mouse") return;
      const x = ev.clientX, y = ev.clientY;
      const timer = setTimeout(() => this.show(page, view, frame, x, y), 600);
      const cancel = (m) => {
        if (m.type === "pointermove" && Math.hypot(m.clientX - x, m.clientY - y) < 10) return;
        clearTimeout(timer);
        el.removeEventListener("pointermove", cancel);
        el.removeEventListener("pointerup", cancel);
        el.removeEventListener("pointercancel", cancel);
      };
      el.addEventListener("pointermove", cancel);
      el.addEventListener("pointerup", cancel);
      el.addEventListener("pointercancel", cancel);
    });
  },

  canCopy() {
    return !!(navigator.clipboard && navigator.clipboard.write && window.ClipboardItem);
  },

  /// The frame's picture on the clipboard, where the browser allows it; taken now, so that it
  /// is of this moment.
  copy(page, view, frame) {
    if (!this.canCopy()) return;
    const canvas = view.picture(frame.c.i);
    const blob = new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
    navigator.clipboard.write([new ClipboardItem({"image/png": blob})]).catch(() => {});
  },

  /// The frame's picture as a PNG download, named after the screen and its clock now.
  save(page, view, frame) {
    const name = Ondes.pictureName(view.d.caption, page.m._ondes_clock(view.id));
    view.picture(frame.c.i).toBlob((blob) => {
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name + ".png";
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    }, "image/png");
  },

  close() {
    if (!this.open) return;
    this.open.remove();
    this.open = null;
    document.removeEventListener("keydown", this.escape, true);
  },

  /// Escape closes the menu wherever the focus is.
  escape(ev) {
    if (ev.key !== "Escape") return;
    ev.preventDefault();
    ev.stopPropagation();
    Ondes.pictureMenu.close();
  },

  show(page, view, frame, x, y) {
    this.close();
    const menu = document.createElement("div");
    menu.className = "picture-menu";
    menu.setAttribute("role", "menu");
    const item = (text, action, enabled) => {
      const b = document.createElement("button");
      b.type = "button";
      b.setAttribute("role", "menuitem");
      b.textContent = text;
      b.disabled = !enabled;
      b.addEventListener("click", () => {
        this.close();
        action();
      });
      menu.appendChild(b);
      return b;
    };
    const canCopy = this.canCopy();
    const first = item("Copier l'image", () => this.copy(page, view, frame), canCopy);
    item("Enregistrer l'image…", () => this.save(page, view, frame), true);
    document.body.appendChild(menu);
    const r = menu.getBoundingClientRect();
    menu.style.left = Math.min(x, innerWidth - r.width) + "px";
    menu.style.top = Math.min(y, innerHeight - r.height) + "px";
    this.open = menu;
    (canCopy ? first : menu.lastChild).focus();
    document.addEventListener("keydown", this.escape, true);
    menu.addEventListener("keydown", (ev) => {
      if (ev.key === "ArrowDown" || ev.key === "ArrowUp") {
        ev.preventDefault();
        const items = [...menu.querySelectorAll("button:not(:disabled)")];
        const i = items.indexOf(document.activeElement);
        items[(i + (ev.key === "ArrowDown" ? 1 : items.length - 1)) % items.length].focus();
      }
    });
    const away = (ev) => {
      if (menu.contains(ev.target)) return;
      this.close();
      document.removeEventListener("pointerdown", away, true);
    };
    document.addEventListener("pointerdown", away, true);
  },
};
