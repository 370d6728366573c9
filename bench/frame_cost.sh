#!/usr/bin/env bash
# The cost of every frame under a real X server: runs each screen at the designed speed and at
# the speed bar's maximum on Xvfb at 800 x 600, 1920 x 1080 (also enlarged 1.8 times, as
# --agrandir and F11 do, by the windows' own scale and by QT_SCALE_FACTOR), and 3840 x 2160 with
# QT_SCALE_FACTOR=2, and prints one table.
#   bash bench/frame_cost.sh [SECONDS] [SCREEN...]      (after building with -DONDES_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/xvfb.sh
seconds=${1:-10}
shift || true
screens=("$@")
[ ${#screens[@]} -gt 0 ] || screens=(Form1 Form2 Form3 Form5 Form6 sup_signal Form4 sup_ondes sup_ondes2)
bin=${ONDES_FRAME_TIMING:-build/bench/frame_timing}
[ -x "$bin" ] || { echo "build first: cmake -S . -B build -DONDES_BENCH=ON && cmake --build build" >&2; exit 2; }

field() { sed -n "s/.*\b$1=\([^ ]*\).*/\1/p" <<<"$2"; }

printf '| Display | Screen | Speed | Start-up ms | Open ms | Ticks/s | Pictures/s | Longest gap ms | CPU ms/frame | X CPU ms/frame | Peak RSS MB |\n'
printf '|---|---|---|---|---|---|---|---|---|---|---|\n'
for display in "800x600 1 qt" "1920x1080 1 qt" "1920x1080 1.8 own" "1920x1080 1.8 qt" "3840x2160 2 qt"; do
    read -r size scale whose <<<"$display"
    qtScale=1 ownScale=1
    if [ "$whose" = own ]; then ownScale=$scale; else qtScale=$scale; fi
    # A server of our own on a free display; stopped by its process id.
    start_xvfb "$size" -noreset
    for screen in "${screens[@]}"; do
        for speed in designed max; do
            line=$(DISPLAY=":$number" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$qtScale" ONDES_WINDOW_SCALE="$ownScale" ONDES_XSERVER_PID="$xpid" \
                   ONDES_START_NS="$(date +%s%N)" "$bin" "$screen" "$seconds" "$([ $speed = max ] && echo max)" 2>/dev/null)
            printf '| %s%s | %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$size" "$([ "$scale" != 1 ] && echo " ×$scale ($([ "$whose" = own ] && echo "windows' scale" || echo "Qt's"))")" \
                "$screen" "$(field speed "$line")" "$(field startup_ms "$line")" "$(field open_ms "$line")" \
                "$(field ticks_per_s "$line")" "$(field pictures_per_s "$line")" "$(field longest_gap_ms "$line")" \
                "$(field cpu_ms_per_frame "$line")" "$(field x_cpu_ms_per_frame "$line")" "$(field peak_rss_mb "$line")"
        done
    done
    kill "$xpid"
    wait "$xpid" 2>/dev/null || true
done
