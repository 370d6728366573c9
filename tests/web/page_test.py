"""The web page in a browser engine, driven as a person drives it: the tour of every screen,
its pictures against the desktop program's, the step clock, the keyboard and touch, memory,
and three pages animating side by side for a while.

ONDES_WEB_PAGE: the built page's folder; ONDES_BIN: the desktop program, for its pictures;
ONDES_WEB_ENGINE: chromium (the default), firefox or webkit. What an engine's protocol cannot
do (touch, downloads, memory, every request) is skipped on it, saying so.
Run one group: page_test.py Tour (or Pictures, Clock, Input, Enlarged, Memory, Soak).
"""
import json
import math
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from antialiasing import TOLERANCE, smooth_edge  # noqa: E402

PAGE = os.path.abspath(os.environ.get("ONDES_WEB_PAGE", "build-web/page"))
ONDES = os.environ.get("ONDES_BIN", "build/ondes")
URL = "file://" + PAGE + "/index.html"
ENGINE = os.environ.get("ONDES_WEB_ENGINE", "chromium")

# The nine screens, by the menu entry that opens each, with its step button and speed bar.
SCREENS = [
    ("Form2", "Ebranlement"), ("Form1", "Propagation d'une onde transversale"),
    ("Form3", "Propagation d'une onde longitudinale"), ("Form5", "Réfexion d'un ébranlement sur une extrémité fixe"),
    ("Form6", "Réflexion d'un signal sur une extrémité libre"),
    ("sup_ondes2", "Ebranlement de 2 signaux sinusoïdaux et superposition"),
    ("sup_signal", "Superposition constructive de 2 signaux"), ("Form4", "Superposition destructive de 2 signaux"),
    ("sup_ondes", "Superposition de deux ondes sinusoïdales transversales"),
]
SUPERPOSITION = {"sup_signal", "Form4", "sup_ondes", "sup_ondes2"}
VIEWS = ["Onde 1", "Onde 2", "Onde 1 et onde 2", "Superposition", "Onde 1 + onde 2 + superposition"]


# The commands' names differ from screen to screen, as their designs name them.
COMMANDS = {
    "start": ("cmd_depart", "depart_cmd"), "stop": ("cmd_arret", "arret_cmd"),
    "step": ("cmd_pasàpas", "Cmd_pasàpas"), "menu": ("Cmd_menu", "cmd_menu", "fin_cmd"),
}


def step_button(screen):
    return "cmd_pasàpas" if screen == "Form1" else "Cmd_pasàpas"


def control(name):
    return '#stage [data-name="%s"]' % name


class PageTest(unittest.TestCase):
    browser = None

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(PAGE, "index.html")):
            raise RuntimeError("no page at %s: build it with scripts/build-web" % PAGE)
        cls.browser = browser.launch(ENGINE)

    @classmethod
    def tearDownClass(cls):
        if cls.browser:
            cls.browser.close()

    def open(self, screen="", query=""):
        b = self.browser
        b.navigate("about:blank")
        b.open(URL + ("?" + query if query else "") + ("#" + screen if screen else ""))
        b.forget()

    def state(self):
        return self.browser.evaluate("Ondes.testing.state()")

    def needs(self, what):
        """Skips the test where the engine's protocol cannot do that."""
        if what not in self.browser.can:
            self.skipTest("%s: no %s through its protocol" % (self.browser.engine, what))

    def wait_for(self, condition, what, seconds=5):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if condition():
                return
            time.sleep(0.02)
        self.fail("waited in vain for " + what)

    def next_frame(self):
        """Once the next frame shows, with what the painting worker made of it."""
        self.browser.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")
        self.browser.evaluate("Ondes.testing.settled()")

    def free_particles(self, skip=0):
        """Where the frame's particles show, in the page, left to right (but the first `skip`),
        those no label or box of the page stands over: the small squares as the program paints
        them, looked for in its drawing list."""
        b = self.browser
        frame = b.evaluate("(() => { const r = Ondes.page.view.find('Frame1').el.getBoundingClientRect();"
                           " return [r.left, r.top]; })()")
        scale = self.state()["scale"]
        parts = b.evaluate("(() => { const page = Ondes.page, m = page.m, e = page.view.find('Frame1');"
                           " const at = m._ondes_paint(page.view.id, e.c.i) >> 2, ops = m.HEAP32.subarray(at, at + m._ondes_length());"
                           " const boxes = []; for (let i = 0; i < ops.length;) {"
                           " if (ops[i] === Ondes.Op.fill) { if (ops[i + 3] === ops[i + 4] && ops[i + 3] > 8 && ops[i + 3] < 20)"
                           " boxes.push(Array.from(ops.subarray(i + 1, i + 5))); i += 6; }"
                           " else i += Ondes.Op.size[ops[i]]; } return boxes; })()")
        self.assertGreater(len(parts), 10, "no particles")
        free = []
        for box in sorted(parts)[skip:]:
            x, y = frame[0] + (box[0] + box[2] / 2) * scale, frame[1] + (box[1] + box[3] / 2) * scale
            if b.evaluate("document.elementFromPoint(%f, %f) === Ondes.page.view.find('Frame1').canvas" % (x, y)):
                free.append((x, y))
        return free

    def long_press(self, x, y):
        """A finger held at (x, y) longer than the page's long press takes, then lifted, and the
        frame after it shown (touch emulation on)."""
        self.browser.touch("touchStart", x, y)
        time.sleep(0.9)
        self.browser.touch("touchEnd", x, y)
        self.next_frame()

    def click_caption(self, caption):
        """A click on the control that shows that caption, as a mouse gives it."""
        b = self.browser
        box = b.evaluate("""(() => {
            for (const el of document.querySelectorAll('#stage .placed')) {
              if (el.textContent.trim() === %s && !el.hidden) {
                const r = el.getBoundingClientRect();
                return [r.left + r.width / 2, r.top + r.height / 2];
              }
            }
            return null; })()""" % json.dumps(caption))
        self.assertIsNotNone(box, "no control shows " + caption)
        b.mouse_click(*box)

    def click_command(self, command):
        """A mouse click on the screen's start, stop, step or menu button."""
        b = self.browser
        name = b.evaluate("%s.find((n) => Ondes.page.view.find(n))" % json.dumps(COMMANDS[command]))
        self.assertIsNotNone(name, "no %s button" % command)
        b.click(control(name))

    def frame_shown(self, name="Frame1"):
        """What the browser shows where the design puts the frame, in device pixels: not the
        canvas's own store, so that a paint that never reached the screen, or a canvas in the
        wrong place, shows. Where the design lays another control over the frame (a label, the
        next frame by a pixel), that control is hidden for the picture: what the desktop's
        picture of the frame shows there is the frame's own."""
        b = self.browser
        box = b.evaluate(
            "(() => { const v = Ondes.page.view, l = v.layout, e = v.find(%s), r = l.ratio;"
            " const x = (l.originX + e.device.x) / r, y = (l.originY + e.device.y) / r;"
            " window.ondesHidden = [];"
            " for (const el of document.querySelectorAll('#stage .placed')) {"
            "   if (el === e.el || el === e.canvas || el.contains(e.el) || !el.getClientRects().length) continue;"
            "   if (!(e.el.compareDocumentPosition(el) & Node.DOCUMENT_POSITION_FOLLOWING)) continue;"
            "   const b = el.getBoundingClientRect();"
            "   if (b.right <= x || b.bottom <= y || b.left >= x + e.device.w / r || b.top >= y + e.device.h / r) continue;"
            "   ondesHidden.push([el, el.style.visibility]); el.style.visibility = 'hidden'; }"
            " return [x, y, e.device.w / r, e.device.h / r]; })()" % json.dumps(name))
        try:
            return b.shown(*box)
        finally:
            b.evaluate("ondesHidden.forEach(([el, was]) => { el.style.visibility = was; }); delete window.ondesHidden; 0")

    def frame_picture(self, name="Frame1"):
        """The frame's picture: its canvas's store where the engine reads back a canvas its
        painting worker holds, else what it shows."""
        b = self.browser
        if "worker canvas" in b.can or not b.evaluate("!!Ondes.page.painting"):
            return b.png(b.evaluate("Ondes.testing.canvas(%s)" % json.dumps(name)))
        return self.frame_shown(name)

    def delta_x(self):
        """Δx, in cm, as the instruments' readout shows it."""
        text = self.browser.evaluate("[...document.querySelectorAll('#stage .label')].map((e) => e.textContent)"
                                     ".find((t) => t.includes('Δx')) || ''")
        found = re.search(r"Δx = (\d+),(\d\d) cm", text)
        self.assertIsNotNone(found, "no Δx shown in " + repr(text))
        return float(found.group(1) + "." + found.group(2))

    def rounds_drawn(self):
        return len(self.browser.evaluate("Ondes.testing.smoothParts('Frame1').rounds"))

    def assert_clean(self):
        b = self.browser
        self.assertEqual(b.errors(), [])
        if "requests" not in b.can:
            return
        page_files = "file://" + PAGE + "/"
        # blob: the painting worker's script, which the page makes from its own.
        foreign = [u[:120] for u in b.requests() if not (u.startswith(page_files) or u.startswith("data:") or u.startswith("blob:"))]
        self.assertEqual(foreign, [], "requests beyond the page's own files")


