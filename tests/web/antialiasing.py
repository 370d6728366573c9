"""Where two anti-aliasing rasterisers, Qt's and a browser's, may give a pixel otherwise: on
the rims of round markers and along slanted lines, where each gives an edge pixel its own
coverage. The page's tests and the editions' test allow the same there, and nowhere else.

`parts` are the frame's smooth parts as the page lists them (Ondes.testing.smoothParts, or
the desktop edition's "look"), in design pixels; `x`, `y` a device pixel, `k` device pixels to
a design pixel.
"""
import math

TOLERANCE = 102  # of 255, on a rim or along a slanted line: 40 %


def on_rim(x, y, r, k=1):
    bx, by, bw, bh = r["box"]
    pen, x, y, slack = r["borderWidth"], (x + 0.5) / k, (y + 0.5) / k, 1.5 / k
    if r["shape"] not in (2, 3):  # rounded boxes: their corners' curves, in their box
        return bx - pen - 1 <= x < bx + bw + pen + 1 and by - pen - 1 <= y < by + bh + pen + 1
    cx, cy, rx, ry = bx + bw / 2, by + bh / 2, bw / 2, bh / 2
    if r["borderStyle"] == 6:
        rx, ry = rx - pen / 2, ry - pen / 2
    distance = math.hypot((x - cx) / rx, (y - cy) / ry) * (rx + ry) / 2 - (rx + ry) / 2
    return abs(distance) <= pen / 2 + slack


def near_line(x, y, line, k=1):
    x1, y1, x2, y2 = line["ends"]
    x, y = (x + 0.5) / k, (y + 0.5) / k
    length = math.hypot(x2 - x1, y2 - y1)
    t = max(0, min(1, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / (length * length)))
    return math.hypot(x - x1 - t * (x2 - x1), y - y1 - t * (y2 - y1)) <= line["width"] / 2 + 1.5 / k


def smooth_edge(x, y, parts, k=1):
    """Whether that pixel lies where the rasterisers may differ: a rim or a slanted line."""
    return any(on_rim(x, y, r, k) for r in parts["rounds"]) or any(near_line(x, y, l, k) for l in parts["lines"])
