"""The three browser engines behind one interface, for the page's tests and benchmarks.

Chromium (Blink) headless over its DevTools protocol; Firefox (Gecko) over WebDriver BiDi,
which it speaks itself; WebKitGTK (the engine of Safari and of every iPad browser) through
WebKitWebDriver and MiniBrowser. Each gets a fresh profile and picks its own port; Firefox and
WebKit get an X server of their own (Xvfb -displayfd) under openbox, so that their window has
the focus Space and Enter need, and so that engines never share a display. Everything started
here is stopped by its pid.

What an engine's protocol cannot do is named in `can`: "touch" (touch input as touch, not as
a mouse), "requests" (every request the page makes), "downloads", "memory" (heap and DOM
counts), "minimise", "worker canvas" (reading back a canvas a worker paints), "errors",
"page process" (the pid of the process the page runs in).
"""
import base64
import io
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import urllib.error
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox") or "/usr/bin/firefox-esr"
WEBKIT_DRIVER = shutil.which("WebKitWebDriver") or "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

ENGINES = ("chromium", "firefox", "webkit")

# WebDriver's codes for the keys the tests press (the same in BiDi and in WebDriver classic).
WEBDRIVER_KEYS = {
    "Tab": "\ue004", "Enter": "\ue007", "Shift": "\ue008", "Control": "\ue009", "Escape": "\ue00c", " ": " ",
    "PageUp": "\ue00e", "PageDown": "\ue00f", "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014",
    "ArrowDown": "\ue015", "F1": "\ue031", "F11": "\ue03b",
}


def launch(engine=None, **options):
    """A started browser of that engine (by default ONDES_WEB_ENGINE's, or Chromium)."""
    engine = engine or os.environ.get("ONDES_WEB_ENGINE", "chromium")
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine](**options)


def available(engine):
    """Whether that engine is installed here."""
    return {"chromium": lambda: os.access(CHROMIUM, os.X_OK),
            "firefox": lambda: os.access(FIREFOX, os.X_OK) and bool(shutil.which("Xvfb")),
            "webkit": lambda: os.access(WEBKIT_DRIVER, os.X_OK) and os.access(MINIBROWSER, os.X_OK) and bool(shutil.which("Xvfb"))}[engine]()


def stop(process, wait=10):
    """Ends a process this module started, gently first."""
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(wait)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def free_port():
    # For a program that cannot choose its own port: one the system has just handed out.
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Display:
    """An X server of its own, on a free display it picks itself, with openbox on it."""

    def __init__(self, width=3840, height=2400):
        read, write = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
                                        "-nolisten", "tcp", "-noreset"],
                                       pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        deadline = time.time() + 30
        try:
            while not number.endswith(b"\n"):
                if time.time() > deadline or self.server.poll() is not None:
                    raise RuntimeError("Xvfb did not start")
                chunk = os.read(read, 16)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        finally:
            os.close(read)
        self.name = ":" + number.decode().strip()
        self.manager = None
        if shutil.which("openbox"):
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=self.name),
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def resources(self, text):
        """X resources for the clients started on it from now on, as a desktop's session sets them."""
        subprocess.run(["xrdb", "-merge", "-"], input=text.encode(), env=dict(os.environ, DISPLAY=self.name), check=True,
                       capture_output=True, timeout=30)

    def close(self):
        stop(self.manager)
        stop(self.server)