class Tour(PageTest):
    """Every screen reached from the menu by clicks, and its commands."""

    def exercise(self, screen):
        b = self.browser
        speed = lambda: b.evaluate("Ondes.page.view.find('HScroll1').value")  # noqa: E731
        # "départ": the timer runs and steps come.
        self.click_command("start")
        self.wait_for(lambda: self.state()["running"], screen + " running")
        first = self.state()["clock"]
        self.wait_for(lambda: self.state()["clock"] != first, screen + " stepping")
        # "arrêt": no step any more.
        self.click_command("stop")
        self.assertFalse(self.state()["running"])
        stopped = self.state()["clock"]
        time.sleep(0.1)
        self.assertEqual(self.state()["clock"], stopped)
        # "pas à pas": exactly one step, and the timer stays off.
        before = self.state()["steps"]
        self.click_command("step")
        self.assertNotEqual(self.state()["clock"], stopped)
        self.assertFalse(self.state()["running"])
        self.assertEqual(self.state()["steps"], before)  # a click, not the clock
        # The speed bar: its right arrow adds one.
        v = speed()
        arrow = b.evaluate("(() => { const r = document.querySelector('%s .arrow:last-child')"
                           ".getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()"
                           % control("HScroll1"))
        b.mouse_click(*arrow)
        self.assertEqual(speed(), v + 1)
        if screen in SUPERPOSITION:
            # Each view is chosen, and shows its own picture (the pictures test compares them
            # with the desktop's).
            pictures = set()
            for view in VIEWS:
                self.click_caption(view)
                checked = b.evaluate("[...document.querySelectorAll('#stage input[type=radio]:checked')]"
                                     ".map((e) => e.parentElement.textContent)")
                self.assertEqual(checked, [view])
                self.next_frame()
                pictures.add(self.frame_shown().tobytes())
            self.assertEqual(len(pictures), len(VIEWS))
        # The frame shows what the model holds, after a frame.
        self.next_frame()
        self.click_command("menu")
        self.assertEqual(self.state()["form"], "menu")

    def test_every_screen_from_the_menu_and_the_way_out(self):
        self.open()
        self.assertEqual(self.state()["form"], "Form1")
        self.assertEqual(self.browser.evaluate("document.title"), "propagation")
        self.exercise("Form1")
        for screen, entry in SCREENS:
            with self.subTest(screen=screen):
                self.click_caption(entry)
                self.assertEqual(self.state()["form"], screen)
                self.exercise(screen)
        self.click_caption("Sortie du programme")
        self.assertTrue(self.state()["ended"])
        b = self.browser
        self.assertIn("Le programme est terminé.", b.evaluate("document.body.innerText"))
        b.click(".ended button")
        self.assertEqual(self.state()["form"], "Form1")
        self.assert_clean()

    def test_a_new_address_after_the_way_out_starts_its_screen(self):
        # As a bookmark or a typed address does after "Sortie du programme": the screen it
        # names, working, and the ended message gone, as after "Relancer le programme".
        b = self.browser
        self.open("menu")
        self.click_caption("Sortie du programme")
        self.assertTrue(self.state()["ended"])
        b.evaluate("location.hash = '#Form3'")
        self.wait_for(lambda: self.state().get("form") == "Form3", "Form3 in front")
        self.assertEqual(b.evaluate("document.querySelectorAll('.ended').length"), 0)
        self.assertNotIn("Le programme est terminé.", b.evaluate("document.body.innerText"))
        before = self.state()["clock"]
        self.click_command("start")
        self.wait_for(lambda: self.state()["clock"] != before, "Form3 stepping")
        self.assert_clean()

    def test_the_address_names_the_first_screen(self):
        # An address that names no screen, however it is written, opens propagation: a stray
        # "%" (no escape the browser can decode), a name longer than the program's stack.
        for screen, expected in (("sup_ondes", "sup_ondes"), ("menu", "menu"), ("sup%5Fondes", "sup_ondes"),
                                 ("nothing", "Form1"), ("../../etc", "Form1"), ("%", "Form1"), ("%ZZ", "Form1"),
                                 ("%E0%A4%A", "Form1"), ("%E0%A4%A4", "Form1"), ("x" * 70000, "Form1")):
            with self.subTest(screen=screen[:20]):
                self.open(screen)
                self.assertEqual(self.state()["form"], expected)
                self.assert_clean()

    def test_a_new_address_on_a_running_page_opens_its_screen_whatever_came_before(self):
        b = self.browser
        self.open()
        for screen, expected in (("x" * 70000, "Form1"), ("sup_ondes", "sup_ondes"), ("%", "Form1"), ("menu", "menu"),
                                 ("y" * 300000, "Form1"), ("Form3", "Form3")):
            with self.subTest(screen=screen[:20]):
                b.evaluate("location.hash = %s" % json.dumps("#" + screen))
                self.wait_for(lambda: self.state().get("form") == expected and
                              b.evaluate("location.hash.length") == len(screen) + 1, expected + " in front")
                self.next_frame()
                self.assertEqual(self.state()["form"], expected)
        self.assert_clean()

    def test_served_by_a_plain_web_server(self):
        import functools
        import http.server
        import threading
        handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=PAGE)
        handler.log_message = lambda *args: None
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)  # a free port
        threading.Thread(target=server.serve_forever, daemon=True).start()
        try:
            b = self.browser
            origin = "http://127.0.0.1:%d/" % server.server_address[1]
            b.navigate("about:blank")
            b.forget()
            b.open(origin + "index.html#Form3")
            self.assertEqual(self.state()["form"], "Form3")
            if "requests" in b.can:
                self.assertIn(origin + "ondes.js", b.requests())
            self.click_command("start")
            self.wait_for(lambda: self.state()["steps"] > 3, "steps")
            self.assertEqual(b.errors(), [])
            foreign = [u[:120] for u in b.requests() if not (u.startswith(origin) or u.startswith("blob:" + origin) or u.startswith("data:")
                                                             or u == "about:blank")]
            self.assertEqual(foreign, [])
        finally:
            server.shutdown()
            server.server_close()

    def test_the_design_fits_the_tab(self):
        b = self.browser
        self.open()
        for (w, h, ratio), scale in (((800, 600, 1), 1), ((1920, 1080, 1), 1.8), ((640, 600, 2), 0.8)):
            with self.subTest(size=(w, h, ratio)):
                b.resize(w, h, ratio)
                self.wait_for(lambda: abs(self.state()["scale"] - scale) < 1e-9, "scale %g" % scale)
                self.next_frame()
                # The frame's canvas has a pixel for every device pixel it covers.
                canvas = b.evaluate("(() => { const c = document.querySelector('%s canvas'), r = c.getBoundingClientRect();"
                                    " return [c.width, c.height, r.width * devicePixelRatio, r.height * devicePixelRatio]; })()"
                                    % control("Frame1"))
                self.assertEqual(canvas[0], round(canvas[2]))
                self.assertEqual(canvas[1], round(canvas[3]))
                self.assertAlmostEqual(canvas[0], 784 * scale * ratio, delta=1)
        b.resize(800, 600, 1)
        self.assert_clean()


def desktop_picture(screen, steps, speed, path, view=0, size=None, measures=False, settings=()):
    views = ["--vue", str(view)] if view else []
    views += list(settings)
    if size:
        views += ["--taille", "%dx%d" % size]
    if measures:
        views.append("--mesures")
    subprocess.run([ONDES, "--image", screen, "--pas", str(steps), "--vitesse", str(speed), "-o", path] + views, check=True,
                   env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), stdout=subprocess.DEVNULL)


