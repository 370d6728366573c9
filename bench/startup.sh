#!/usr/bin/env bash
# Start-up of the real program on an X server that resets when its last client leaves (Xvfb
# without -noreset, 1920 x 1080), held by another client as on a desktop, and alone as on a
# classroom PC: the time from the process's start to its first screen with its markers
# drawn (polled every 20 ms), and the starts that failed.
#   bash bench/startup.sh [RUNS]      (after building with -DONDES_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-20}
bin=build/bench/startup_timing
[ -x "$bin" ] || { echo "build first: cmake -S . -B build -DONDES_BENCH=ON && cmake --build build" >&2; exit 2; }
source bench/xvfb.sh
start_xvfb 1920x1080  # without -noreset: it resets when its last client leaves
printf '| Server | Option | Starts | Failed | Shown after ms (median) | min | max |\n|---|---|---|---|---|---|---|\n'
for option in "" --agrandir; do
    DISPLAY=":$number" QT_QPA_PLATFORM=xcb ONDES_BIN="${ONDES_BIN:-build/ondes}" "$bin" "$runs" $option 2>/dev/null
done
kill "$xpid"
wait "$xpid" 2>/dev/null || true