class Browser:
    """What every engine offers the tests. Coordinates are CSS pixels of the viewport."""

    engine = None
    can = frozenset()

    def __init__(self):
        self.events = []
        self.ratio = 1

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- The page ----

    def navigate(self, url):
        """Loads an address and waits for its load."""
        raise NotImplementedError

    def evaluate(self, expression, wait=True):
        """The value of a JavaScript expression (or statements, the last one's value) in the
        page, as JSON gives it back; a promise is waited for."""
        raise NotImplementedError

    def open(self, url):
        """Loads the page and waits until the program has started."""
        self.navigate(url)
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                if self.evaluate("typeof Ondes !== 'undefined' && !!Ondes.page"):
                    return
            except RuntimeError:
                pass
            time.sleep(0.05)
        raise RuntimeError("the page did not start: " + url)

    def resize(self, width, height, ratio=1):
        """The viewport's size in CSS pixels and its device pixel ratio."""
        raise NotImplementedError

    def pump(self, seconds):
        """Lets events arrive for a while."""
        time.sleep(seconds)

    def forget(self):
        """Forgets the events so far: errors and requests are counted from now on."""
        self.events.clear()

    def errors(self):
        """Console errors and uncaught exceptions since the last forget()."""
        return []

    def requests(self):
        """The addresses the page asked for since the last forget()."""
        return []

    def died(self):
        """Why the page's process is gone (with what the browser last said), or None while it
        runs or where the engine does not say."""
        return None

    def page_process(self):
        """The pid of the process the page runs in, where the engine can say; else None."""
        return None

    def download_to(self, folder):
        """Downloads go to that folder from now on, without a question."""
        raise NotImplementedError

    # ---- Input as a person gives it ----

    def centre(self, selector):
        box = self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()" % json.dumps(selector))
        return box[0] + box[2] / 2, box[1] + box[3] / 2

    def mouse(self, kind, x, y, button="left", count=1, at=None):
        """One mouse event: "move", "down" or "up"; `count` the click's count, `at` its time (s)."""
        raise NotImplementedError

    def mouse_click(self, x, y, button="left"):
        self.mouse("move", x, y)
        self.mouse("down", x, y, button)
        self.mouse("up", x, y, button)

    def click(self, selector):
        self.mouse_click(*self.centre(selector))

    def drag(self, start, end, moves=6):
        (x, y), (x2, y2) = start, end
        self.mouse("move", x, y)
        self.mouse("down", x, y)
        for k in range(1, moves + 1):
            self.mouse("move", x + (x2 - x) * k / moves, y + (y2 - y) * k / moves)
        self.mouse("up", x2, y2)

    def double_click(self, x, y):
        """Two presses a tenth of a second apart, however busy the machine."""
        raise NotImplementedError

    def key(self, key, code=None, keycode=0, text=None, modifiers=()):
        """A key pressed and released; `modifiers` held meanwhile ("Shift", "Control")."""
        raise NotImplementedError

    def touch_emulation(self, on):
        """A touch screen from now on (or no more), where the engine has to be told."""

    def touch(self, kind, x, y):
        """One finger: "touchStart", "touchMove" or "touchEnd"."""
        raise NotImplementedError

    def minimise(self, on):
        raise NotImplementedError

    # ---- Pictures ----

    def screenshot(self):
        """The viewport as the engine shows it, at the device's density."""
        raise NotImplementedError

    def shown(self, x, y, width, height):
        """What the engine shows of the tab in that box (CSS pixels), at the device's density,
        once what the page painted shows (its painting worker's canvases too)."""
        self.evaluate("typeof Ondes !== 'undefined' && Ondes.testing && Ondes.testing.settled ? Ondes.testing.settled() : 0")
        self.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")
        shot, r = self.screenshot(), self.ratio
        return shot.crop((round(x * r), round(y * r), round((x + width) * r), round((y + height) * r)))

    def png(self, data_url):
        from PIL import Image
        return Image.open(io.BytesIO(base64.b64decode(data_url.split(",", 1)[1]))).convert("RGB")


class SocketBrowser(Browser):
    """An engine spoken to over one WebSocket (Chromium's DevTools protocol, WebDriver BiDi):
    each command's answer comes back among the events the page sends meanwhile, which are kept
    for errors() and requests(). `is_event` tells the protocol's events from its answers."""

    @staticmethod
    def is_event(reply):
        raise NotImplementedError

    def send(self, message):
        """Sends a command without waiting for its answer; its id."""
        self.next_id += 1
        self.ws.send(json.dumps(dict({"id": self.next_id}, **message)))
        return self.next_id

    def exchange(self, message):
        """Sends a command and waits for its answer, keeping the events that come first."""
        sent = self.send(message)
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == sent:
                return reply
            if self.is_event(reply):
                self.events.append(reply)

    def pump(self, seconds):
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    reply = json.loads(self.ws.recv())
                    if self.is_event(reply):
                        self.events.append(reply)
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)