class Pictures(PageTest):
    """The frame read back from the canvas against `ondes --image` of the same state.

    Every pixel is equal, but on the rims of round markers (and along slanted lines): two
    anti-aliasing rasterisers, Qt's and the browser's, give an edge pixel slightly different
    coverage. There a pixel may differ by at most 40 % of the full range per channel, and only
    within a pixel and a half of the outline's band, never in a marker's inside or far from it.
    """

    def step_and_show(self, screen, steps, speed, view=0):
        b = self.browser
        b.evaluate("Ondes.testing.setSpeed(%d)" % speed)
        if view:
            b.evaluate("Ondes.testing.click('Option%d')" % view)
        # Painted after every step: what the picture shows is made of the parts that changed.
        b.evaluate("Ondes.testing.paint(); for (let i = 0; i < %d; ++i) { Ondes.testing.click(%s); Ondes.testing.paint(); } 0"
                   % (steps, json.dumps(step_button(screen))))
        return self.frame_shown()

    def fault(self, web, desktop, ratio=1):
        """Where the frame shown differs from the desktop's picture beyond anti-aliasing, or
        None; and how many pixels differ."""
        from PIL import ImageChops
        if web.size != desktop.size:
            return "sizes %s and %s" % (web.size, desktop.size), 0
        parts = self.browser.evaluate("Ondes.testing.smoothParts('Frame1')")
        difference = ImageChops.difference(web, desktop)
        box = difference.getbbox()
        if box is None:
            return None, 0
        pixels = difference.load()
        differing = 0
        for y in range(box[1], box[3]):
            for x in range(box[0], box[2]):
                d = max(pixels[x, y])
                if d == 0:
                    continue
                differing += 1
                if not smooth_edge(x, y, parts, ratio):
                    return "pixel %d,%d differs by %d away from any rim" % (x, y, d), differing
                if d > TOLERANCE:
                    return "pixel %d,%d on a rim differs by %d" % (x, y, d), differing
        return None, differing

    def compare(self, screen, steps, speed, folder, view=0, ratio=1):
        from PIL import Image
        self.open(screen)
        web = self.step_and_show(screen, steps, speed, view)
        path = os.path.join(folder, "%s-%d-%d-%d-%d.png" % (screen, steps, speed, view, ratio))
        desktop_picture(screen, steps, speed, path, view, web.size if ratio != 1 else None)
        fault, differing = self.fault(web, Image.open(path).convert("RGB"), ratio)
        self.assertIsNone(fault, screen)
        return differing

    def test_every_screen_as_the_desktop_draws_it(self):
        with tempfile.TemporaryDirectory() as folder:
            for screen, _ in SCREENS:
                design = self.design_speed(screen)
                for steps, speed in ((0, design), (7, design), (40, 50)):
                    with self.subTest(screen=screen, steps=steps, speed=speed):
                        self.compare(screen, steps, speed, folder)
                if screen in SUPERPOSITION:
                    for view in range(1, 5):
                        with self.subTest(screen=screen, view=view):
                            self.compare(screen, 40, 50, folder, view)
        self.assert_clean()

    def test_the_laboratory_as_the_desktop_draws_it(self):
        # Its 201 round particles at rest and on the way; a pulse back from a free end, its
        # settings chosen on the page and given to the desktop's command line.
        from PIL import Image
        cases = [((), (), 0, 4), ((), (), 300, 50), (("Option2", "Option6"), ("--source", "impulsion", "--extremite", "libre"), 160, 100)]
        with tempfile.TemporaryDirectory() as folder:
            for k, (clicks, settings, steps, speed) in enumerate(cases):
                with self.subTest(settings=settings, steps=steps):
                    self.open("labo")
                    b = self.browser
                    for name in clicks + (("Cmd_repos",) if clicks else ()):  # the string at rest with them, at time 0
                        b.evaluate("Ondes.testing.click(%s)" % json.dumps(name))
                    web = self.step_and_show("labo", steps, speed)
                    path = os.path.join(folder, "labo-%d.png" % k)
                    desktop_picture("labo", steps, speed, path, settings=settings)
                    fault, _ = self.fault(web, Image.open(path).convert("RGB"))
                    self.assertIsNone(fault)
        self.assert_clean()

    def test_at_twice_the_density(self):
        # Drawn at a devicePixelRatio of 2, against the desktop's picture at twice the size,
        # on the screens of straight-edged markers: every pixel equal. (Round markers at that
        # size the desktop strokes thinner than twice their outline, so they are left out.)
        self.browser.resize(800, 600, 2)
        try:
            with tempfile.TemporaryDirectory() as folder:
                for screen, steps in (("Form2", 50), ("Form3", 5), ("Form3", 60)):
                    with self.subTest(screen=screen, steps=steps):
                        self.assertEqual(self.compare(screen, steps, 50, folder, ratio=2), 0)
        finally:
            self.browser.resize(800, 600, 1)
        self.assert_clean()

    def test_the_forms_labels_lie_under_its_windowed_controls(self):
        # A label of the form is drawn by the form's canvas, under the frames, buttons and bars
        # it overlaps: where one of them covers it, the page shows the same pixels whether that
        # canvas is there or not.
        from PIL import ImageChops
        b = self.browser
        for screen, label, over in (("Form1", "Label1", "Frame1"), ("Form3", "Label2", "Frame1"),
                                    ("sup_ondes", "Label2", "HScroll1")):
            with self.subTest(screen=screen, label=label):
                self.open(screen)
                box = b.evaluate("""(() => { const v = Ondes.page.view, a = v.find(%s).el.getBoundingClientRect(),
                    b = v.find(%s).el.getBoundingClientRect();
                    return [Math.max(a.left, b.left), Math.max(a.top, b.top), Math.min(a.right, b.right), Math.min(a.bottom, b.bottom)];
                    })()""" % (json.dumps(label), json.dumps(over)))
                self.assertTrue(box[0] < box[2] and box[1] < box[3], "the label is not over " + over)
                self.assertFalse(b.evaluate("Ondes.page.view.find(%s).el.hidden" % json.dumps(label)))
                # The form's canvas draws it: a text operation of that label's index.
                drawn = b.evaluate("(() => { const v = Ondes.page.view, m = Ondes.page.m, at = m._ondes_paint(v.id, -1) >> 2;"
                                   " const ops = m.HEAP32.subarray(at, at + m._ondes_length()), found = [];"
                                   " for (let i = 0; i < ops.length; i += Ondes.Op.size[ops[i]]) if (ops[i] === Ondes.Op.text) found.push(ops[i + 1]);"
                                   " return found.includes(v.find(%s).c.i); })()" % json.dumps(label))
                self.assertTrue(drawn, label + " is not drawn by the form's canvas")
                with_label = b.shown(0, 0, 800, 600)
                b.evaluate("document.querySelector('#stage .form-canvas').style.visibility = 'hidden'")
                without = b.shown(0, 0, 800, 600)
                place = tuple(int(v) for v in (math.floor(box[0]), math.floor(box[1]), math.ceil(box[2]), math.ceil(box[3])))
                self.assertIsNone(ImageChops.difference(with_label.crop(place), without.crop(place)).getbbox())
        self.assert_clean()

    def test_a_frames_caption_in_its_own_face_on_the_first_screen_shown(self):
        # A fresh browser, whose fonts are not loaded yet, opening straight on a screen: the
        # "Visualiser" caption as after coming from the menu, once the fonts are there. The
        # caption's strip, above the frame's option buttons: WebKitGTK paints those a little
        # otherwise from one visit to the next, in the same state.
        with browser.launch(ENGINE) as fresh:
            fresh.open(URL + "#sup_ondes")
            fresh.evaluate("document.fonts.ready.then(() => 0)")
            time.sleep(0.3)
            box = fresh.evaluate("(() => { const f = Ondes.page.view.find('Frame2'), r = f.el.getBoundingClientRect();"
                                 " const held = [...f.el.querySelectorAll('.option')].map((e) => e.getBoundingClientRect().top);"
                                 " return [r.left, r.top, r.width, Math.min(...held) - r.top]; })()")
            first = fresh.shown(*box)
            # The strip holds the caption's text: dark ink beyond the border's one grey line.
            self.assertGreater(sum(1 for p in first.convert("L").getdata() if p < 64), 20)
            fresh.evaluate("location.hash = 'menu'")
            self.wait_for(lambda: fresh.evaluate("Ondes.testing.state().form") == "menu", "the menu")
            fresh.evaluate("Ondes.testing.click(Ondes.page.view.d.controls.find((c) => c.caption === %s).name)"
                           % json.dumps(dict(SCREENS)["sup_ondes"]))
            self.assertEqual(fresh.evaluate("Ondes.testing.state().form"), "sup_ondes")
            self.assertTrue(fresh.evaluate("""document.fonts.check('16px "Liberation Sans"')"""))
            from PIL import ImageChops
            self.assertIsNone(ImageChops.difference(first, fresh.shown(*box)).getbbox())
            self.assertEqual(fresh.errors(), [])

    def test_parts_repainted_in_memory_as_the_canvas_paints_them_whole(self):
        # Moving markers are repainted in memory, by the page's painting worker or, where it
        # paints itself, by the page: every pixel as the canvas paints the same state from
        # scratch (the page's first paint after a layout), at both densities, at rest and
        # moving; and the worker's pictures are the page's.
        from PIL import ImageChops
        b = self.browser
        for ratio in (1, 2):
            b.resize(800, 600, ratio)
            try:
                for screen, speed, steps in (("sup_ondes", 4, 30), ("sup_ondes", 50, 30), ("Form5", 50, 40), ("Form3", 50, 20)):
                    pictures = {}
                    for query in ("peinture=page", ""):
                        with self.subTest(screen=screen, speed=speed, ratio=ratio, painted="by the page" if query else "by the worker"):
                            self.open(screen, query)
                            self.assertEqual(b.evaluate("!!Ondes.page.painting"), not query)
                            before = b.evaluate("Ondes.testing.repaints()")
                            b.evaluate("Ondes.testing.setSpeed(%d); Ondes.testing.paint(); for (let i = 0; i < %d; ++i)"
                                       " { Ondes.testing.click(%s); Ondes.testing.paint(); } 0" % (speed, steps, json.dumps(step_button(screen))))
                            self.assertGreaterEqual(b.evaluate("Ondes.testing.repaints()") - before, steps)
                            parts = pictures[query] = self.frame_picture()
                            b.evaluate("Ondes.page.view.place(Ondes.page.view.layout); Ondes.testing.paint()")
                            whole = self.frame_picture()
                            self.assert_painted_alike(parts, whole, ratio)
                    with self.subTest(screen=screen, speed=speed, ratio=ratio, painted="alike"):
                        self.assertIsNone(ImageChops.difference(pictures[""], pictures["peinture=page"]).getbbox())
            finally:
                b.resize(800, 600, 1)
        self.assert_clean()

    def assert_painted_alike(self, in_memory, on_canvas, ratio=1):
        """The frame repainted in memory against the canvas's own painting of the same state:
        the same pixels. WebKit's canvas blends a marker's rim on the frame's background a
        little otherwise than its blending measured on grey: there only the rims may differ."""
        from PIL import ImageChops
        if ENGINE != "webkit":
            self.assertIsNone(ImageChops.difference(in_memory, on_canvas).getbbox())
        else:
            self.assertIsNone(self.fault(in_memory, on_canvas, ratio)[0])

    def test_a_frame_the_worker_cannot_paint_is_painted_by_the_page(self):
        # A drawing the repaint in memory cannot lay (a slanted line): the page takes the frame
        # back on a canvas of its own, and from then on shows what it would have shown itself.
        from PIL import ImageChops
        b = self.browser
        pictures = []
        for query in ("", "peinture=page"):
            self.open("sup_ondes", query)
            b.evaluate("Ondes.testing.click('Cmd_pas\u00e0pas'); Ondes.testing.paint(); 0")
            if not query:
                b.evaluate("Ondes.testing.postToWorker('Frame1', [3, 10, 10, 200, 100, 1, 0, 0, 0, 0, 0])")
                b.evaluate("Ondes.testing.settled()")
                k = "Ondes.page.view.canvases.find((c) => c.c && c.c.name === 'Frame1')"
                self.assertEqual(b.evaluate("[%s.key, %s.canvasOnly, Ondes.page.painting.held]" % (k, k)), [0, True, 1])
            b.evaluate("for (let i = 0; i < 5; ++i) { Ondes.testing.click('Cmd_pas\u00e0pas'); Ondes.testing.paint(); } 0")
            pictures.append(self.frame_picture())
        self.assert_painted_alike(*pictures)
        self.assert_clean()

    def border(self, name="Frame1"):
        """The frame's etched border as the browser shows it, its outer two design pixels all
        round (top, bottom, left, right), and the whole frame."""
        b = self.browser
        place = b.evaluate(
            "(() => { const l = Ondes.page.view.layout, e = Ondes.page.view.find(%s), r = l.ratio;"
            " return {box: [(l.originX + e.device.x) / r, (l.originY + e.device.y) / r, e.device.w / r, e.device.h / r], k: l.k}; })()"
            % json.dumps(name))
        shown = b.shown(*place["box"])
        w, h = shown.size
        t = round(2 * place["k"])
        return [shown.crop(side) for side in ((0, 0, w, t), (0, h - t, w, h), (0, 0, t, h), (w - t, 0, w, h))], shown

    def drag(self, start, end, moves=6):
        self.browser.drag(start, end, moves)

    def test_the_instruments_leave_the_frames_border_whole(self):
        # The measures (key M) are drawn within the frame's etched border wherever they stand:
        # its pixels show with them what they show without them. The ruler's numbers, its
        # body and the cursors, a marked particle's ring, at both densities.
        b = self.browser
        frame = ("(() => { const e = Ondes.page.view.find('Frame1'), r = e.el.getBoundingClientRect();"
                 " return {left: r.left, top: r.top, right: r.right, bottom: r.bottom, scale: Ondes.page.view.layout.scale}; })()")

        def number(text):
            # Where the ruler prints that number: a point on its body.
            return b.evaluate("(() => { const l = [...document.querySelectorAll('#stage .label')].find((e) => !e.hidden &&"
                              " e.textContent === %s); if (!l) return null; const r = l.getBoundingClientRect();"
                              " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % json.dumps(text))

        def ruler_to_the_corner():
            f, at = b.evaluate(frame), number("3")
            self.assertIsNotNone(at, "no ruler shown")
            self.drag(at, (f["right"] + 40, f["bottom"] + 40))

        def cursors_to_the_sides():
            f = b.evaluate(frame)
            width = f["right"] - f["left"]
            for place, to in ((0.3, f["left"] - 40), (0.6, f["right"] + 40)):
                x = f["left"] + place * width
                # Below the ruler and the labels, on the canvas.
                for k in range(1, 20):
                    y = f["bottom"] - (f["bottom"] - f["top"]) * k / 20
                    if b.evaluate("document.elementFromPoint(%f, %f) === Ondes.page.view.find('Frame1').canvas" % (x, y)):
                        break
                self.drag((x, y), (to, y))

        def edge_particles_marked():
            parts = b.evaluate("Ondes.testing.smoothParts('Frame1').rounds")
            self.assertTrue(parts, "no round particles")
            f = b.evaluate(frame)
            # The outermost ones, taken just inside the frame: their rings reach over its border.
            width = (f["right"] - f["left"]) / f["scale"]
            for r in (min(parts, key=lambda r: r["box"][0]), max(parts, key=lambda r: r["box"][0])):
                x = f["left"] + min(max(r["box"][0] + r["box"][2] / 2, 2), width - 2) * f["scale"]
                y = f["top"] + (r["box"][1] + r["box"][3] / 2) * f["scale"]
                self.drag((x, y), (x, y), moves=0)
            self.assertEqual(self.rounds_drawn(), len(parts) + 2, "not two rings")

        placements = (("as they open", lambda: None), ("the ruler taken to the bottom right corner", ruler_to_the_corner),
                      ("the cursors taken beyond the frame's sides", cursors_to_the_sides),
                      ("the first and last particles marked", edge_particles_marked))
        for ratio in (1, 2):
            b.resize(800, 600, ratio)
            try:
                for screen in ("Form5", "Form1", "sup_ondes"):
                    for what, place in placements:
                        with self.subTest(screen=screen, placement=what, ratio=ratio):
                            self.open(screen)
                            self.next_frame()
                            off, whole_off = self.border()
                            b.key("m", code="KeyM", keycode=77, text="m")  # the measures
                            if b.evaluate("[...document.querySelectorAll('#stage .label')].some((e) => !e.hidden && e.textContent.includes('F1'))"):
                                b.key("Escape", keycode=27)
                            place()
                            self.next_frame()
                            from PIL import ImageChops
                            # As the page painted it, then all of it made again in its own memory.
                            for painted in ("on the canvas", "in memory"):
                                if painted == "in memory":
                                    b.evaluate("Ondes.testing.repaintWhole('Frame1')")
                                on, whole_on = self.border()
                                self.assertIsNotNone(ImageChops.difference(whole_on, whole_off).getbbox(), "no instrument shown")
                                covered = [side for side, a, c in zip(("top", "bottom", "left", "right"), off, on)
                                           if ImageChops.difference(a, c).getbbox()]
                                self.assertEqual(covered, [], "borders covered, painted " + painted)
            finally:
                b.resize(800, 600, 1)
        self.assert_clean()

    def test_a_fault_in_what_is_shown_is_caught(self):
        # A marker drawn one pixel off is no anti-aliasing difference; nor is a frame whose
        # repaint never reached the screen, or a canvas one pixel from its place.
        from PIL import Image
        b = self.browser
        faults = (
            ("drawn one pixel off", """(() => { const paint = Ondes.Painter.prototype.paint;
                Ondes.Painter.prototype.paint = function (ctx, layout, baseX, baseY, devX, devY, ops, under) {
                  return paint.call(this, ctx, layout, baseX + 1, baseY, devX, devY, ops, under); };
                Ondes.page.view.canvases.forEach((k) => { k.canvasOnly = true; }); })()"""),
            ("a repaint left out", """(() => { const k = Ondes.page.view.canvases.find((c) => c.c && c.c.name === 'Frame1');
                const ctx = k.canvas.getContext('2d'); ctx.putImageData = () => {}; })()"""),
            ("the canvas one pixel off", """(() => { const k = Ondes.page.view.canvases.find((c) => c.c && c.c.name === 'Frame1');
                k.canvas.style.transform = 'translateX(' + 1 / devicePixelRatio + 'px)'; })()"""),
        )
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "Form2.png")
            desktop_picture("Form2", 7, 50, path)
            desktop = Image.open(path).convert("RGB")
            self.open("Form2")
            self.assertEqual(self.fault(self.step_and_show("Form2", 7, 50), desktop)[0], None)
            for what, fault in faults:
                with self.subTest(fault=what):
                    # Put on the page's own painting, where the faults can be planted.
                    self.open("Form2", "peinture=page")
                    b.evaluate("Ondes.testing.paint(); 0")
                    b.evaluate(fault)
                    self.assertIsNotNone(self.fault(self.step_and_show("Form2", 7, 50), desktop)[0])

    def test_the_menu_of_the_frame_switches_the_measures_and_exports_the_data(self):
        b = self.browser
        self.open("Form5")
        labels = lambda: b.evaluate("[...document.querySelectorAll('#stage .label')].filter((e) => !e.hidden).length")  # noqa: E731
        menu_item = lambda text: b.evaluate(  # noqa: E731
            "[...document.querySelectorAll('.picture-menu button')].find((e) => e.textContent === %s).click()" % json.dumps(text))
        x, y = b.centre(control("Frame1"))
        shown = labels()
        b.mouse_click(x, y, "right")
        menu_item("Mesures")
        self.assertGreater(labels(), shown)
        b.mouse_click(x, y, "right")
        self.assertEqual(b.evaluate("document.querySelector('.picture-menu [aria-checked=true]').textContent"), "Mesures")
        menu_item("Mesures")
        self.assertEqual(labels(), shown)
        # The chronophotograph's choices, the one chosen marked.
        b.mouse_click(x, y, "right")
        self.assertEqual(b.evaluate("[...document.querySelectorAll('.picture-menu [aria-haspopup=menu]')]"
                                    ".map((e) => e.textContent)"), ["Chronophotographie"])
        menu_item("Chronophotographie")
        menu_item("4 instants, 0,5 s d'écart")
        b.mouse_click(x, y, "right")
        menu_item("Chronophotographie")
        self.assertEqual(b.evaluate("document.querySelector('.picture-menu [aria-checked=true]').textContent"),
                         "4 instants, 0,5 s d'écart")
        b.key("Escape", keycode=27)
        if "downloads" not in b.can:
            self.assert_clean()
            self.needs("downloads")
        # The markers' table, as the desktop's command writes it for the same state.
        with tempfile.TemporaryDirectory() as folder:
            b.download_to(folder)
            self.open("Form5")
            b.evaluate("Ondes.testing.setSpeed(50); for (let i = 0; i < 30; ++i) Ondes.testing.click('Cmd_pasàpas'); 0")
            b.mouse_click(x, y, "right")
            menu_item("Exporter les données…")
            self.wait_for(lambda: any(n.endswith(".csv") for n in os.listdir(folder)), "the data's download")
            name = next(n for n in os.listdir(folder) if n.endswith(".csv"))
            self.assertTrue(name.startswith(b.evaluate("document.title") + " - t = "))
            expected = os.path.join(folder, "desktop.csv")
            subprocess.run([ONDES, "--donnees", "Form5", "--pas", "30", "--vitesse", "50", "-o", expected], check=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), stdout=subprocess.DEVNULL)
            with open(os.path.join(folder, name), "rb") as web, open(expected, "rb") as desktop:
                self.assertEqual(web.read(), desktop.read())
        self.assert_clean()

    def test_the_menu_exports_m_and_ns_motion_once_they_are_marked(self):
        # Two particles clicked as a person clicks them: the frame's menu then offers their y(t)
        # beside the markers' table, and downloads it named as the desktop names it, as the
        # desktop's --suivre writes the same particles for the same steps. Without marks it
        # offers nothing more.
        b = self.browser
        self.open("Form1")
        entries = lambda: b.evaluate("[...document.querySelectorAll('.picture-menu button')].map((e) => e.textContent)")  # noqa: E731
        readout = lambda: b.evaluate("[...document.querySelectorAll('#stage .label')].filter((e) => !e.hidden)"  # noqa: E731
                                     ".map((e) => e.textContent).join('|')")
        x, y = b.centre(control("Frame1"))
        b.key("m", code="KeyM", keycode=77, text="m")  # the measures
        self.click_command("step")
        self.next_frame()
        free = self.free_particles()
        self.assertGreater(len(free), 20, "too few particles free of the labels")
        for px, py in (free[5], free[15]):
            b.mouse_click(px, py)
        self.next_frame()
        marked = re.search(r"M \((\d+)\) et N \((\d+)\)", readout())
        self.assertIsNotNone(marked, "two particles not marked: " + readout())
        b.evaluate("for (let i = 0; i < 20; ++i) Ondes.testing.click('cmd_pasàpas'); 0")
        b.mouse_click(x, y, "right")
        items = entries()
        self.assertIn("Exporter les données…", items)
        self.assertEqual(items[items.index("Exporter les données…") + 1], "Exporter y(t) de M et N…")
        if "downloads" in b.can:
            self.download_marks(*marked.groups())
        else:
            b.key("Escape", keycode=27)
        # Last: WebKit's automation gives the presses after a right click no pointerdown, only
        # a mousedown, and so no marks.
        self.open("Form1")
        b.key("m", code="KeyM", keycode=77, text="m")
        b.mouse_click(x, y, "right")
        items = entries()
        self.assertIn("Exporter les données…", items)
        self.assertEqual([e for e in items if "(t) de M" in e], [])
        b.key("Escape", keycode=27)
        self.assert_clean()

    def download_marks(self, m, n):
        """Chooses the open menu's "Exporter y(t) de M et N…", particles m and n marked after
        one step and 20 more taken, and reads the file downloaded."""
        b = self.browser
        with tempfile.TemporaryDirectory() as folder:
            b.download_to(folder)
            clock = ("%.3f" % self.state()["clock"]).rstrip("0").rstrip(".").replace(".", ",")
            name = b.evaluate("document.title") + " - t = " + clock + " - y(t).csv"
            b.evaluate("[...document.querySelectorAll('.picture-menu button')]"
                       ".find((e) => e.textContent === 'Exporter y(t) de M et N…').click()")
            self.wait_for(lambda: os.path.exists(os.path.join(folder, name)), "the download of " + name)
            self.wait_for(lambda: not any(f.endswith((".crdownload", ".part")) for f in os.listdir(folder)), "the download to end")
            with open(os.path.join(folder, name), "rb") as f:
                data = f.read()
            self.assertTrue(data.startswith(b"\xef\xbb\xbf"), "no byte-order mark")
            rows = data[3:].decode("utf-8").split("\r\n")
            self.assertEqual(rows.pop(), "")
            self.assertEqual(rows[0], "t (s);y%s (cm);y%s (cm)" % (m, n))
            self.assertEqual(len(rows), 1 + 22, "a row from t = 0 and one for each of the 21 steps")
            # The same particles followed by the desktop's command line over the same steps.
            expected = os.path.join(folder, "desktop.csv")
            subprocess.run([ONDES, "--donnees", "Form1", "--suivre", m + "," + n, "--pas", "21", "-o", expected], check=True,
                           env=dict(os.environ, QT_QPA_PLATFORM="offscreen"), stdout=subprocess.DEVNULL)
            with open(expected, "rb") as f:
                desktop = f.read()[3:].decode("utf-8").split("\r\n")[:-1]
            self.assertEqual(desktop[0], rows[0])
            self.assertEqual(len(desktop), len(rows))
            for web, followed in zip(rows[1:], desktop[1:]):
                web, followed = web.split(";"), followed.split(";")
                self.assertEqual(web[0], followed[0])  # t, every 0,008 s
                for a, c in zip(web[1:], followed[1:]):
                    self.assertAlmostEqual(float(a.replace(",", ".")), float(c.replace(",", ".")), delta=0.0011)

    def test_picture_names(self):
        cases = [("propagation", 1.25, "propagation - t = 1,25"), ("ébranlement", 3, "ébranlement - t = 3"),
                 ("a/b", 0.1234, "a-b - t = 0,123"), ("x", 0, "x - t = 0"), ("x", 2.5, "x - t = 2,5")]
        self.open()
        for caption, clock, name in cases:
            with self.subTest(caption=caption, clock=clock):
                self.assertEqual(self.browser.evaluate("Ondes.pictureName(%s, %r)" % (json.dumps(caption), clock)), name)

    def design_speed(self, screen):
        self.open(screen)
        return self.browser.evaluate("Ondes.page.view.find('HScroll1').value")

    @staticmethod
    def lines_of_text(picture, box):
        """The lines of dark text in that box of a picture, from top to bottom: each one's first
        and last row and its leftmost and rightmost column, in the box."""
        x, y, w, h = box
        pixels = picture.convert("L").crop((x, y, x + w, y + h)).load()
        rows = [[i for i in range(w) if pixels[i, j] < 128] for j in range(h)]
        lines, top = [], None
        for j in range(h + 1):
            ink = j < h and rows[j]
            if ink and top is None:
                top = j
            elif not ink and top is not None:
                columns = [c for row in rows[top:j] for c in row]
                lines.append((top, j - 1, min(columns), max(columns)))
                top = None
        return lines

    def test_the_saved_readout_keeps_its_lines_as_the_desktop_draws_them(self):
        # The instruments' readout is more than one line: the saved picture breaks it where
        # its text does and puts each line at the desktop's height, its words as wide give or
        # take the two rasterisers' few pixels.
        if ENGINE == "webkit" and os.geteuid() != 0:
            # Seen in 3 runs of this group out of 8 as a normal user, in none of 13 as root:
            # WebKitGTK 2.50.6's web process stops at a release assertion (ud2 at offset
            # 0x381b1ae of libwebkit2gtk-4.1.so.0.19.9) while these pictures are saved.
            self.skipTest("webkit: as a normal user its web process dies at one of its release assertions"
                          " while this check saves pictures, about one run in four (left open)")
        from PIL import Image
        b = self.browser
        with tempfile.TemporaryDirectory() as folder:
            for screen in ("Form5", "Form3", "sup_ondes2", "sup_ondes"):
                with self.subTest(screen=screen):
                    speed = self.design_speed(screen)
                    b.key("m", code="KeyM", keycode=77, text="m")
                    if b.evaluate("[...document.querySelectorAll('#stage .label')].some((e) => !e.hidden && e.textContent.includes('F1'))"):
                        b.key("Escape", keycode=27)
                    b.evaluate("for (let i = 0; i < 5; ++i) Ondes.testing.click(%s); 0" % json.dumps(step_button(screen)))
                    readout = b.evaluate("[...Ondes.page.view.controls.values()].filter((l) => l.c.kind === 'label' &&"
                                         " !l.el.hidden && l.c.caption.includes('Δx')).map((l) => ({box: l.box, caption: l.c.caption}))")
                    self.assertEqual(len(readout), 1, "no readout")
                    box, caption = readout[0]["box"], readout[0]["caption"]
                    self.assertIn("\n", caption)
                    saved = b.png(b.evaluate("Ondes.testing.picture('Frame1').png"))
                    path = os.path.join(folder, screen + ".png")
                    desktop_picture(screen, 5, speed, path, measures=True)
                    web, desktop = self.lines_of_text(saved, box), self.lines_of_text(Image.open(path), box)
                    self.assertEqual(len(desktop), caption.count("\n") + 1)
                    # Gecko hints the glyphs otherwise: a line's first row of ink may be one off.
                    rows = 1 if ENGINE == "firefox" else 0
                    self.assertEqual(len(web), len(desktop))
                    for (top, bottom, _, _), (top2, bottom2, _, _) in zip(web, desktop):
                        self.assertLessEqual(abs(top - top2), rows)
                        self.assertLessEqual(abs(bottom - bottom2), rows)
                    for (_, _, left, right), (_, _, left2, right2) in zip(web, desktop):
                        self.assertLessEqual(abs(left - left2), 2)
                        self.assertLessEqual(abs(right - right2), 4)
        self.assert_clean()

    def test_the_saved_picture_is_the_frame_named_as_on_the_desktop(self):
        b = self.browser
        self.needs("downloads")
        self.open("Form5")
        with tempfile.TemporaryDirectory() as folder:
            b.download_to(folder)
            b.evaluate("Ondes.testing.setSpeed(50); for (let i = 0; i < 30; ++i) Ondes.testing.click('Cmd_pasàpas'); 0")
            x, y = b.centre(control("Frame1"))
            b.mouse_click(x, y, "right")
            items = b.evaluate("[...document.querySelectorAll('.picture-menu button')].map((e) => e.textContent)")
            self.assertEqual(items, ["Copier l'image", "Enregistrer l'image…", "Mesures", "Chronophotographie",
                                     "Touches et souris", "Reprendre", "Copier les données", "Exporter les données…", "Laboratoire"])
            b.click(".picture-menu button:nth-child(2)")
            # The screen's caption and its clock, three decimals at most, a decimal comma.
            clock = "%.3f" % self.state()["clock"]
            clock = clock.rstrip("0").rstrip(".").replace(".", ",")
            expected = b.evaluate("document.title") + " - t = " + clock + ".png"
            self.assertEqual(b.evaluate("Ondes.testing.picture('Frame1').name"), expected)
            self.wait_for(lambda: os.path.exists(os.path.join(folder, expected)), "the download of " + expected)
            from PIL import Image, ImageChops
            saved = Image.open(os.path.join(folder, expected)).convert("RGB")
            canvas = self.frame_picture()
            self.assertIsNone(ImageChops.difference(saved, canvas).getbbox())
            self.assertEqual(b.evaluate("document.querySelector('.picture-menu')"), None)
            # Ctrl+S saves the picture of the moment too.
            b.evaluate("Ondes.testing.click('Cmd_pasàpas')")
            clock = ("%.3f" % self.state()["clock"]).rstrip("0").rstrip(".").replace(".", ",")
            again = b.evaluate("document.title") + " - t = " + clock + ".png"
            self.assertNotEqual(again, expected)
            b.key("s", code="KeyS", keycode=83, modifiers=("Control",))
            self.wait_for(lambda: os.path.exists(os.path.join(folder, again)), "the download of " + again)
            # The file is there before the browser has let go of its folder: a busy machine
            # still has the partial download beside it.
            self.wait_for(lambda: not any(n.endswith(".crdownload") for n in os.listdir(folder)), "the downloads to end")
        self.assert_clean()


