#!/usr/bin/env bash
# The program started where no display can be reached, or where Qt cannot open the platform
# it is given: one clear line on standard error, the program's own, in French and English,
# and status 1; not Qt's English words and an abort.
set -u
program=$1
runtime=$(mktemp -d)  # a session's runtime folder where no compositor listens
trap 'rm -rf "$runtime"' EXIT
passed=0 failed=0
check() {  # what, then the environment to start it in, then -- and the program's arguments
    local what=$1
    shift
    local unset=() set=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do
        if [ "$1" = "-u" ]; then unset+=("$1" "$2"); shift; else set+=("$1"); fi
        shift
    done
    [ $# -gt 0 ] && shift
    local err status ok=1
    err=$(env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "${unset[@]}" XDG_RUNTIME_DIR="$runtime" "${set[@]}" \
          "$program" "$@" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 1 ]; then
        echo "FAIL $what: exit status $status"; ok=0
    fi
    if [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || ! grep -q "^ondes : aucun écran graphique disponible" <<<"$err" \
        || ! grep -q "no graphical display" <<<"$err"; then
        echo "FAIL $what: standard error was: $err"; ok=0
    fi
    if [ "$ok" -eq 1 ]; then echo "ok $what: $err"; passed=$((passed + 1)); else failed=$((failed + 1)); fi
}
check "no DISPLAY" -u DISPLAY
check "a display nobody serves" DISPLAY=:4711
check "a WAYLAND_DISPLAY no compositor answers on, and no DISPLAY" -u DISPLAY WAYLAND_DISPLAY=wayland-ondes
check "the same in a Wayland session" -u DISPLAY WAYLAND_DISPLAY=wayland-ondes XDG_SESSION_TYPE=wayland
check "Qt's Wayland platform with no compositor" -u DISPLAY -- -platform wayland
check "Qt's Wayland platform named by QT_QPA_PLATFORM" -u DISPLAY QT_QPA_PLATFORM=wayland
check "a platform Qt does not have" -- -platform nonexistent
check "a platform Qt does not have, by QT_QPA_PLATFORM" QT_QPA_PLATFORM=nonexistent
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
