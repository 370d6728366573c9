"use strict";
// A right click, or a long press of a finger or pen, on a frame of markers: its menu as the
// program describes it (commands/frame_menu.h), the page doing what only it can: "Copier
// l'image" (the Clipboard API, where the browser allows it), "Enregistrer l'image…" (a PNG
// named as the desktop names it), the data copied or saved, M's and N's y(t) saved; Ctrl+C and Ctrl+S do as their
// entries. What they take is of the moment the menu opened; the animation goes on meanwhile.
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

  canCopyText() {
    return !!(navigator.clipboard && navigator.clipboard.writeText);
  },

  /// The frame's menu as the program describes it now, and the frame's picture of this
  /// moment: what its entries take, however late one is chosen. The program holds one menu
  /// at a time: a menu still open goes.
  take(page, view, frame) {
    this.close();
    const m = page.m;
    const taken = JSON.parse(m.UTF8ToString(m._ondes_menu_open(view.id, this.canCopy() ? 1 : 0, this.canCopyText() ? 1 : 0)));
    taken.picture = view.picture(frame.c.i);
    return taken;
  },

  /// The entry `index` (of the submenu `sub`, or -1) of a menu taken: the program does the
  /// screen's part, the page its own with what the menu took.
  choose(page, taken, index, sub) {
    const m = page.m;
    let action = -1;
    page.event(() => { action = m._ondes_menu_choose(index, sub); });
    const data = (which) => m.UTF8ToString(m._ondes_menu_data(which));
    // With the byte order mark a spreadsheet needs to read it as UTF-8, as the desktop
    // writes it: decoding the program's text into a string drops it.
    const csv = (which, name) => Ondes.download(new Blob(["\ufeff" + data(which)], {type: "text/csv;charset=utf-8"}), name + ".csv");
    switch (action) {
      case Ondes.pictureMenu.actions.copyPicture: {
        const blob = new Promise((resolve) => taken.picture.toBlob(resolve, "image/png"));
        navigator.clipboard.write([new ClipboardItem({"image/png": blob})]).catch(() => {});
        break;
      }
      case Ondes.pictureMenu.actions.savePicture:
        taken.picture.toBlob((blob) => Ondes.download(blob, taken.name + ".png"), "image/png");
        break;
      case Ondes.pictureMenu.actions.copyData:
        navigator.clipboard.writeText(data(0)).catch(() => {});
        break;
      case Ondes.pictureMenu.actions.exportData:
        csv(1, taken.name);
        break;
      case Ondes.pictureMenu.actions.exportMarks:
        csv(2, taken.marksName);
        break;
    }
  },

  /// What the menu's entry of that key ("Ctrl+C", "Ctrl+S") does, now. False for none.
  shortcut(page, view, frame, key) {
    const taken = this.take(page, view, frame), index = taken.entries.findIndex((e) => e.shortcut === key);
    if (index < 0 || !taken.entries[index].enabled) return false;
    this.choose(page, taken, index, -1);
    return true;
  },

  /// The actions' numbers, as the program has them (commands/frame_menu.h).
  actions: {
    copyPicture: 0, savePicture: 1, measures: 2, chronophotograph: 3, help: 4, copyData: 5, exportData: 6, enlarge: 7,
    normalSize: 8, pauseOrResume: 9, laboratory: 10, exportMarks: 11,
  },

  /// A menu of `entries` at (x, y): those of the menu taken, or of its entry `parent`.
  list(page, taken, entries, parent, x, y) {
    this.close();
    const menu = document.createElement("div");
    menu.className = "picture-menu";
    menu.setAttribute("role", "menu");
    entries.forEach((e, i) => {
      if (e.separator) menu.appendChild(document.createElement("hr"));
      const b = document.createElement("button");
      b.type = "button";
      b.setAttribute("role", e.checkable ? (parent < 0 ? "menuitemcheckbox" : "menuitemradio") : "menuitem");
      if (e.checkable) b.setAttribute("aria-checked", String(e.checked));
      if (e.shortcut) {
        b.dataset.shortcut = e.shortcut;
        b.setAttribute("aria-keyshortcuts", e.shortcut.replace("Ctrl", "Control"));
      }
      b.textContent = e.text;
      b.disabled = !e.enabled;
      if (e.entries.length) {
        b.classList.add("submenu");
        b.setAttribute("aria-haspopup", "menu");
      }
      b.addEventListener("click", () => {
        if (e.entries.length) {
          this.list(page, taken, e.entries, i, x, y);
          return;
        }
        this.close();
        (taken.choose || ((index, sub) => this.choose(page, taken, index, sub)))(parent < 0 ? i : parent, parent < 0 ? -1 : i);
      });
      menu.appendChild(b);
    });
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
    const taken = this.take(page, view, frame);
    this.list(page, taken, taken.entries, -1, x, y);
  },
};

// A right click, or a long press of a finger or pen, on a form's background (its own canvas, a
// frame that holds no markers, the tab around the design): the menu the program describes for
// it (commands/background_menu.h), where it has one, the menu's "Laboratoire"; rendered as the
// frame's menu. A control keeps its own right click, and a form with no such menu the browser's.
Ondes.backgroundMenu = {
  /// Listens on the whole document once: the forms shown come and go.
  attach(page) {
    document.addEventListener("contextmenu", (ev) => {
      if (ev.defaultPrevented || !this.under(page, ev.target)) return;
      if (this.show(page, ev.clientX, ev.clientY)) ev.preventDefault();
    });
    document.addEventListener("pointerdown", (ev) => {
      if (ev.pointerType === "mouse" || !ev.isPrimary || !this.under(page, ev.target)) return;
      const x = ev.clientX, y = ev.clientY, slop = Ondes.pictureMenu.longPress.slop;
      const timer = setTimeout(() => this.show(page, x, y), Ondes.pictureMenu.longPress.time);
      const cancel = (m) => {
        if (m.pointerId !== ev.pointerId) return;
        if (m.type === "pointermove" && Math.hypot(m.clientX - x, m.clientY - y) < slop) return;
        clearTimeout(timer);
        for (const type of ["pointermove", "pointerup", "pointercancel"]) document.removeEventListener(type, cancel);
      };
      for (const type of ["pointermove", "pointerup", "pointercancel"]) document.addEventListener(type, cancel);
    });
  },

  /// Whether `target` is the background of the form in front: none of its controls.
  under(page, target) {
    const view = page.view;
    if (!view || page.ended) return false;
    if (target === document.documentElement || target === document.body || target === page.stage) return true;
    if (!page.stage.contains(target)) return false;  // a menu open, the page's own boxes
    if (target.classList.contains("form-canvas")) return true;
    for (const e of view.controls.values()) {
      if (e.c.kind === "frame" && !e.c.markers && (target === e.el || target === e.canvas)) return true;
    }
    return false;
  },

  /// Opens the menu at (x, y), if the form in front has one; false otherwise.
  show(page, x, y) {
    const m = page.m;
    if (!page.view || page.ended) return false;  // a long press that outlived the form
    Ondes.pictureMenu.close();
    const taken = JSON.parse(m.UTF8ToString(m._ondes_background_menu_open(page.view.id)));
    if (!taken) return false;
    taken.choose = (index) => page.event(() => m._ondes_background_menu_choose(index));
    Ondes.pictureMenu.list(page, taken, taken.entries, -1, x, y);
    return true;
  },
};