class Clock(PageTest):
    """Steps on a 60 Hz clock of their own, whatever the display's rate."""

    def run_frames(self, rate, seconds, start):
        b = self.browser
        frames = int(round(rate * seconds))
        b.evaluate("for (let i = 1; i <= %d; ++i) Ondes.testing.frame(%r + i * 1000 / %r); 0" % (frames, start, rate))
        return start + frames * 1000 / rate

    def test_sixty_steps_a_second_at_any_frame_rate(self):
        b = self.browser
        for rate in (60, 120, 144, 30):
            with self.subTest(rate=rate):
                self.open("Form1")
                b.evaluate("Ondes.testing.manualClock(1000)")
                b.evaluate("Ondes.testing.click('cmd_depart')")
                self.assertTrue(self.state()["running"])
                before = self.state()
                end = self.run_frames(rate, 2, 1000)
                after = self.state()
                self.assertLessEqual(abs(after["steps"] - before["steps"] - 120), 1)
                # The model took them: each step adds the speed, 4 / 500.
                self.assertAlmostEqual(after["clock"], (after["steps"] - before["steps"]) * 4 / 500, places=4)
                # A stall of half a second drops what it missed: one step, no burst.
                steps = after["steps"]
                b.evaluate("Ondes.testing.frame(%r)" % (end + 500))
                self.assertLessEqual(self.state()["steps"] - steps, 1)
                # Then the clock goes on at its rate.
                steps = self.state()["steps"]
                self.run_frames(rate, 1, end + 500)
                self.assertLessEqual(abs(self.state()["steps"] - steps - 60), 1)

    def test_a_stopped_screen_takes_no_step(self):
        b = self.browser
        self.open("Form1")
        b.evaluate("Ondes.testing.manualClock(0)")
        self.run_frames(60, 1, 0)
        self.assertEqual(self.state()["steps"], 0)
        self.assertEqual(self.state()["clock"], 0)

    def test_a_hidden_tab_takes_no_step_and_resumes_without_a_burst(self):
        b = self.browser
        self.needs("minimise")
        self.open("Form1")
        self.click_command("start")
        self.wait_for(lambda: self.state()["steps"] > 10, "steps")
        b.minimise(True)
        self.wait_for(lambda: b.evaluate("document.visibilityState") == "hidden", "a hidden tab")
        hidden = self.state()["steps"]
        time.sleep(1)
        self.assertEqual(self.state()["steps"], hidden)
        shown = time.time()
        b.minimise(False)
        self.wait_for(lambda: b.evaluate("document.visibilityState") == "visible", "a visible tab")
        self.wait_for(lambda: self.state()["steps"] > hidden, "steps again")
        # No catching up of the second it was hidden: at most the steps of the time since.
        self.assertLessEqual(self.state()["steps"] - hidden, 60 * (time.time() - shown) + 3)
        self.assert_clean()


