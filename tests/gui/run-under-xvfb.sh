#!/usr/bin/env bash
# Runs a program on its own Xvfb display with the window-manager atoms JUCE
# expects already interned. Usage: run-under-xvfb.sh ATOM-HELPER PROGRAM [ARGS...]
set -euo pipefail
helper="$1"
shift

source "$(dirname "${BASH_SOURCE[0]}")/../support/start-xvfb.sh"
start_xvfb 1920x1200 || { echo "run-under-xvfb: no X server came up" >&2; exit 1; }
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true' EXIT

export DISPLAY="$display"
"$helper"
"$@"
