"""The two editions kept together: a table of scenarios, each a few clicks, keys, speed-bar
moves, frame-menu actions and instruments, replayed on the desktop's real windows (on the X
display this runs on) and on the page in headless Chromium, and compared after every action:
what each frame of markers shows, and the text every label shows, as the desktop last painted
it and as the page's element holds it. Both clocks run only in simulated time, frame by frame.

Pictures are equal pixel for pixel, but where two rasterisers may draw alike things otherwise:
on round markers' rims and along slanted lines (40 % of the range at most, within a pixel and
a half of the outline), and inside a label, where each pixel must be a blend of that label's
ink and background on both (glyphs are another rasteriser's; their text is compared apart).

ONDES_DESKTOP_EDITION: the desktop's driver (desktop_edition); ONDES_WEB_PAGE: the page.
"""
import base64
import io
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
from antialiasing import TOLERANCE, smooth_edge  # noqa: E402
from browser import Chromium  # noqa: E402

PAGE = os.path.abspath(os.environ.get("ONDES_WEB_PAGE", "build-web/page"))
DRIVER = os.environ.get("ONDES_DESKTOP_EDITION", "build/tests/desktop_edition")
URL = "file://" + PAGE + "/index.html"
FRAME = 1000 / 60  # ms of a displayed frame, on both simulated clocks