class Input(PageTest):
    """The keyboard and touch."""

    def focused(self):
        return self.browser.evaluate("(() => { const e = document.activeElement.closest('[data-name]');"
                                     " return e ? e.dataset.name : null; })()")

    def test_tab_space_and_the_arrows(self):
        b = self.browser
        self.open("Form1")
        order = []
        for _ in range(5):
            b.key("Tab", keycode=9)
            order.append(self.focused())
        self.assertEqual(order, ["cmd_depart", "cmd_arret", "cmd_pasàpas", "Cmd_menu", "HScroll1"])
        speed = lambda: b.evaluate("Ondes.page.view.find('HScroll1').value")  # noqa: E731
        self.assertEqual(speed(), 4)
        b.key("ArrowRight", keycode=39)
        self.assertEqual(speed(), 5)
        b.key("ArrowLeft", keycode=37)
        b.key("ArrowLeft", keycode=37)
        self.assertEqual(speed(), 3)
        b.key("PageUp", keycode=33)
        self.assertEqual(speed(), 7)  # the large change, 4
        # Shift+Tab back to "pas à pas", and Space presses it: one step at the new speed.
        self.shift_tab()
        self.shift_tab()
        self.assertEqual(self.focused(), "cmd_pasàpas")
        b.key(" ", code="Space", keycode=32, text=" ")
        self.assertAlmostEqual(self.state()["clock"], 4 / 500, places=6)  # the increment read at load
        b.key("Enter", keycode=13, text="\r")
        self.assertAlmostEqual(self.state()["clock"], 4 / 500 + 7 / 500, places=6)
        self.assert_clean()

    def shift_tab(self):
        self.browser.key("Tab", keycode=9, modifiers=("Shift",))

    def test_tab_visits_every_entry_of_the_menu_in_the_design_order(self):
        b = self.browser
        self.open("menu")
        entries = ["Option1", "Option2", "Option3", "Option4", "Option5", "Option7", "Option6", "Option8",
                   "Option9", "Option10", "Option11"]
        order = []
        for _ in entries:
            b.key("Tab", keycode=9)
            order.append(self.focused())
        self.assertEqual(order, entries)
        # Back again, through a chosen entry as through any other: its group does not hold Tab.
        b.evaluate("Ondes.page.view.find('Option3').input.checked = true")
        back = []
        for _ in entries[:-1]:
            self.shift_tab()
            back.append(self.focused())
        self.assertEqual(back, entries[-2::-1])
        self.assert_clean()

    def test_keys_the_controls_leave_alone_go_to_the_screen(self):
        b = self.browser
        self.open("Form5")
        # The page's frames by hand: once running, no frame of the real clock may step it
        # between a key and the look at its clock.
        b.evaluate("Ondes.testing.manualClock(0)")
        labels = lambda: b.evaluate("[...document.querySelectorAll('#stage .label')].filter((e) => !e.hidden).length")  # noqa: E731
        shown = labels()
        b.key("m", code="KeyM", keycode=77, text="m")  # the measures
        self.assertGreater(labels(), shown)
        b.key("m", code="KeyM", keycode=77, text="m")
        self.assertEqual(labels(), shown)
        # A presenter's remote: "next" makes a step pupils see, 0,25 s on a pulse screen (31
        # steps of 0,008 s); with Shift, one step.
        b.key("PageDown", keycode=34)
        self.assertAlmostEqual(self.state()["clock"], 31 * 0.008, places=5)
        self.assertFalse(self.state()["running"])
        b.key("PageDown", keycode=34, modifiers=("Shift",))
        self.assertAlmostEqual(self.state()["clock"], 32 * 0.008, places=5)
        # Its "black screen" key goes on from there, and stops there.
        b.key("b", code="KeyB", keycode=66, text="b")
        self.assertTrue(self.state()["running"])
        self.assertAlmostEqual(self.state()["clock"], 32 * 0.008, places=5)
        b.key(".", code="Period", keycode=190, text=".")
        self.assertFalse(self.state()["running"])
        # A press on the speed bar leaves the keyboard's focus where it was: "next" still steps.
        bar = b.evaluate("(() => { const r = Ondes.page.view.find('HScroll1').input.getBoundingClientRect();"
                         " return [r.left + r.width * 0.8, r.top + r.height / 2]; })()")
        b.mouse_click(*bar)
        speed = b.evaluate("Number(Ondes.page.view.find('HScroll1').input.value)")
        self.assertNotEqual(speed, 4, "the press moved the bar")
        self.assertFalse(b.evaluate("document.activeElement === Ondes.page.view.find('HScroll1').input"))
        clock = self.state()["clock"]
        b.key("PageDown", keycode=34)
        self.assertGreater(self.state()["clock"], clock)
        self.assertEqual(b.evaluate("Number(Ondes.page.view.find('HScroll1').input.value)"), speed)
        self.assert_clean()

    def test_the_readout_lets_the_wave_show_and_follows_the_mouse(self):
        b = self.browser
        self.open("Form1")
        b.key("m", code="KeyM", keycode=77, text="m")  # the measures
        readout = ("(() => { const l = [...document.querySelectorAll('#stage .label')].find((e) => !e.hidden &&"
                   " e.textContent.startsWith('t = ')); const r = l.getBoundingClientRect();"
                   " return {left: r.left, top: r.top, width: r.width, height: r.height, back: getComputedStyle(l).backgroundColor}; })()")
        before = b.evaluate(readout)
        # See-through: only its words, its white box drawn under the markers on the frame's canvas.
        self.assertEqual(before["back"], "rgba(0, 0, 0, 0)")
        x, y = before["left"] + before["width"] - 20, before["top"] + before["height"] - 4
        b.mouse("move", x, y)
        b.mouse("down", x, y)
        for k in range(1, 5):
            b.mouse("move", x - 10 * k, y - 25 * k)
        b.mouse("up", x - 40, y - 100)
        after = b.evaluate(readout)
        self.assertAlmostEqual(after["left"], before["left"] - 40, delta=1)
        self.assertAlmostEqual(after["top"], before["top"] - 100, delta=1)
        self.assert_clean()

    def test_a_cursor_dragged_by_mouse_and_by_finger(self):
        b = self.browser
        self.open("Form5")
        b.key("m", code="KeyM", keycode=77, text="m")  # the measures
        if b.evaluate("Ondes.page.view.find('Frame1') && [...document.querySelectorAll('#stage .label')]"
                      ".some((e) => !e.hidden && e.textContent.includes('F1'))"):
            b.key("Escape", keycode=27)

        frame = b.evaluate("(() => { const e = Ondes.page.view.find('Frame1'), r = e.el.getBoundingClientRect();"
                           " return {left: r.left, top: r.top, height: r.height, width: e.box[2]}; })()")
        scale = self.state()["scale"]
        twips_per_cm = 1440 / 2.54
        cursors = [0.3 * frame["width"] * 15, 0.55 * frame["width"] * 15]  # where the instruments put them
        self.assertAlmostEqual(self.delta_x(), (cursors[1] - cursors[0]) / twips_per_cm, delta=0.006)

        def at(twips):
            # A height where the frame's canvas itself is under the pointer, not a label, from
            # the top down: clear of the readout's box at the bottom, which lies over the cursors.
            x = frame["left"] + twips / 15 * scale
            for k in range(19, 0, -1):
                y = frame["top"] + frame["height"] * (1 - k / 20)
                if b.evaluate("document.elementFromPoint(%f, %f) === Ondes.page.view.find('Frame1').canvas" % (x, y)):
                    return x, y
            self.fail("no free place on the frame at %f twips" % twips)

        # The mouse takes the first cursor 60 pixels to the right.
        x, y = at(cursors[0])
        b.drag((x, y), (x + 60, y))
        cursors[0] += 60 * 15 / scale
        self.assertAlmostEqual(self.delta_x(), (cursors[1] - cursors[0]) / twips_per_cm, delta=0.006)
        self.needs("touch")
        # A finger takes the second one 30 pixels to the left.
        b.touch_emulation(True)
        try:
            x, y = at(cursors[1])
            b.touch("touchStart", x, y)
            for k in range(1, 7):
                b.touch("touchMove", x - 5 * k, y)
            b.touch("touchEnd", x - 30, y)
        finally:
            b.touch_emulation(False)
        cursors[1] -= 30 * 15 / scale
        self.assertAlmostEqual(self.delta_x(), (cursors[1] - cursors[0]) / twips_per_cm, delta=0.006)
        self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))  # a drag is no long press
        self.assert_clean()

    def test_a_tap_on_depart_a_finger_drag_of_the_thumb_and_a_long_press(self):
        b = self.browser
        self.needs("touch")
        b.touch_emulation(True)
        try:
            self.open("Form1")
            # A touch screen: F1's help names the long press.
            b.key("F1", keycode=112)
            self.assertIn("Clic droit ou appui long sur le cadre", b.evaluate("document.getElementById('stage').innerText"))
            b.key("Escape", keycode=27)
            x, y = b.centre(control("cmd_depart"))
            b.touch("touchStart", x, y)
            b.touch("touchEnd", x, y)
            self.wait_for(lambda: self.state()["running"], "a tap to start")
            bar = b.evaluate("(() => { const r = document.querySelector('%s input').getBoundingClientRect();"
                             " return [r.left, r.top, r.width, r.height]; })()" % control("HScroll1"))
            thumb, span = bar[3], bar[2] - bar[3]
            speed = lambda: b.evaluate("Ondes.page.view.find('HScroll1').value")  # noqa: E731
            x0 = bar[0] + thumb / 2 + span * speed() / 50
            y0 = bar[1] + bar[3] / 2
            b.touch("touchStart", x0, y0)
            for k in range(1, 11):
                b.touch("touchMove", x0 + k * span * 0.2 / 10, y0)
            b.touch("touchEnd", x0 + span * 0.2, y0)
            self.assertEqual(speed(), 14)  # 4, and a fifth of the way: 10 more of 50
            # A long press on the frame offers its picture.
            x, y = b.centre(control("Frame1"))
            self.long_press(x, y)
            items = b.evaluate("[...document.querySelectorAll('.picture-menu button')].map((e) => e.textContent)")
            self.assertEqual(items[:2], ["Copier l'image", "Enregistrer l'image…"])
            b.key("Escape", keycode=27)
            self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))
        finally:
            b.touch_emulation(False)
        self.assert_clean()


    def test_a_long_press_on_the_instruments_only_offers_the_picture(self):
        # As a right click: the menu, and the instruments untouched. A tap still marks, a finger
        # drag still takes the ruler.
        b = self.browser
        self.needs("touch")
        readout = lambda: b.evaluate("[...document.querySelectorAll('#stage .label')].filter((e) => !e.hidden)"  # noqa: E731
                                     ".map((e) => e.textContent).join('|')")
        ruler = ("(() => { const l = [...document.querySelectorAll('#stage .label')].find((e) => !e.hidden &&"
                 " e.textContent === '3'); if (!l) return null; const r = l.getBoundingClientRect();"
                 " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        self.open("Form1")
        b.key("m", code="KeyM", keycode=77, text="m")  # the measures
        self.click_command("step")
        self.next_frame()
        free = self.free_particles(skip=6)
        self.assertTrue(free, "no particle free of the labels")
        x, y = free[0]
        before = readout()
        self.assertNotIn("M\u00a0: particule", before)
        b.touch_emulation(True)
        try:
            self.long_press(x, y)
            items = b.evaluate("[...document.querySelectorAll('.picture-menu button')].map((e) => e.textContent)")
            self.assertEqual(items[:2], ["Copier l'image", "Enregistrer l'image…"])
            self.assertEqual(readout(), before, "the long press reached the instruments")
            b.key("Escape", keycode=27)
            self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))
            # A tap marks at once.
            b.touch("touchStart", x, y)
            b.touch("touchEnd", x, y)
            self.next_frame()
            self.assertIn("M\u00a0: particule", readout())
            self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))
            # A finger drag takes the ruler from its first moves.
            start = b.evaluate(ruler)
            self.assertIsNotNone(start, "no ruler shown")
            b.touch("touchStart", *start)
            for k in range(1, 7):
                b.touch("touchMove", start[0] + 5 * k, start[1] + 5 * k)
            self.next_frame()
            moving = b.evaluate(ruler)  # before the finger lifts
            b.touch("touchEnd", start[0] + 30, start[1] + 30)
            self.next_frame()
            for at in (moving, b.evaluate(ruler)):
                self.assertAlmostEqual(at[0] - start[0], 30, delta=1.5)
                self.assertAlmostEqual(at[1] - start[1], 30, delta=1.5)
            self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))
        finally:
            b.touch_emulation(False)
        self.assert_clean()

    def test_a_right_click_or_a_long_press_on_the_menus_background_opens_the_laboratory(self):
        b = self.browser
        menu_items = "[...document.querySelectorAll('.picture-menu button')].map((e) => e.textContent)"
        # Whether the page took the last right click for itself; the browser's own menu, which
        # would stay open on an engine with a window, is kept shut.
        watch = ("window.ondesTaken = null; addEventListener('contextmenu', (ev) => {"
                 " window.ondesTaken = ev.defaultPrevented; ev.preventDefault(); }); 0")
        frame = "Ondes.page.view.find('Frame1').el.getBoundingClientRect()"
        places = [
            ("left of the frame", "(() => { const r = %s; return [r.left - 12, r.top + r.height / 2]; })()" % frame, True),
            # Right of "Ebranlement"'s box (480 + 6615 twips of 10700), above the next entry.
            ("the frame's, right of an entry",
             "(() => { const r = %s; return [r.left + r.width * 9000 / 10700, r.top + r.height * 1000 / 7215]; })()" % frame, True),
            ("an entry", None, False),
        ]
        for where, at, offered in places:
            with self.subTest(where=where):
                self.open("menu")
                b.evaluate(watch)
                x, y = b.evaluate(at) if at else b.centre(control("Option7"))
                b.mouse_click(x, y, "right")
                self.assertEqual(b.evaluate("window.ondesTaken"), offered)
                if not offered:
                    self.assertEqual(b.evaluate(menu_items), [])
                    # WebKit's driver releases a right press as the left button (mousedown 2,
                    # mouseup 0), which the browser makes a click.
                    if ENGINE != "webkit":
                        self.assertEqual(self.state()["form"], "menu")
                        self.assertFalse(b.evaluate("Ondes.page.view.find('Option7').input.checked"))
                    continue
                self.assertEqual(b.evaluate(menu_items), ["Laboratoire"])
                b.click(".picture-menu button")
                self.wait_for(lambda: self.state()["form"] == "labo", "the laboratory")
                self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))
                self.click_command("menu")
                self.wait_for(lambda: self.state()["form"] == "menu", "the menu again")
        # A screen's background keeps the browser's own menu.
        self.open("Form1")
        b.evaluate(watch)
        b.mouse_click(3, 3, "right")
        self.assertFalse(b.evaluate("window.ondesTaken"))
        self.assertEqual(b.evaluate(menu_items), [])
        if "touch" in b.can:
            # The long press counts as the right click, as on a frame.
            self.open("menu")
            x, y = b.evaluate(places[0][1])
            b.touch_emulation(True)
            try:
                self.long_press(x, y)
                self.assertEqual(b.evaluate(menu_items), ["Laboratoire"])
                b.key("Escape", keycode=27)
                self.assertIsNone(b.evaluate("document.querySelector('.picture-menu')"))
                # A short press opens nothing.
                b.touch("touchStart", x, y)
                b.touch("touchEnd", x, y)
                time.sleep(0.8)
                self.assertEqual(b.evaluate(menu_items), [])
            finally:
                b.touch_emulation(False)
        self.assert_clean()

    def fresh(self):
        """What a screen just opened shows: its form, clock, timer, speed and chosen options."""
        return self.browser.evaluate("""(() => { const s = Ondes.testing.state(), v = Ondes.page.view, bar = v.find('HScroll1');
            return [s.form, s.clock, s.running, bar ? bar.value : null,
                    [...document.querySelectorAll('#stage input[type=radio]:checked')].map((e) => e.closest('[data-name]').dataset.name)];
            })()""")

    def double_click(self, x, y):
        self.browser.double_click(x, y)

    def test_a_double_click_opens_a_form_without_pressing_what_lies_there(self):
        b = self.browser
        for screen, entry in SCREENS:
            with self.subTest(screen=screen):
                self.open(screen)
                expected = self.fresh()
                self.open("menu")
                name = b.evaluate("Ondes.page.view.d.controls.find((c) => c.caption === %s).name" % json.dumps(entry))
                self.double_click(*b.centre(control(name)))
                self.assertEqual(self.fresh(), expected)
                self.assertIsNone(b.evaluate("document.fullscreenElement"))
                # And back: a double click on the screen's menu button opens the menu, no entry of it.
                self.double_click(*b.centre(control(b.evaluate("%s.find((n) => Ondes.page.view.find(n))" % json.dumps(COMMANDS["menu"])))))
                self.assertEqual(self.state()["form"], "menu")
        # The entry of "Superposition de deux ondes" lies over the screen's "Onde 1": a click
        # there once the double click's time is over chooses it.
        self.open("menu")
        name = b.evaluate("Ondes.page.view.d.controls.find((c) => c.caption === %s).name" % json.dumps(dict(SCREENS)["sup_ondes"]))
        x, y = b.centre(control(name))
        self.double_click(x, y)
        self.assertEqual(b.evaluate("document.elementFromPoint(%f, %f).closest('[data-name]').dataset.name" % (x, y)), "Option1")
        self.assertEqual(self.fresh()[4], ["Option5"])
        time.sleep(0.6)
        b.mouse_click(x, y)
        self.assertEqual(self.fresh()[4], ["Option1"])
        self.assert_clean()


