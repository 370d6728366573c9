"use strict";
// A right click, or a long press of a finger or pen, on a frame of markers: "Copier l'image"
// (the Clipboard API, where the browser allows it) and "Enregistrer l'image…" (a PNG named as
// the desktop names it); Ctrl+C and Ctrl+S do the same. The animation goes on meanwhile.
var Ondes = window.Ondes || (window.Ondes = {});

/// Hands a file to the browser's downloads.
Ondes.download = function (blob, name) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
};

/// "propagation - t = 1,25": the screen's caption and its clock, named by the program's own rule.
Ondes.pictureName = function (caption, clock) {
  return Ondes.page.m.ccall("ondes_picture_name", "string", ["string", "number"], [caption, clock]);
};

Ondes.pictureMenu = {
  open: null,

  /// A long press: a finger or pen held this long (ms) within this distance (CSS pixels) of
  /// where it came down.
  longPress: {time: 600, slop: 10},

  /// `pressed`, if given, is told first when a long press opens the menu.
  attach(page, view, frame, pressed) {
    const el = frame.el;
    el.addEventListener("contextmenu", (ev) => {
      ev.preventDefault();
      this.show(page, view, frame, ev.clientX, ev.clientY);
    });
    // A long press of a finger or pen; a press that moves is no long press.
    el.addEventListener("pointerdown", (ev) => {
      if (ev.pointerType === "mouse") return;
      const x = ev.clientX, y = ev.clientY;
      const timer = setTimeout(() => {
        if (pressed) pressed(ev.pointerId);
        this.show(page, view, frame, x, y);
      }, this.longPress.time);
      const cancel = (m) => {
        if (m.type === "pointermove" && Math.hypot(m.clientX - x, m.clientY - y) < this.longPress.slop) return;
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
    view.picture(frame.c.i).toBlob((blob) => Ondes.download(blob, name + ".png"), "image/png");
  },

  /// The chronophotograph's choices, as the program lists them.
  chronophotograph(page, view, x, y) {
    const m = page.m, choices = [];
    for (let i = 0, n = m._ondes_chrono_choices(); i < n; i++) {
      const k = m._ondes_chrono_choice_instants(i), dt = m._ondes_chrono_choice_interval(i);
      choices.push({
        text: m.UTF8ToString(m._ondes_chrono_choice_text(i)),
        checked: m._ondes_chrono_choice_current(view.id, i) === 1,
        action: () => page.event(() => m._ondes_set_chronophotograph(view.id, k, dt)),
      });
    }
    this.list(x, y, choices);
  },

  /// A menu of checkable choices at (x, y).
  list(x, y, choices) {
    this.close();
    const menu = document.createElement("div");
    menu.className = "picture-menu";
    menu.setAttribute("role", "menu");
    for (const choice of choices) {
      const b = document.createElement("button");
      b.type = "button";
      b.setAttribute("role", "menuitemradio");
      b.setAttribute("aria-checked", String(choice.checked));
      b.textContent = choice.text;
      b.addEventListener("click", () => {
        this.close();
        choice.action();
      });
      menu.appendChild(b);
    }
    this.place(menu, x, y);
  },

  /// Shows a menu at (x, y) within the tab, its first item focused; Escape, the arrows and a
  /// press elsewhere as in any menu.
  place(menu, x, y) {
    document.body.appendChild(menu);
    const r = menu.getBoundingClientRect();
    menu.style.left = Math.max(0, Math.min(x, innerWidth - r.width)) + "px";
    menu.style.top = Math.max(0, Math.min(y, innerHeight - r.height)) + "px";
    this.open = menu;
    const first = menu.querySelector("button:not(:disabled)");
    if (first) first.focus();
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
      if (this.open === menu) this.close();
      document.removeEventListener("pointerdown", away, true);
    };
    document.addEventListener("pointerdown", away, true);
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
    item("Copier l'image", () => this.copy(page, view, frame), canCopy);
    item("Enregistrer l'image…", () => this.save(page, view, frame), true);
    const m = page.m, shown = m._ondes_measures(view.id);
    if (shown >= 0) {
      // The screen's instruments, as the desktop's menu of the frame offers them.
      menu.appendChild(document.createElement("hr"));
      const measures = item("Mesures", () => page.event(() => m._ondes_set_measures(view.id, shown ? 0 : 1)), true);
      measures.setAttribute("role", "menuitemcheckbox");
      measures.setAttribute("aria-checked", String(shown === 1));
      const chronophotograph = item("Chronophotographie", () => this.chronophotograph(page, view, x, y), true);
      chronophotograph.setAttribute("aria-haspopup", "menu");
      item("Touches et souris", () => page.event(() => m._ondes_show_help(view.id)), true);
      menu.appendChild(document.createElement("hr"));
      const data = (csv) => m.UTF8ToString(m._ondes_data(view.id, csv));
      item("Copier les données", () => navigator.clipboard && navigator.clipboard.writeText(data(0)).catch(() => {}),
           !!(navigator.clipboard && navigator.clipboard.writeText));
      item("Exporter les données…", () => {
        const name = Ondes.pictureName(view.d.caption, m._ondes_clock(view.id)) + ".csv";
        // With the byte order mark a spreadsheet needs to read it as UTF-8, as the desktop
        // writes it: decoding the program's text into a string drops it.
        Ondes.download(new Blob(["\ufeff" + data(1)], {type: "text/csv;charset=utf-8"}), name);
      }, true);
    }
    this.place(menu, x, y);
  },
};