class Desktop:
    """The desktop edition, one command at a time."""

    def __init__(self):
        self.runtime = tempfile.TemporaryDirectory(prefix="ondes-editions-")
        os.chmod(self.runtime.name, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=self.runtime.name)
        self.process = subprocess.Popen([DRIVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env, text=True)

    def close(self):
        self.process.stdin.close()
        if self.process.poll() is None:
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.runtime.cleanup()

    def send(self, command, **arguments):
        self.process.stdin.write(json.dumps(dict(arguments, do=command)) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the desktop edition ended at " + command)
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError("desktop, %s: %s" % (command, answer["error"]))
        return answer

    def start(self, screen):
        self.send("start", screen=screen)

    def click(self, name):
        self.send("click", name=name)

    def bar(self, part, name, side):
        self.send(part, name=name, side=side)

    def key(self, key, repeats):
        self.send("key", key=key, repeats=repeats)

    def pointer(self, name, action, x, y):
        self.send("pointer", name=name, action=action, x=x, y=y)

    def menu(self, name, x, y):
        return self.send("menu", name=name, x=x, y=y)["entries"]

    def choose(self, path):
        answer = self.send("choose", entry=list(path))
        if "saved" in answer:
            from PIL import Image
            return answer["saved"], Image.open(answer["png"]).convert("RGB")
        return None

    def frames(self, count):
        self.send("frames", count=count)

    def where(self, **what):
        return self.send("where", **what)["at"]

    def look(self):
        from PIL import Image
        answer = self.send("look")
        for f in answer["frames"].values():
            f["picture"] = Image.open(f["png"]).convert("RGB")
        return answer


class Web:
    """The page in headless Chromium, in a tab of the designs' size, given input as a person
    gives it through the protocol."""

    def __init__(self):
        self.browser = Chromium(800, 600, 1)
        self.time = 0

    def close(self):
        self.browser.close()

    def js(self, expression):
        return self.browser.evaluate(expression)

    def start(self, screen):
        b = self.browser
        b.page("Page.navigate", {"url": "about:blank"})
        b.open(URL + "#" + screen)
        b.events.clear()
        self.time = 0
        # The clock in simulated time; downloads kept, as the browser would have saved them.
        self.js("Ondes.testing.manualClock(0); Ondes.saved = [];"
                " Ondes.download = (blob, name) => { const r = new FileReader();"
                " r.onload = () => Ondes.saved.push({name, url: r.result}); r.readAsDataURL(blob); }; 0")

    def centre(self, expression):
        box = self.js("(() => { const r = (%s).getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()"
                      % expression)
        return box[0] + box[2] / 2, box[1] + box[3] / 2

    @staticmethod
    def element(name):
        return "Ondes.page.view.find(%s)" % json.dumps(name)

    def click(self, name):
        e = self.element(name)
        self.browser.mouse_click(*self.centre("%s.input || %s.el" % (e, e)))

    def bar(self, part, name, side):
        e = self.element(name)
        if part == "arrow":
            self.browser.mouse_click(*self.centre("%s.el.querySelector('.arrow:%s-child')" % (e, "first" if side == "left" else "last")))
            return
        # The trough, half way between the thumb and the arrow on that side.
        track, value, low, high = self.js("(() => { const e = %s, r = e.input.getBoundingClientRect();"
                                          " return [[r.left, r.top, r.width, r.height], e.value, e.c.min, e.c.max]; })()" % e)
        thumb = track[3]
        left = track[0] + (value - low) / max(1, high - low) * (track[2] - thumb)
        x = (track[0] + left) / 2 if side == "left" else (left + thumb + track[0] + track[2]) / 2
        self.browser.mouse_click(x, track[1] + track[3] / 2)

    KEYS = {"M": ("m", "KeyM", 77, "m"), "F1": ("F1", "F1", 112, None), "Escape": ("Escape", "Escape", 27, None),
            "PageDown": ("PageDown", "PageDown", 34, None), "PageUp": ("PageUp", "PageUp", 33, None),
            "B": ("b", "KeyB", 66, "b"), ".": (".", "Period", 190, ".")}

    def key(self, key, repeats):
        name, code, keycode, text = self.KEYS[key]
        params = {"key": name, "code": code, "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode}
        if text:
            params["text"] = text
        for k in range(repeats + 1):
            self.browser.page("Input.dispatchKeyEvent", dict(params, type="keyDown", autoRepeat=k > 0))
        self.browser.page("Input.dispatchKeyEvent", {"type": "keyUp", "key": name, "code": code,
                                                     "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode})

    def place(self, name, x, y):
        """A point of a frame, in its design pixels, in the tab's CSS pixels."""
        left, top, scale = self.js("(() => { const r = %s.el.getBoundingClientRect(); return [r.left, r.top,"
                                   " Ondes.page.view.layout.scale]; })()" % self.element(name))
        return left + (x + 0.5) * scale, top + (y + 0.5) * scale

    def pointer(self, name, action, x, y):
        at_x, at_y = self.place(name, x, y)
        kind = {"press": "mousePressed", "move": "mouseMoved", "release": "mouseReleased"}[action]
        event = {"type": kind, "x": at_x, "y": at_y, "button": "left", "buttons": 0 if action == "release" else 1, "clickCount": 1}
        if action == "press":
            self.browser.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": at_x, "y": at_y})
        self.browser.page("Input.dispatchMouseEvent", event)

    def entries(self):
        return self.js("[...document.querySelectorAll('.picture-menu button')].map((e) => e.textContent)")

    def menu(self, name, x, y):
        at_x, at_y = self.place(name, x, y)
        self.browser.mouse_click(at_x, at_y, button="right")
        return self.entries()

    def choose(self, path):
        for text in path:
            self.browser.mouse_click(*self.centre("[...document.querySelectorAll('.picture-menu button')].find((e) =>"
                                                  " e.textContent === %s)" % json.dumps(text)))
        # A picture is saved once the browser has made it.
        saved = self.js("new Promise((r) => { const start = performance.now(); const look = () =>"
                        " Ondes.saved.length || performance.now() - start > %d ? r(Ondes.saved.splice(0)) : setTimeout(look, 20);"
                        " look(); })" % (5000 if path[-1] == SAVE else 100))
        if saved:
            return saved[-1]["name"], self.browser.png(saved[-1]["url"])
        return None

    def frames(self, count):
        for _ in range(count):
            self.time += FRAME
            self.js("Ondes.testing.frame(%r)" % self.time)

    def look(self):
        b = self.browser
        self.js("Ondes.testing.paint()")  # the next displayed frame, which takes no step
        # What shows: no label a control with a window stands wholly over (a label of the form
        # under a frame), as on the desktop.
        labels = self.js("(() => { const out = {}, all = [...Ondes.page.view.controls.values()];"
                         " const windowed = all.filter((e) => e.c.kind !== 'label' && !e.el.hidden);"
                         " const within = (a, b) => a[0] >= b[0] && a[1] >= b[1] && a[0] + a[2] <= b[0] + b[2] && a[1] + a[3] <= b[1] + b[3];"
                         " for (const e of all) { if (e.c.kind !== 'label' || e.el.hidden) continue;"
                         " if (windowed.some((w) => w.c.in === e.c.in && within(e.box, w.box))) continue;"
                         " out[e.c.i] = {name: e.c.name, text: e.el.textContent}; } return out; })()")
        places = self.js("(() => { const v = Ondes.page.view, l = v.layout, out = {}; for (const e of v.controls.values()) {"
                         " if (e.c.kind !== 'frame' || !e.c.markers || e.el.hidden) continue;"
                         " out[e.c.name] = [(l.originX + e.device.x) / l.ratio, (l.originY + e.device.y) / l.ratio,"
                         " e.device.w / l.ratio, e.device.h / l.ratio]; } return out; })()")
        menus = self.js("[...document.querySelectorAll('.picture-menu')].map((m) => { const r = m.getBoundingClientRect();"
                        " return [r.left, r.top, r.width, r.height]; })")
        frames = {}
        for name, box in places.items():
            # An open menu lies over the frame: the desktop's is drawn otherwise.
            over = [[math.floor(x - box[0]) - 8, math.floor(y - box[1]) - 8, math.ceil(w) + 17, math.ceil(h) + 17]
                    for x, y, w, h in menus]  # with its shadow
            frames[name] = {"picture": b.shown(*box), "menus": over}
        return {"frames": frames, "labels": labels}


# ---- Pictures: equal but where two rasterisers may differ ----

def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def a_blend(pixel, back, fore, slack=12):
    """Whether a pixel is some mix of a label's background and ink, as a glyph's edge is."""
    span = [f - b for b, f in zip(back, fore)]
    length = sum(s * s for s in span)
    t = 0 if length == 0 else max(0, min(1, sum((p - b) * s for p, b, s in zip(pixel, back, span)) / length))
    return all(abs(p - (b + t * s)) <= slack for p, b, s in zip(pixel, back, span))


def glyph_edge(p, q, label):
    """Whether two pixels of a label differ only as much of its ink covers them. A filled label's
    ink lies on its background; a see-through one's on whatever is under it, the same in both
    editions: the pixel farther from the ink stands for that, and the other must be a mix of it
    and the ink."""
    fore = label["fore"]
    if label["opaque"]:
        return a_blend(p, label["back"], fore) and a_blend(q, label["back"], fore)
    far, near = sorted((p, q), key=lambda c: -sum((a - f) ** 2 for a, f in zip(c, fore)))
    return a_blend(near, far, fore)


def in_label(x, y, label):
    for bx, by, bw, bh in (label["box"], label["clip"]):
        if bw > 0 and bh > 0 and not (bx <= x < bx + bw and by <= y < by + bh):
            return False
    return True


def picture_fault(desktop, web, parts, menus=()):
    """Where the two pictures of a frame differ beyond what two rasterisers may, or None.
    Whatever lies under an open menu (boxes x, y, w, h) is left out."""
    from PIL import ImageChops
    if desktop.size != web.size:
        return "sizes %s and %s" % (desktop.size, web.size)
    box = ImageChops.difference(desktop, web).getbbox()
    if box is None:
        return None
    d, w = desktop.load(), web.load()
    labels = [dict(l, back=rgb(l["back"]), fore=rgb(l["fore"])) for l in parts["labels"]]
    faults = []
    for y in range(box[1], box[3]):
        for x in range(box[0], box[2]):
            p, q = d[x, y], w[x, y]
            if p == q or any(mx <= x < mx + mw and my <= y < my + mh for mx, my, mw, mh in menus):
                continue
            worst = max(abs(a - b) for a, b in zip(p, q))
            if worst <= TOLERANCE and smooth_edge(x, y, parts):
                continue
            if any(in_label(x, y, l) and glyph_edge(p, q, l) for l in labels):
                continue
            faults.append((x, y, p, q))
    if not faults:
        return None
    x, y, p, q = faults[0]
    return "%d pixels differ, the first at %d,%d: %s on the desktop, %s on the page" % (len(faults), x, y, p, q)


# ---- The scenarios ----
# Each action: (what, arguments...). "mark" clicks a particle of the followed chain; "drag"
# takes what lies at a point (a particle, a control's middle, a cursor) by so many pixels.

SAVE = "Enregistrer l'image…"
SCENARIOS = [
    ("the clock's rate follows the speed bar while stopped", "Form1",
     [("key", "M")] + [("arrow", "HScroll1", "right")] * 6),
    ("the picture saved is the one shown at the right click", "Form2",
     [("click", "cmd_depart"), ("frames", 30), ("menu", "Frame1", 300, 200), ("frames", 90), ("choose", SAVE)]),
    ("labels lie under the instruments drawn after them", "Form1",
     [("key", "M"), ("mark", 6), ("mark", 26), ("drag", {"control": "mesure_graphique"}, -420, 250)]),
    ("the frame's menu with M and N marked offers their y(t)", "Form1",
     [("key", "M"), ("mark", 6), ("mark", 26), ("menu", "Frame1", 300, 300), ("choose", "Mesures")]),
    ("a key held down acts once", "Form1",
     [("key", "PageDown", 9), ("key", "M", 5), ("key", "PageDown", 3)]),
    ("steps, the speed bar's trough either side and a view", "sup_ondes",
     [("click", "Cmd_pasàpas"), ("trough", "HScroll1", "right"), ("click", "Cmd_pasàpas"), ("click", "Option4"),
      ("trough", "HScroll1", "left"), ("trough", "HScroll1", "left"), ("click", "Cmd_pasàpas")]),
    ("the chronophotograph and the measures from the frame's menu, the clock running", "Form1",
     [("menu", "Frame1", 300, 300), ("choose", "Chronophotographie", "4 instants, 0,25 s d'écart"), ("click", "cmd_depart"),
      ("frames", 75), ("menu", "Frame1", 300, 300), ("choose", "Mesures"), ("frames", 15), ("click", "cmd_arret")]),
    ("the laboratory from a right click on the menu's background, right of an entry", "menu",
     [("menu", "Frame1", 600, 66), ("choose", "Laboratoire"), ("frames", 10)]),
    ("the laboratory from the frame's menu, a setting moved while stopped, then its string running", "Form2",
     [("menu", "Frame1", 300, 200), ("choose", "Laboratoire"), ("arrow", "HScroll5", "right"), ("click", "depart_cmd"),
      ("frames", 40), ("click", "arret_cmd")]),
    ("the laboratory's λ = v·T followed by its sliders, in the measures too, the string running", "labo",
     [("key", "M"), ("trough", "HScroll3", "right"), ("arrow", "HScroll5", "right"), ("arrow", "HScroll5", "right")] +
     [("trough", "HScroll1", "right")] * 4 +
     [("click", "depart_cmd"), ("frames", 90), ("click", "arret_cmd"), ("trough", "HScroll5", "left")]),
    ("a pulse up reflected by the laboratory's fixed end", "labo",
     [("click", "Option2"), ("click", "Option5")] + [("trough", "HScroll5", "right")] * 4 + [("trough", "HScroll1", "right")] * 4 +
     [("click", "depart_cmd"), ("frames", 110), ("frames", 40), ("click", "arret_cmd")]),
    ("a pulse down reflected by the laboratory's free end", "labo",
     [("click", "Option3"), ("click", "Option6")] + [("trough", "HScroll5", "right")] * 4 + [("trough", "HScroll1", "right")] * 4 +
     [("click", "depart_cmd"), ("frames", 110), ("frames", 40), ("click", "arret_cmd")]),
    ("a pulse leaving by the laboratory's open end, then the string put at rest", "labo",
     [("click", "Option2"), ("click", "Option5"), ("click", "Option7")] + [("trough", "HScroll5", "right")] * 4 +
     [("trough", "HScroll1", "right")] * 4 + [("click", "depart_cmd"), ("frames", 110), ("frames", 40), ("click", "Cmd_repos")]),
    ("the laboratory's mode 3 on its fixed string, stepped and running", "labo",
     [("arrow", "HScroll7", "right")] * 3 + [("click", "Cmd_pasàpas")] + [("trough", "HScroll1", "right")] * 6 +
     [("click", "depart_cmd"), ("frames", 120), ("click", "arret_cmd")]),
    ("a damped wave along the laboratory's string", "labo",
     [("trough", "HScroll6", "right"), ("trough", "HScroll6", "right"), ("trough", "HScroll3", "left")] +
     [("trough", "HScroll1", "right")] * 4 + [("click", "depart_cmd"), ("frames", 120), ("click", "arret_cmd")]),
    ("the laboratory's source end taken by the hand", "labo",
     [("click", "Option4"), ("drag", {"particle": 0}, 0, -40), ("frames", 30), ("drag", {"particle": 0}, 0, 60), ("frames", 30),
      ("click", "arret_cmd")]),
    ("a cursor and the ruler taken by the mouse", "Form5",
     [("key", "M"), ("drag", {"cursor": 0}, 60, 0), ("drag", {"control": "mesure_regle"}, 30, -40), ("key", "PageDown", 0)]),
]


class Editions(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(PAGE, "index.html")):
            raise RuntimeError("no page at %s: build it with scripts/build-web" % PAGE)
        cls.web = Web()
        cls.desktop = None

    @classmethod
    def tearDownClass(cls):
        if cls.desktop:
            cls.desktop.close()
        cls.web.close()

    def both(self, method, *arguments):
        return getattr(self.desktop, method)(*arguments), getattr(self.web, method)(*arguments)

    def act(self, action):
        what, arguments = action[0], action[1:]
        if what == "key":
            self.both("key", arguments[0], arguments[1] if len(arguments) > 1 else 0)
        elif what in ("arrow", "trough"):
            self.both("bar", what, *arguments)
        elif what == "menu":
            desktop, web = self.both("menu", *arguments)
            self.opened = arguments[0]  # what it shows now is what its entries take
            # The page offers what the desktop offers but its enlarging.
            self.assertEqual([e for e in desktop if e not in ("Agrandir pour le vidéoprojecteur", "Taille normale")], web)
        elif what == "choose":
            desktop, web = self.both("choose", arguments)
            self.assertEqual(desktop is None, web is None, "one edition saved a picture and the other not")
            if desktop:
                self.assertEqual(desktop[0], web[0], "the names the picture is saved under")
                self.assertIsNone(picture_fault(desktop[1], web[1], self.taken), "the saved pictures")
        elif what == "mark":
            x, y = self.desktop.where(particle=arguments[0])
            self.press("Frame1", x, y, [])
        elif what == "drag":
            x, y = self.desktop.where(**arguments[0])
            dx, dy = arguments[1:]
            self.press("Frame1", x, y, [(x + dx * k // 4, y + dy * k // 4) for k in range(1, 5)])
        else:
            self.both(what, *arguments)

    def press(self, frame, x, y, moves):
        self.both("pointer", frame, "press", x, y)
        for mx, my in moves:
            self.both("pointer", frame, "move", mx, my)
        last = moves[-1] if moves else (x, y)
        self.both("pointer", frame, "release", *last)

    def compare(self):
        desktop, web = self.both("look")
        if getattr(self, "opened", None):
            # A form's background has no frame of markers whose picture its entries take.
            self.taken = desktop["frames"].get(self.opened)
            self.opened = None
        texts = {}
        for k in sorted(set(desktop["labels"]) | set(web["labels"]), key=int):
            shown = [side["labels"].get(k, {}).get("text") for side in (desktop, web)]
            if shown[0] != shown[1]:
                texts[(desktop["labels"].get(k) or web["labels"][k])["name"] + "#" + k] = shown
        self.assertEqual(texts, {}, "labels whose text differs, (desktop, page); None: not shown")
        self.assertEqual(sorted(desktop["frames"]), sorted(web["frames"]))
        for name, shown in desktop["frames"].items():
            page = web["frames"][name]
            fault = picture_fault(shown["picture"], page["picture"], shown, shown["menus"] + page["menus"])
            self.assertIsNone(fault, name)

    def test_the_scenarios(self):
        for title, screen, actions in SCENARIOS:
            # Each on a program of its own: what a screen was left with stays behind.
            if self.desktop:
                self.desktop.close()
            type(self).desktop = Desktop()
            self.both("start", screen)
            self.compare()
            for n, action in enumerate(actions):
                with self.subTest(scenario=title, step=n + 1, action=str(action)):
                    self.act(action)
                    self.compare()
            self.assertEqual(self.web.browser.errors(), [], title)


if __name__ == "__main__":
    unittest.main()
