#!/usr/bin/env bash
# Makes the current X display a projector at the root's origin with the laptop, primary,
# beside it on the right, as RandR monitors; then runs the command.
set -eu
xrandr --setmonitor projector 1920/500x1080/280+0+0 none
xrandr --setmonitor '*laptop' 1366/300x768/170+1920+0 none
exec "$@"
