"""Headless Chromium driven through its DevTools protocol, for the page's tests and benchmarks.

The browser gets a fresh profile, picks its own debugging port (written to the profile's
DevToolsActivePort), and is told not to reach the network on its own. Closed through the
protocol, then stopped by its pid if it has not ended.
"""
import base64
import io
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"


class Browser:
    def __init__(self, width=800, height=600, ratio=1):
        self.profile = tempfile.mkdtemp(prefix="ondes-chromium-")
        args = [CHROMIUM, "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--disable-features=Translate,MediaRouter,OptimizationHints", "--no-default-browser-check",
                "--user-data-dir=" + self.profile, "--remote-debugging-port=0",
                "--window-size=%d,%d" % (width, height), "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # root cannot use the sandbox
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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
            if time.time() > deadline or self.process.poll() is not None:
                self.close()
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        with urllib.request.urlopen("http://127.0.0.1:%d/json/version" % port) as r:
            url = json.load(r)["webSocketDebuggerUrl"]
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.target = page["targetId"]
        self.session = self.call("Target.attachToTarget", {"targetId": self.target, "flatten": True})["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")
        self.page("Log.enable")
        self.page("Network.enable")
        self.resize(width, height, ratio)

    def close(self):
        """Asks the browser to close, as a person closing it would: it then removes the folder
        of its own it made in the temporary directory, which a terminated browser leaves."""
        asked = False
        try:
            if getattr(self, "ws", None):
                try:
                    # No waiting for the answer: the browser may close before it sends one.
                    self.next_id += 1
                    self.ws.send(json.dumps({"id": self.next_id, "method": "Browser.close"}))
                    asked = True
                except (OSError, websocket.WebSocketException):
                    pass
        finally:
            try:
                self.process.wait(10 if asked else 0)
            except subprocess.TimeoutExpired:
                self.process.terminate()
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            if getattr(self, "ws", None):
                self.ws.close()
            # A browser that had to be stopped leaves that folder: its profile says which.
            try:
                socket = os.readlink(os.path.join(self.profile, "SingletonSocket"))
                folder = os.path.dirname(socket)
                if os.path.basename(folder).startswith("org.chromium.Chromium."):
                    shutil.rmtree(folder, ignore_errors=True)
            except OSError:
                pass
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- The protocol ----

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.ws.send(json.dumps(message))
        while True:
            reply = json.loads(self.ws.recv())
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            if "method" in reply:
                self.events.append(reply)

    def page(self, method, params=None):
        return self.call(method, params, self.session)

    def resize(self, width, height, ratio=1):
        self.page("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": False})

    def evaluate(self, expression, wait=True):
        """The value of a JavaScript expression in the page; a promise is waited for."""
        r = self.page("Runtime.evaluate", {"expression": expression, "awaitPromise": wait, "returnByValue": True})
        if "exceptionDetails" in r:
            raise RuntimeError("%s: %s" % (expression, r["exceptionDetails"].get("exception", {}).get(
                "description", r["exceptionDetails"].get("text"))))
        return r["result"].get("value")

    def pump(self, seconds):
        """Lets events arrive for a while."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    reply = json.loads(self.ws.recv())
                    if "method" in reply:
                        self.events.append(reply)
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def open(self, url):
        """Loads the page and waits until the program has started."""
        self.page("Page.navigate", {"url": url})
        deadline = time.time() + 30
        while time.time() < deadline:
            try:
                if self.evaluate("typeof Ondes !== 'undefined' && !!Ondes.page"):
                    return
            except RuntimeError:
                pass
            time.sleep(0.05)
        raise RuntimeError("the page did not start: " + url)

    # ---- What went wrong in the page ----

    def errors(self):
        """Console errors, uncaught exceptions and log entries of level error so far."""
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

    # ---- Input as a person gives it ----

    def centre(self, selector):
        box = self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                            " return [r.left, r.top, r.width, r.height]; })()" % json.dumps(selector))
        return box[0] + box[2] / 2, box[1] + box[3] / 2

    def mouse_click(self, x, y, button="left"):
        self.page("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        self.page("Input.dispatchMouseEvent", {"type": "mousePressed", "x": x, "y": y, "button": button, "clickCount": 1})
        self.page("Input.dispatchMouseEvent", {"type": "mouseReleased", "x": x, "y": y, "button": button, "clickCount": 1})

    def click(self, selector):
        self.mouse_click(*self.centre(selector))

    def key(self, key, code=None, keycode=0, text=None):
        params = {"key": key, "code": code or key, "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode}
        down = dict(params, type="keyDown")
        if text:
            down["text"] = text
        self.page("Input.dispatchKeyEvent", down)
        self.page("Input.dispatchKeyEvent", dict(params, type="keyUp"))

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "radiusX": 4, "radiusY": 4, "force": 1, "id": 1}]
        self.page("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    # ---- Pictures ----

    def shown(self, x, y, width, height):
        """What Chromium shows of the tab in that box (CSS pixels), at the device's density,
        once what the page painted shows (its painting worker's canvases too)."""
        self.evaluate("typeof Ondes !== 'undefined' && Ondes.testing && Ondes.testing.settled ? Ondes.testing.settled() : 0")
        self.evaluate("new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))")
        shot = self.page("Page.captureScreenshot", {"format": "png", "fromSurface": True, "captureBeyondViewport": False,
                                                    "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
        from PIL import Image
        return Image.open(io.BytesIO(base64.b64decode(shot["data"]))).convert("RGB")

    def png(self, data_url):
        from PIL import Image
        return Image.open(io.BytesIO(base64.b64decode(data_url.split(",", 1)[1]))).convert("RGB")
