#!/usr/bin/env bash
# The program started where no display can be reached: one clear line on standard error, in
# French and English, and a non-zero status; not an abort.
set -u
program=$1
fail=0
check() {  # what, then the environment to start it in
    local what=$1
    shift
    local err status
    err=$(env "$@" "$program" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -eq 0 ] || [ "$status" -ge 128 ]; then
        echo "FAIL $what: exit status $status"; fail=1
    fi
    if [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ] || ! grep -q "écran" <<<"$err" || ! grep -q "display" <<<"$err"; then
        echo "FAIL $what: standard error was: $err"; fail=1
    fi
    [ "$fail" -eq 0 ] && echo "ok $what: $err"
}
check "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM
check "a display nobody serves" -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:4711
if [ "$fail" -eq 0 ]; then echo "2 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit "$fail"
