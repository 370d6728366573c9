#!/usr/bin/env python3
"""Figures of the web page in headless Chromium (a benchmark, not a test): from opening the page
on disk to its first picture, the main thread's time per frame on the busiest screen at the
designed speed and at the maximum, the page's size, and the JavaScript heap at its peak.

Usage: web_bench.py [PAGE_DIR] [--against OTHER_PAGE_DIR] [--rounds N] [--query Q] [--screen NAME]   (default build-web/page)

With --against, the per-frame figures are taken in N rounds (3 by default), each running the
page then the other one in the same browser, so that both see the same load on a shared
machine; each figure is then the median of the rounds' means, and every round is printed.
With --query, both pages open with that query (peinture=page: a browser without the painting
worker, whose page paints its frames itself).
With --screen, the per-frame figures are of that screen instead of sup_ondes.
"""
import argparse
import gzip
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Chromium as Browser  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("page", nargs="?", default="build-web/page")
parser.add_argument("--against")
parser.add_argument("--rounds", type=int, default=3)
parser.add_argument("--query", default="")
parser.add_argument("--screen", default="sup_ondes")
ARGS = parser.parse_args()
PAGE = os.path.abspath(ARGS.page)
QUERY = "?" + ARGS.query if ARGS.query else ""
URL = "file://" + PAGE + "/index.html" + QUERY


def metrics(b):
    return {m["name"]: m["value"] for m in b.page("Performance.getMetrics")["metrics"]}


def first_picture(b, runs=7):
    times = []
    for _ in range(runs):
        b.page("Page.navigate", {"url": "about:blank"})
        b.open(URL)
        b.evaluate("new Promise((r) => requestAnimationFrame(() => r()))")
        times.append(b.evaluate("performance.getEntriesByName('ondes-first-picture')[0].startTime"))
    return statistics.median(times), min(times), max(times)


def frames(b, speed, seconds=5, url=URL):
    """Runs the screen (sup_ondes) on the browser's own frames; the page's work per frame, and
    the main thread's whole busy time (script, style, layout, paint) per frame."""
    b.page("Page.navigate", {"url": "about:blank"})
    b.open(url + "#" + ARGS.screen)
    b.evaluate("""(() => {
        const clock = Ondes.page.clock, frame = clock.frame.bind(clock);
        window.benchFrames = [];
        clock.frame = () => { const t = performance.now(); frame(); benchFrames.push(performance.now() - t); };
        Ondes.testing.setSpeed(%d);
        Ondes.testing.click('depart_cmd');
        return 0; })()""" % speed)
    time.sleep(0.5)
    b.evaluate("benchFrames.length = 0")
    worker = "(Ondes.page.painting ? Ondes.page.painting.painted().then(() => Ondes.page.painting.time) : 0)"
    worker_before = b.evaluate(worker)
    before = metrics(b)
    start = time.time()
    time.sleep(seconds)
    after = metrics(b)
    wall = time.time() - start
    work = b.evaluate("benchFrames.slice()")
    worker_time = (b.evaluate(worker) - worker_before) / max(1, len(work))
    steps = b.evaluate("Ondes.testing.state().steps")
    busy = (after["TaskDuration"] - before["TaskDuration"]) * 1000 / max(1, len(work))
    work.sort()
    return {
        "frames": len(work), "rate": len(work) / wall, "steps": steps,
        "median": statistics.median(work), "mean": statistics.fmean(work), "p95": work[int(len(work) * 0.95)], "busy": busy,
        "worker": worker_time,
    }


def sizes():
    out = []
    for name in sorted(os.listdir(PAGE)):
        data = open(os.path.join(PAGE, name), "rb").read()
        out.append((name, len(data), len(gzip.compress(data, 9))))
    return out


def interleaved(b):
    """The page's work per frame beside the other page's, round after round."""
    other = "file://" + os.path.abspath(ARGS.against) + "/index.html" + QUERY
    print("\n## Interleaved with %s (load average %.1f at the start)\n" % (ARGS.against, os.getloadavg()[0]))
    print("| %s at | round | this page: mean, median; main thread busy | the other: mean, median; main thread busy |\n|---|---|---|---|" % ARGS.screen)
    for label, speed in (("designed speed, 4", 4), ("maximum, 50", 50)):
        ours, theirs = [], []
        for r in range(ARGS.rounds):
            f, g = frames(b, speed), frames(b, speed, url=other)
            ours.append(f)
            theirs.append(g)
            print("| %s | %d | %.3f ms, %.3f ms; %.3f ms | %.3f ms, %.3f ms; %.3f ms |"
                  % (label, r + 1, f["mean"], f["median"], f["busy"], g["mean"], g["median"], g["busy"]))
        print("| %s | median of the means | %.3f ms; %.3f ms | %.3f ms; %.3f ms |"
              % (label, statistics.median(f["mean"] for f in ours), statistics.median(f["busy"] for f in ours),
                 statistics.median(g["mean"] for g in theirs), statistics.median(g["busy"] for g in theirs)))
    print("\nLoad average at the end: %.1f" % os.getloadavg()[0])


def main():
    with Browser() as b:
        b.page("Performance.enable")
        median, low, high = first_picture(b)
        print("## Web page (headless Chromium, %s)\n" % time.strftime("%Y-%m-%d"))
        print("| Figure | Value |\n|---|---|")
        print("| opened from disk to first picture | %.0f ms (median of 7; %.0f to %.0f) |" % (median, low, high))
        peak = 0
        for label, speed in (("designed speed, 4", 4), ("maximum, 50", 50)):
            f = frames(b, speed)
            peak = max(peak, metrics(b)["JSHeapUsedSize"])
            # The browser's clock comes in steps of 0.1 ms here: the mean is finer than the median.
            print("| %s at %s: the page's work per frame | mean %.3f ms, median %.3f ms, 95th percentile %.3f ms (%d frames, %.1f a second) |"
                  % (ARGS.screen, label, f["mean"], f["median"], f["p95"], f["frames"], f["rate"]))
            print("| %s at %s: main thread busy per frame | %.3f ms |" % (ARGS.screen, label, f["busy"]))
            print("| %s at %s: the painting worker's repaint per frame, off the main thread | %.3f ms |" % (ARGS.screen, label, f["worker"]))
        print("| peak JavaScript heap | %.1f MB |" % (peak / 1e6))
        wasm = b.evaluate("Ondes.testing.memory()")
        print("| WebAssembly memory | %.1f MB |" % (wasm / 1e6))
        if ARGS.against:
            interleaved(b)
    total, zipped = 0, 0
    print("\n| File | Bytes | Gzipped |\n|---|---|---|")
    for name, size, packed in sizes():
        total += size
        zipped += packed
        print("| %s | %d | %d |" % (name, size, packed))
    print("| **all** | %d | %d |" % (total, zipped))


if __name__ == "__main__":
    main()
