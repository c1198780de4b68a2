#!/usr/bin/env bash
# Runs a program on its own Xvfb display with the window-manager atoms JUCE
# expects already interned. Usage: run-under-xvfb.sh ATOM-HELPER PROGRAM [ARGS...]
set -euo pipefail
helper="$1"
shift

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "run-under-xvfb: no free display" >&2; exit 1; }

Xvfb "$display" -noreset -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done

export DISPLAY="$display"
"$helper"
"$@"
