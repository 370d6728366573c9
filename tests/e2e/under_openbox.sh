#!/usr/bin/env bash
# Runs a command on the current X display with the openbox window manager, and stops the
# window manager it started (by its process id) when the command ends.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$status"