class Chromium(SocketBrowser):
    """Headless Chromium over its DevTools protocol, its port written in the profile's
    DevToolsActivePort; told not to reach the network on its own. Closed through the protocol,
    then stopped by its pid if it has not ended."""

    engine = "chromium"
    can = frozenset({"touch", "requests", "downloads", "memory", "minimise", "worker canvas", "errors"})

    def __init__(self, width=800, height=600, ratio=1, binary=None):
        super().__init__()
        self.profile = tempfile.mkdtemp(prefix="ondes-chromium-")
        args = [binary or CHROMIUM, "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-features=Translate,MediaRouter,OptimizationHints", "--no-default-browser-check",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # root cannot use the sandbox
        # Kept, for what it says when it cannot be reached ("No usable sandbox!", ...).
        self.stderr = tempfile.TemporaryFile()
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=self.stderr)
        try:
            self._connect(width, height, ratio)
        except BaseException as e:
            self.close()
            raise RuntimeError("chromium did not start: %s%s" % (e, self.last_errors())) from e

    def _connect(self, width, height, ratio):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.time() + 30
        port = None
        while port is None:
            if os.path.exists(port_file):
                with open(port_file) as f:
                    lines = f.read().split("\n")
                if len(lines) > 1 and lines[0].isdigit():
                    port = int(lines[0])
                    break
            if self.process.poll() is not None:
                raise RuntimeError("it ended with status %d" % self.process.returncode)
            if time.time() > deadline:
                raise RuntimeError("no debugging port after 30 s")
            time.sleep(0.05)
        with urllib.request.urlopen("http://127.0.0.1:%d/json/version" % port, timeout=30) as r:
            url = json.load(r)["webSocketDebuggerUrl"]
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.target = page["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        self.page("Log.enable")
        self.page("Network.enable")
        self.resize(width, height, ratio)

    def last_errors(self, lines=15):
        """The browser's last lines of standard error, as a paragraph to append to a message."""
        self.stderr.seek(0)
        tail = self.stderr.read().decode("utf-8", "replace").splitlines()[-lines:]
        return "\n  chromium's last words:\n    " + "\n    ".join(tail) if tail else ""

    def close(self):
        """Asks the browser to close, as a person closing it would: it then removes the folder
        of its own it made in the temporary directory, which a terminated browser leaves."""
        asked = False
        try:
            if getattr(self, "ws", None):
                try:
                    # No waiting for the answer: the browser may close before it sends one.
                    self.send({"method": "Browser.close"})
                    asked = True
                except (OSError, websocket.WebSocketException):
                    pass
        finally:
            try:
                self.process.wait(10 if asked else 0)
            except subprocess.TimeoutExpired:
                stop(self.process)
            if getattr(self, "ws", None):
                self.ws.close()
            # A browser that had to be stopped leaves that folder: its profile says which.
            try:
                socket_path = os.readlink(os.path.join(self.profile, "SingletonSocket"))
                folder = os.path.dirname(socket_path)
                if os.path.basename(folder).startswith("org.chromium.Chromium."):
                    shutil.rmtree(folder, ignore_errors=True)
            except OSError:
                pass
            shutil.rmtree(self.profile, ignore_errors=True)

    # ---- The protocol ----

    @staticmethod
    def is_event(reply):
        return "method" in reply

    def call(self, method, params=None, session=None):
        message = {"method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        reply = self.exchange(message)
        if "error" in reply:
            raise RuntimeError("%s: %s" % (method, reply["error"]))
        return reply.get("result", {})

    def page(self, method, params=None):
        return self.call(method, params, self.session)

    def navigate(self, url):
        self.page("Page.navigate", {"url": url})

    def resize(self, width, height, ratio=1):
        self.ratio = ratio
        self.page("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})

    def evaluate(self, expression, wait=True):
        r = self.page("Runtime.evaluate", {"expression": expression, "awaitPromise": wait, "returnByValue": True})
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"].get("exception", {}).get(
                "description", r["exceptionDetails"].get("text"))))
        return r["result"].get("value")

    def errors(self):
        out = []
        for e in self.events:
            m, p = e["method"], e.get("params", {})
            if m == "Runtime.exceptionThrown":
                out.append(p["exceptionDetails"].get("exception", {}).get("description", p["exceptionDetails"]["text"]))
            elif m == "Runtime.consoleAPICalled" and p["type"] in ("error", "assert"):
                out.append(" ".join(str(a.get("value", a.get("description"))) for a in p["args"]))
            elif m == "Log.entryAdded" and p["entry"]["level"] == "error":
                out.append(p["entry"]["text"] + " " + p["entry"].get("url", ""))
        return out

    def requests(self):
        return [e["params"]["request"]["url"] for e in self.events if e["method"] == "Network.requestWillBeSent"]

    def download_to(self, folder):
        self.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})

    # ---- Input ----

    def mouse(self, kind, x, y, button="left", count=1, at=None):
        params = {"type": {"move": "mouseMoved", "down": "mousePressed", "up": "mouseReleased"}[kind], "x": x, "y": y}
        if kind != "move":
            params.update(button=button, clickCount=count)
        if kind != "up" and getattr(self, "held", None):
            params.update(button=self.held, buttons={"left": 1, "right": 2}[self.held])
        if kind == "down":
            params["buttons"] = {"left": 1, "right": 2}[button]
            self.held = button
        elif kind == "up":
            self.held = None
        if at is not None:
            params["timestamp"] = at
        self.page("Input.dispatchMouseEvent", params)

    def double_click(self, x, y):
        start = time.time()
        self.mouse("move", x, y)
        for count in (1, 2):
            at = start + 0.1 * (count - 1)
            self.mouse("down", x, y, count=count, at=at)
            self.mouse("up", x, y, count=count, at=at)

    def key(self, key, code=None, keycode=0, text=None, modifiers=()):
        params = {"key": key, "code": code or key, "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode}
        bits = sum({"Alt": 1, "Control": 2, "Meta": 4, "Shift": 8}[m] for m in modifiers)
        if bits:
            params["modifiers"] = bits
        down = dict(params, type="keyDown")
        if text and not bits & 7:
            down["text"] = text
        self.page("Input.dispatchKeyEvent", down)
        self.page("Input.dispatchKeyEvent", dict(params, type="keyUp"))

    def touch_emulation(self, on):
        params = {"enabled": on}
        if on:
            params["maxTouchPoints"] = 1
        self.page("Emulation.setTouchEmulationEnabled", params)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.page("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def minimise(self, on):
        window = self.call("Browser.getWindowForTarget", {"targetId": self.target})["windowId"]
        self.call("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": "minimized" if on else "normal"}})

    # ---- Pictures ----

    def screenshot(self):
        from PIL import Image
        shot = self.page("Page.captureScreenshot", {"format": "png", "fromSurface": True})
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")

    def shown(self, x, y, width, height):
        # Chromium cuts the box itself, at the device's density.
        self.evaluate("typeof Ondes !== 'undefined' && Ondes.testing && Ondes.testing.settled ? Ondes.testing.settled() : 0")
        self.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")
        shot = self.page("Page.captureScreenshot", {"format": "png", "fromSurface": True, "captureBeyondViewport": False,
                                                    "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
        from PIL import Image
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


def _within(b, x, y):
    # WebDriver refuses a pointer beyond the viewport: it stops at its edge, as a finger
    # stops at the screen's.
    w, h = b.viewport
    return max(0, min(w - 1, round(x))), max(0, min(h - 1, round(y)))


def _as_json(expression):
    # The expression's value as a JSON string, a promise waited for: what both WebDriver
    # protocols then hand back as a plain string, whatever their ways with other values.
    return ("Promise.resolve((0, eval)(%s)).then((v) => JSON.stringify(v === undefined ? null : v))" % json.dumps(expression))


class Firefox(SocketBrowser):
    """Firefox over WebDriver BiDi (no geckodriver), on an X server of its own, its window
    given the focus: headless, it has no focused document, and Space and Enter press nothing."""

    engine = "firefox"
    can = frozenset({"touch", "requests", "downloads", "errors"})

    def __init__(self, width=800, height=600, ratio=1):
        super().__init__()
        self.process = self.display = self.ws = None
        self.profile = tempfile.mkdtemp(prefix="ondes-firefox-")
        self.downloads = os.path.join(self.profile, "downloads")
        os.mkdir(self.downloads)
        try:
            with open(os.path.join(self.profile, "user.js"), "w") as f:
                for name, value in (("browser.shell.checkDefaultBrowser", False),
                                    ("browser.download.folderList", 2), ("browser.download.dir", self.downloads),
                                    ("browser.download.useDownloadDir", True),
                                    ("browser.download.always_ask_before_handling_new_types", False),
                                    ("browser.download.start_downloads_in_tmp_dir", False),
                                    ("browser.download.alwaysOpenPanel", False),
                                    ("browser.download.panel.shown", True),
                                    ("datareporting.policy.dataSubmissionEnabled", False),
                                    ("app.update.disabledForTesting", True),
                                    ("browser.sessionstore.resume_from_crash", False),
                                    ("dom.w3c_touch_events.enabled", 1),
                                    # A touch screen, as the fingers it is given are.
                                    ("dom.maxtouchpoints.testing.value", 1)):
                    f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
            self.display = Display()
            env = dict(os.environ, DISPLAY=self.display.name, MOZ_CRASHREPORTER_DISABLE="1", MOZ_CRASHREPORTER="0")
            env.pop("WAYLAND_DISPLAY", None)
            self.process = subprocess.Popen([FIREFOX, "--no-remote", "--profile", self.profile, "--remote-debugging-port", "0",
                                             "about:blank"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                            start_new_session=True)
            port_file = os.path.join(self.profile, "WebDriverBiDiServer.json")
            deadline = time.time() + 60
            port = None
            while port is None:
                try:
                    with open(port_file) as f:
                        port = json.load(f)["ws_port"]
                except (OSError, ValueError, KeyError):
                    if time.time() > deadline or self.process.poll() is not None:
                        raise RuntimeError("firefox did not start")
                    time.sleep(0.05)
            self.ws = websocket.create_connection("ws://127.0.0.1:%d/session" % port, timeout=60, suppress_origin=True)
            self.next_id = 0
            self.call("session.new", {"capabilities": {}})
            self.context = self.call("browsingContext.getTree", {})["contexts"][0]["context"]
            self.call("session.subscribe", {"events": ["log.entryAdded", "network.beforeRequestSent"]})
            self.activate()
            self.resize(width, height, ratio)
        except BaseException:
            self.close()
            raise

    def activate(self):
        # The keyboard goes to the window the window manager has made active.
        env = dict(os.environ, DISPLAY=self.display.name)
        deadline = time.time() + 30
        while time.time() < deadline:
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)], env=env,
                                   capture_output=True, text=True).stdout.split()
            if found:
                subprocess.run(["xdotool", "windowactivate", "--sync", found[-1]], env=env, capture_output=True, timeout=30)
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("no firefox window to activate")
        # The address bar holds the focus of a window opened on about:blank, and a page
        # navigated to by the protocol does not take it: a real click on the blank page does.
        x, y = self.evaluate("[mozInnerScreenX, mozInnerScreenY]")
        subprocess.run(["xdotool", "mousemove", str(int(x) + 2), str(int(y) + 2), "click", "1"], env=env, capture_output=True,
                       timeout=30)
        deadline = time.time() + 10
        while not self.evaluate("document.hasFocus()"):
            if time.time() > deadline:
                raise RuntimeError("the page of firefox has no focus")
            time.sleep(0.05)

    def close(self):
        try:
            if self.ws:
                try:
                    self.send({"method": "browser.close", "params": {}})
                    self.process.wait(10)
                except (OSError, websocket.WebSocketException, subprocess.TimeoutExpired):
                    pass
                self.ws.close()
        finally:
            if self.process and self.process.poll() is None:
                # Its content processes are in its own process group.
                try:
                    os.killpg(self.process.pid, signal.SIGTERM)
                except OSError:
                    pass
                stop(self.process)
            if self.display:
                self.display.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    @staticmethod
    def is_event(reply):
        return reply.get("type") == "event"

    def call(self, method, params=None):
        reply = self.exchange({"method": method, "params": params or {}})
        if reply.get("type") == "error":
            raise RuntimeError("%s: %s %s" % (method, reply.get("error"), reply.get("message")))
        return reply.get("result", {})

    def navigate(self, url):
        self.call("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def evaluate(self, expression, wait=True):
        r = self.call("script.evaluate", {"expression": _as_json(expression), "target": {"context": self.context},
                                          "awaitPromise": True, "resultOwnership": "none"})
        if r.get("type") == "exception":
            details = r.get("exceptionDetails", {})
            raise RuntimeError("%s: %s" % (expression, details.get("text")))
        value = r["result"].get("value")
        return json.loads(value) if isinstance(value, str) else None

    def resize(self, width, height, ratio=1):
        self.ratio = ratio
        self.viewport = (width, height)
        self.call("browsingContext.setViewport", {"context": self.context, "viewport": {"width": width, "height": height},
                                                  "devicePixelRatio": ratio})

    def errors(self):
        out = []
        for e in self.events:
            if e["method"] == "log.entryAdded" and e["params"].get("level") == "error":
                p = e["params"]
                out.append("%s %s" % (p.get("text"), (p.get("source") or {}).get("context", "")))
        return out

    def requests(self):
        return [e["params"]["request"]["url"] for e in self.events if e["method"] == "network.beforeRequestSent"]

    def download_to(self, folder):
        # The folder the profile names, made a link to that one: the preference is read as
        # each download starts.
        if os.path.islink(self.downloads):
            os.unlink(self.downloads)
        else:
            shutil.rmtree(self.downloads, ignore_errors=True)
        os.symlink(folder, self.downloads)

    def actions(self, source, kind, steps):
        parameters = {"pointerType": kind} if source == "pointer" else None
        sequence = {"type": source, "id": kind, "actions": steps}
        if parameters:
            sequence["parameters"] = parameters
        self.call("input.performActions", {"context": self.context, "actions": [sequence]})

    def mouse(self, kind, x, y, button="left", count=1, at=None):
        number = {"left": 0, "middle": 1, "right": 2}[button]
        x, y = _within(self, x, y)
        move = {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}
        step = {"move": [move], "down": [move, {"type": "pointerDown", "button": number}],
                "up": [move, {"type": "pointerUp", "button": number}]}[kind]
        self.actions("pointer", "mouse", step)

    def double_click(self, x, y):
        x, y = _within(self, x, y)
        move = {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}
        self.actions("pointer", "mouse", [move, {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
                                          {"type": "pause", "duration": 100},
                                          {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])

    def key(self, key, code=None, keycode=0, text=None, modifiers=()):
        value = WEBDRIVER_KEYS.get(key, key)
        held = [WEBDRIVER_KEYS[m] for m in modifiers]
        steps = ([{"type": "keyDown", "value": m} for m in held] + [{"type": "keyDown", "value": value},
                 {"type": "keyUp", "value": value}] + [{"type": "keyUp", "value": m} for m in reversed(held)])
        self.actions("key", "keyboard", steps)

    def touch(self, kind, x, y):
        x, y = _within(self, x, y)
        move = {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}
        step = {"touchStart": [move, {"type": "pointerDown", "button": 0}], "touchMove": [move],
                "touchEnd": [{"type": "pointerUp", "button": 0}]}[kind]
        self.actions("pointer", "touch", step)

    def screenshot(self):
        from PIL import Image
        shot = self.call("browsingContext.captureScreenshot", {"context": self.context, "origin": "viewport"})
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")


class WebKit(Browser):
    """WebKitGTK's MiniBrowser through WebKitWebDriver (WebDriver classic), on an X server of
    its own; a device pixel ratio of 2 is GDK_SCALE=2, so a change of ratio starts it again
    and reopens the address it had. Its console is read from its output."""

    engine = "webkit"
    can = frozenset({"minimise", "errors", "page process"})

    def __init__(self, width=800, height=600, ratio=1):
        super().__init__()
        self.display = Display()
        self.driver = None
        self.url = None
        # How long a command is waited for (s): the driver waits as long as the page's process
        # gives no answer, stopped or hung.
        self.patience = 120
        try:
            # GTK takes the hinting of text from the desktop's settings. A bare X server has
            # none, and WebKitGTK then hints glyphs fully, to whole-pixel advances, as no GNOME
            # desktop (whose default is slight hinting) nor Safari (none) draws them: the
            # default of a desktop's session, as its Xft resources say it.
            self.display.resources("Xft.antialias: 1\nXft.hinting: 1\nXft.hintstyle: hintslight\n")
            self.start(ratio)
            self.resize(width, height, ratio)
        except BaseException:
            self.close()
            raise

    def start(self, ratio):
        self.ratio = ratio
        self.output = tempfile.TemporaryFile()
        env = dict(os.environ, DISPLAY=self.display.name, GDK_SCALE=str(ratio), GDK_BACKEND="x11")
        env.pop("WAYLAND_DISPLAY", None)
        for attempt in range(5):
            self.port = free_port()
            self.driver = subprocess.Popen([WEBKIT_DRIVER, "--port=%d" % self.port], env=env, stdout=self.output,
                                           stderr=subprocess.STDOUT, start_new_session=True)
            deadline = time.time() + 20
            while time.time() < deadline and self.driver.poll() is None:
                try:
                    self.request("GET", "/status")
                    break
                except (OSError, RuntimeError):
                    time.sleep(0.05)
            if self.driver.poll() is None:
                break
            stop(self.driver)  # the port was taken in between: another one
        else:
            raise RuntimeError("WebKitWebDriver did not start")
        self.session = self.request("POST", "/session", {"capabilities": {"alwaysMatch": {"webkitgtk:browserOptions": {
            "binary": MINIBROWSER, "args": ["--automation", "--enable-write-console-messages-to-stdout=true"]}}}})["sessionId"]
        self.sized = None

    def finish(self):
        if self.driver:
            try:
                self.request("DELETE", "/session/" + self.session, timeout=20)
            except (OSError, RuntimeError, AttributeError):
                pass
            try:
                os.killpg(self.driver.pid, signal.SIGTERM)
            except OSError:
                pass
            stop(self.driver)
            self.driver = None
            self.output.close()

    def close(self):
        try:
            self.finish()
        finally:
            self.display.close()

    def request(self, method, path, body=None, timeout=120):
        data = json.dumps(body).encode() if body is not None else None
        r = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), data=data, method=method,
                                   headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(r, timeout=timeout) as reply:
                return json.load(reply).get("value")
        except urllib.error.HTTPError as e:
            raise RuntimeError("%s %s: %s" % (method, path, e.read().decode(errors="replace")[:500]))

    def command(self, method, path, body=None):
        return self.request(method, "/session/%s%s" % (self.session, path), body, self.patience)

    def output_lines(self):
        if self.output.closed:
            return []
        self.output.seek(0)
        return self.output.read().decode(errors="replace").splitlines()

    def crashed(self):
        return any("WebProcess CRASHED" in line for line in self.output_lines())

    def last_words(self, lines=15):
        """The browser's last lines of output, as a paragraph to append to a message."""
        tail = self.output_lines()[-lines:]
        return "\n  its last words:\n    " + "\n    ".join(tail) if tail else ""

    def died(self):
        # MiniBrowser says so when the page's process ends under it.
        if self.crashed():
            return "its web process crashed" + self.last_words()
        if self.driver is None or self.driver.poll() is not None:
            return "WebKitWebDriver ended" + self.last_words()
        return None

    def page_process(self):
        # The driver starts MiniBrowser, which starts the web process: found among its descendants.
        if self.driver is None:
            return None
        children, found = {}, []
        for entry in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open("/proc/%s/stat" % entry) as f:
                    stat = f.read()
            except OSError:
                continue
            name = stat[stat.index("(") + 1:stat.rindex(")")]
            parent = int(stat[stat.rindex(")") + 2:].split()[1])
            children.setdefault(parent, []).append((int(entry), name))
        todo = [self.driver.pid]
        while todo:
            for pid, name in children.get(todo.pop(), []):
                todo.append(pid)
                if name.startswith("WebKitWebProces"):
                    found.append(pid)
        return found[0] if len(found) == 1 else None

    def navigate(self, url):
        self.url = url
        self.command("POST", "/url", {"url": url})

    def evaluate(self, expression, wait=True):
        script = ("const done = arguments[arguments.length - 1];"
                  " %s.then(done, (e) => done({error: String(e && e.stack ? e.message + ' ' + e.stack : e)}));"
                  % _as_json(expression))
        value = self.command("POST", "/execute/async", {"script": script, "args": []})
        if isinstance(value, dict) and "error" in value:
            raise RuntimeError("%s: %s" % (expression, value["error"]))
        return json.loads(value) if isinstance(value, str) else None

    def resize(self, width, height, ratio=1):
        if ratio != self.ratio:
            # GDK_SCALE is read once, when MiniBrowser starts.
            self.finish()
            self.start(ratio)
            url = self.url
            if url:
                self.navigate(url)
        self.viewport = (width, height)
        # The window's size is set; its viewport is what is left of it: set again by the difference.
        rect = {"width": width, "height": height}
        for _ in range(4):
            self.command("POST", "/window/rect", rect)
            inner = self.evaluate("[innerWidth, innerHeight]")
            if inner == [width, height]:
                break
            rect = {"width": rect["width"] + width - inner[0], "height": rect["height"] + height - inner[1]}
        else:
            raise RuntimeError("the viewport stays %s, not %dx%d" % (inner, width, height))

    def forget(self):
        super().forget()
        self.seen = len(self.output_lines())

    def errors(self):
        lines = self.output_lines()[getattr(self, "seen", 0):]
        return [line for line in lines if line.startswith("CONSOLE") and " ERROR " in line or "CRASHED" in line]

    def pointer(self, kind, steps):
        self.command("POST", "/actions", {"actions": [{"type": "pointer", "id": kind, "parameters": {"pointerType": kind},
                                                       "actions": steps}]})

    def mouse(self, kind, x, y, button="left", count=1, at=None):
        number = {"left": 0, "middle": 1, "right": 2}[button]
        x, y = _within(self, x, y)
        move = {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}
        self.pointer("mouse", {"move": [move], "down": [move, {"type": "pointerDown", "button": number}],
                               "up": [move, {"type": "pointerUp", "button": number}]}[kind])

    def double_click(self, x, y):
        x, y = _within(self, x, y)
        move = {"type": "pointerMove", "x": x, "y": y, "origin": "viewport", "duration": 0}
        self.pointer("mouse", [move, {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0},
                               {"type": "pause", "duration": 100},
                               {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}])

    def key(self, key, code=None, keycode=0, text=None, modifiers=()):
        if modifiers:
            # Pressed on the X server, as a keyboard does. (WebKitGTK names Shift+Tab
            # "Unidentified" from the keyboard as from its automation, its code "Tab".)
            names = {"Tab": "Tab", "Enter": "Return", "Escape": "Escape", " ": "space", "PageUp": "Prior", "PageDown": "Next",
                     "ArrowLeft": "Left", "ArrowRight": "Right", "ArrowUp": "Up", "ArrowDown": "Down", "F1": "F1"}
            chord = "+".join([{"Shift": "shift", "Control": "ctrl", "Alt": "alt"}[m] for m in modifiers] + [names.get(key, key)])
            subprocess.run(["xdotool", "key", chord], env=dict(os.environ, DISPLAY=self.display.name), check=True, timeout=30)
            time.sleep(0.1)
            self.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")
            return
        value = WEBDRIVER_KEYS.get(key, key)
        self.command("POST", "/actions", {"actions": [{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}]}]})

    def minimise(self, on):
        if on:
            self.command("POST", "/window/minimize", {})
        else:
            self.command("POST", "/window/rect", {"x": 0, "y": 0})

    def screenshot(self):
        from PIL import Image
        return Image.open(io.BytesIO(base64.b64decode(self.command("GET", "/screenshot")))).convert("RGB")