class Enlarged(PageTest):
    """A tab made larger while the page is open, to 1.8 and 2 design pixels a pixel, with the
    painting worker and with the page painting itself: the frame shows what it shows when the
    page opens at that size (round markers' pictures made again at it, not laid at the old
    one); a cursor dragged and the speed bar's trough pressed either side of its thumb work
    in the design's units there."""

    SIZES = ((1440, 1080, 1.8), (1600, 1200, 2))

    def tearDown(self):
        self.browser.resize(800, 600, 1)

    def cases(self):
        return [(query, w, h, k) for query in ("", "peinture=page") for w, h, k in self.SIZES]

    def open_then_enlarge(self, screen, query, w, h, k):
        b = self.browser
        b.resize(800, 600, 1)
        self.open(screen, query)
        self.assertEqual(self.state()["scale"], 1)
        self.steps(screen)
        b.resize(w, h, 1)
        self.wait_for(lambda: abs(self.state()["scale"] - k) < 1e-9, "scale %g" % k)
        self.next_frame()
        # Steps at the new size: a repaint of the parts that changed, in memory where it can.
        self.steps(screen)
        self.next_frame()

    def steps(self, screen):
        self.browser.evaluate("Ondes.testing.paint(); for (let i = 0; i < 5; ++i) { Ondes.testing.click(%s);"
                              " Ondes.testing.paint(); } 0" % json.dumps(step_button(screen)))

    def frame(self, name="Frame1"):
        """The frame as the browser shows it."""
        b = self.browser
        box = b.evaluate("(() => { const v = Ondes.page.view, l = v.layout, e = v.find(%s), r = l.ratio;"
                         " return [(l.originX + e.device.x) / r, (l.originY + e.device.y) / r, e.device.w / r, e.device.h / r]; })()"
                         % json.dumps(name))
        return b.shown(*box)

    def test_round_markers_drawn_again_at_the_new_size(self):
        from PIL import ImageChops
        b = self.browser
        for query, w, h, k in self.cases():
          with self.subTest(k=k, painted="by the page" if query else "by the worker"):
            self.open_then_enlarge("sup_ondes", query, w, h, k)
            self.assertEqual(b.evaluate("!!Ondes.page.painting"), not query)
            enlarged = self.frame()
            self.open("sup_ondes", query)  # at that size from the start
            self.steps("sup_ondes")
            self.steps("sup_ondes")
            self.next_frame()
            opened = self.frame()
            self.assertEqual(enlarged.size, (round(784 * k), round(409 * k)))
            self.assertIsNone(ImageChops.difference(enlarged, opened).getbbox())
        self.assert_clean()

    def test_a_cursor_dragged_and_the_trough_pressed(self):
        b = self.browser
        twips_per_cm = 1440 / 2.54

        for query, w, h, k in self.cases():
          with self.subTest(k=k, painted="by the page" if query else "by the worker"):
            self.open_then_enlarge("Form1", query, w, h, k)
            b.key("m", code="KeyM", keycode=77, text="m")  # the measures
            before = self.delta_x()
            # The first cursor, taken by the mouse 90 pixels of the tab to the right.
            frame = b.evaluate("(() => { const e = Ondes.page.view.find('Frame1'), r = e.el.getBoundingClientRect();"
                               " return [r.left, r.top, r.height, e.box[2]]; })()")
            x = frame[0] + 0.3 * frame[3] * k + k / 2
            y = frame[1] + frame[2] / 2
            b.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
            b.page("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": "left", "buttons": 1, "clickCount": 1})
            for n in range(1, 10):
                b.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x + 10 * n, "y": y, "button": "left", "buttons": 1})
            b.page("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x + 90, "y": y, "button": "left", "clickCount": 1})
            # The cursors first stand at 0.3 and 0.55 of the frame's width (15 twips a pixel): the
            # drag's figure from there, not from the rounded reading, whose 0,005 would add to its own.
            first = 0.25 * frame[3] * 15 / twips_per_cm
            self.assertAlmostEqual(before, first, delta=0.005)
            self.assertAlmostEqual(self.delta_x(), first - 90 * 15 / k / twips_per_cm, delta=0.006)
            # The speed bar's trough, beside the thumb on either side: its large change, 4.
            speed = lambda: b.evaluate("Ondes.page.view.find('HScroll1').value")  # noqa: E731
            for side, change in ((1, 4), (-1, -4), (-1, -4)):
                track, low, high = b.evaluate("(() => { const e = Ondes.page.view.find('HScroll1'), r = e.input.getBoundingClientRect();"
                                              " return [[r.left, r.top, r.width, r.height], e.c.min, e.c.max]; })()")
                v, thumb = speed(), track[3]
                left = track[0] + (v - low) / (high - low) * (track[2] - thumb)
                at = left + thumb + 3 * k if side > 0 else left - 3 * k
                b.mouse_click(at, track[1] + track[3] / 2)
                self.assertEqual(speed(), v + change)
        self.assert_clean()


class Memory(PageTest):
    """A thousand visits to the screens leave the memory where it was."""

    def used(self):
        b = self.browser
        b.page("HeapProfiler.collectGarbage")
        metrics = {m["name"]: m["value"] for m in b.page("Performance.getMetrics")["metrics"]}
        return {"wasm": b.evaluate("Ondes.testing.memory()"), "js": metrics["JSHeapUsedSize"], "nodes": metrics["Nodes"],
                "canvases": b.evaluate("Ondes.testing.settled().then(() => Ondes.page.painting.held)")}

    def visits(self, n):
        entries = json.dumps([entry for _, entry in SCREENS])
        self.browser.evaluate("""(() => {
            const entries = %s, t = Ondes.testing, page = Ondes.page;
            const option = (caption) => page.view.d.controls.find((c) => c.caption === caption).name;
            for (let i = 0; i < %d; ++i) {
              t.click(option(entries[i %% entries.length]));
              t.paint();  // the screen's frames handed to the painting worker
              t.click(%s.find((n) => page.view.find(n)));
            }
            return 0; })()""" % (entries, n, json.dumps(COMMANDS["menu"])))

    def setUp(self):
        self.needs("memory")

    def test_a_closed_browser_leaves_nothing_in_the_temporary_folder(self):
        # The folder Chromium makes for itself beside its profile goes with it.
        fresh = browser.Chromium()
        try:
            own = os.path.dirname(os.readlink(os.path.join(fresh.profile, "SingletonSocket")))
            self.assertTrue(os.path.isdir(own))
        finally:
            fresh.close()
        self.assertIsNotNone(fresh.process.poll())
        self.assertFalse(os.path.exists(own), own + " left behind")
        self.assertFalse(os.path.exists(fresh.profile))

    def test_a_thousand_visits(self):
        b = self.browser
        b.page("Performance.enable")
        self.open("menu")
        self.visits(100)
        before = self.used()
        self.visits(1000)
        after = self.used()
        self.assertEqual(self.state()["form"], "menu")
        self.assertEqual(after["wasm"], before["wasm"])
        self.assertLess(after["js"] - before["js"], 1 << 20)
        self.assertLess(abs(after["nodes"] - before["nodes"]), 100)
        self.assertEqual(after["canvases"], before["canvases"])  # let go of, with their screens
        self.assert_clean()

    def test_a_large_layout_leaves_no_pixels_in_the_program(self):
        # The page painting its frames itself: a frame repainted in memory keeps its pixels in
        # the program's memory, which never shrinks. Laid out on a 3840 x 2160 tab at ratio 2,
        # then back at 800 x 600, the tab keeps only what the frame needs at 800 x 600; the
        # common displays, up to 1920 x 1080 at ratio 2, are still repainted in memory.
        b = self.browser
        steps = ("Ondes.testing.paint(); for (let i = 0; i < 5; ++i) { Ondes.testing.click(%s);"
                 " Ondes.testing.paint(); } 0" % json.dumps(step_button("sup_ondes")))

        def laid(w, h, ratio, scale):
            """Repaints made in memory over a few steps at that size."""
            b.resize(w, h, ratio)
            self.wait_for(lambda: abs(self.state()["scale"] - scale) < 1e-9, "scale %g" % scale, 20)
            before = b.evaluate("Ondes.page.raster.repaints")
            b.evaluate(steps)
            self.next_frame()
            return b.evaluate("Ondes.page.raster.repaints") - before

        try:
            b.resize(800, 600, 1)
            self.open("sup_ondes", "peinture=page")
            self.assertFalse(b.evaluate("!!Ondes.page.painting"))
            self.assertGreater(laid(800, 600, 1, 1), 0)
            self.assertEqual(b.evaluate("Ondes.page.view.find('Frame1').device.w * Ondes.page.view.find('Frame1').device.h"),
                             784 * 409)
            before = b.evaluate("Ondes.testing.memory()")
            # 784 x 409 design pixels at 7.2 device pixels each: some 5645 x 2945, 133 MB of pixels.
            large = laid(3840, 2160, 2, 3.6)
            self.assertGreater(laid(800, 600, 1, 1), 0)
            after = b.evaluate("Ondes.testing.memory()")
            # At most the frame's background and image at 800 x 600, 4 bytes a pixel each, laid
            # somewhere new; a growth of the memory takes a fifth more than it was, in pages of
            # 64 KiB.
            bound = math.ceil(1.2 * (before + 2 * 4 * 784 * 409) / 65536) * 65536
            self.assertLessEqual(after, bound, "%.1f MB, was %.1f MB" % (after / 1e6, before / 1e6))
            self.assertEqual(large, 0, "repainted in memory at 3840 x 2160")
            # 1920 x 1080 at ratio 2: 2822 x 1472 device pixels, repainted in memory.
            self.assertGreater(laid(1920, 1080, 2, 1.8), 0)
        finally:
            b.resize(800, 600, 1)
        self.assert_clean()


class Soak(unittest.TestCase):
    """Three pages of the busiest screen animating side by side at the highest speed, each in
    a browser of its own: after 90 s all of them still step, and their painting workers still
    answer. (WebKit's page process once died within that time, the wave frozen.) A page that
    answers late, on a machine loaded many times over, is told from one whose process died, or
    that answers no more."""

    SECONDS = float(os.environ.get("ONDES_SOAK_SECONDS", 90))
    # How long a page, or its painting worker, may keep silent before it counts as hung: the
    # driver's own wait for a script (30 s) is no measure of the page, so the page is asked and
    # its answer looked for, again and again.
    PATIENCE = 30
    # The page's answer, kept in the page: steps taken once its worker has painted all it was
    # given (a dead worker, or a dead page, answers no more).
    ASK = ("(() => { const s = Ondes.soak = {asked: performance.now()};"
           " Ondes.page.painting.painted().then(() => { s.steps = Ondes.testing.state().steps;"
           " s.took = performance.now() - s.asked; }); return 0; })()")
    LOOK = "Ondes.soak && Ondes.soak.took !== undefined ? [Ondes.soak.took, Ondes.soak.steps] : null"

    def answer(self, b, name, patience=None):
        """The steps a page has taken, once its worker has painted all it was given, and how
        long the answer took (s); fails telling a page whose process died, a page that answers
        nothing, and a page whose worker answers nothing."""
        patience = self.PATIENCE if patience is None else patience
        start, asked, heard, last = time.time(), False, None, ""
        while True:
            why = b.died()
            if why:
                self.fail("%s: %s" % (name, why))
            try:
                if not asked:
                    b.evaluate(self.ASK)
                    asked = True
                got = b.evaluate(self.LOOK)
                heard = time.time()
                if got:
                    return got[1], heard - start
            except (RuntimeError, OSError) as e:
                last = str(e)[:300]
            if time.time() - start > patience:
                why = b.died()
                if why:
                    self.fail("%s: %s" % (name, why))
                if heard is None:
                    self.fail("%s gives no answer in %.0f s, its process still there: %s" % (name, time.time() - start, last))
                self.fail("%s: its painting worker gives no answer in %.0f s" % (name, time.time() - start))
            time.sleep(0.05)

    def test_three_pages_animating_side_by_side_all_survive(self):
        pages = []
        try:
            for _ in range(3):
                pages.append(browser.launch(ENGINE))
            for b in pages:
                b.open(URL + "#sup_ondes")
                b.forget()
                self.assertTrue(b.evaluate("!!Ondes.page.painting"), "no painting worker")
                b.evaluate("Ondes.testing.setSpeed(50); Ondes.testing.click('depart_cmd'); 0")
            # Every few seconds, each page: its steps go on, and its worker has painted all it
            # was given.
            last, slowest, begun = [0] * len(pages), [0] * len(pages), time.time()
            end = begun + self.SECONDS
            while time.time() < end:
                time.sleep(min(5, max(0, end - time.time())))
                for i, b in enumerate(pages):
                    steps, took = self.answer(b, "page %d of %s, %.0f s in" % (i + 1, ENGINE, time.time() - begun))
                    self.assertGreater(steps, last[i], "page %d no longer steps" % (i + 1))
                    last[i], slowest[i] = steps, max(slowest[i], took)
            for i, b in enumerate(pages):
                self.assertEqual(b.errors(), [], "page %d" % (i + 1))
            # A late answer passes, and shows in the test's output.
            print("slowest answers: %s s" % ", ".join("%.1f" % t for t in slowest), file=sys.stderr)
        finally:
            for b in pages:
                b.close()

    def test_a_slow_page_is_told_from_a_dead_one(self):
        """The check itself, on a page whose process is stopped a while and then goes on
        (slow: it passes, its lateness measured), stopped for good (hung), and killed (dead:
        told at once, not after the patience)."""
        b, pid = browser.launch(ENGINE), None
        try:
            if "page process" not in b.can:
                self.skipTest("%s does not say which process runs the page" % ENGINE)
            b.open(URL + "#sup_ondes")
            b.evaluate("Ondes.testing.setSpeed(50); Ondes.testing.click('depart_cmd'); 0")
            pid = b.page_process()
            self.assertIsNotNone(pid)
            time.sleep(1)
            steps, _ = self.answer(b, "the page")
            self.assertGreater(steps, 0)
            # Slow: silent 12 s, longer than the worker was once given, then on again.
            os.kill(pid, signal.SIGSTOP)
            resume = threading.Timer(12, os.kill, (pid, signal.SIGCONT))
            resume.start()
            try:
                _, took = self.answer(b, "the page")
            finally:
                resume.cancel()
                os.kill(pid, signal.SIGCONT)
            self.assertGreaterEqual(took, 11)
            time.sleep(1)
            later, _ = self.answer(b, "the page")
            self.assertGreater(later, steps, "the page steps no more after its stall")
            # Hung: silent for good.
            os.kill(pid, signal.SIGSTOP)
            b.patience = 5
            start = time.time()
            with self.assertRaises(AssertionError) as hung:
                self.answer(b, "the page", patience=5)
            self.assertIn("gives no answer in", str(hung.exception))
            self.assertLess(time.time() - start, 20)
            os.kill(pid, signal.SIGCONT)
            b.patience = 120
            self.answer(b, "the page")
            # Dead.
            os.kill(pid, signal.SIGKILL)
            start = time.time()
            with self.assertRaises(AssertionError) as dead:
                self.answer(b, "the page")
            self.assertIn("its web process crashed", str(dead.exception))
            self.assertLess(time.time() - start, 10)
        finally:
            # A process left stopped would outlive its browser.
            if pid:
                try:
                    os.kill(pid, signal.SIGCONT)
                except OSError:
                    pass
            b.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
