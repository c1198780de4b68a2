#!/usr/bin/env bash
# The Windows editor under Wine with a real display (Wine's X11 driver on
# Xvfb, as people run Windows plug-ins on Linux), where no vertical blank
# ever arrives: while the host plays a kick into the sidechain, the
# spectrum's pixels must change between two screenshots, and a click on
# ADVANCED must paint the panel it opens.
# Usage: editor-repaint-test.sh SOURCE-DIR ZUV-HOST-EXE VST3-MODULE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/start-xvfb.sh"
src="$1"; host="$2"; module="$3"
regions="$src/tests/windows/screen_regions.py"
work="$(mktemp -d)"
xvfb=""
cleanup() {
    WINEPREFIX="$work/prefix" wineserver --kill >/dev/null 2>&1 || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; cat "$work/host.log" 2>/dev/null; exit 1; }

start_xvfb 1280x1024 || fail "no free display"

# A prefix of its own with Wine's X11 driver (the other tests' use the null one).
export DISPLAY="$display" WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
wineboot --init >/dev/null 2>&1 || true
wineserver --wait
roaming="$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -type d -name Roaming | head -n 1)"
[ -n "$roaming" ] || fail "no roaming folder in the prefix"
# "Do not ask": the editor never asks the maker's feed from a test.
mkdir -p "$roaming/zorvane/ZUV"
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=1\r\n' > "$roaming/zorvane/ZUV/update.txt"

wine "$host" editor "$(winepath -w "$module")" --seconds 14 > "$work/host.log" 2>&1 &
for _ in $(seq 1 300); do
    grep -q "editor at:" "$work/host.log" 2>/dev/null && break
    sleep 0.1
done
at="$(sed -n 's/^editor at: \([0-9-]*\),\([0-9-]*\).*/\1 \2/p' "$work/host.log" | tr -d '\r')"
[ -n "$at" ] || fail "the editor did not open"
read -r x y <<< "$at"
echo "editor at $x,$y"

# The spectrum's glass (editor units at 100 %): the sidechain's trace, the
# cut curve and the MAX read-out move with the kick.
sleep 3
xwd -root -silent > "$work/first.xwd"
sleep 1.5
xwd -root -silent > "$work/second.xwd"
python3 "$regions" changed "$work/first.xwd" "$work/second.xwd" $((x + 70)) $((y + 120)) 500 280 \
    || fail "the spectrum stands still"

# ADVANCED, the round key at the plate's right: the window grows by the panel.
xdotool mousemove --sync $((x + 755)) $((y + 523)) click 1
sleep 1.5
xwd -root -silent > "$work/advanced.xwd"
python3 "$regions" painted "$work/second.xwd" "$work/advanced.xwd" $((x + 20)) $((y + 645)) 820 110 \
    || fail "the advanced panel is not painted"
echo "the Windows editor repaints under Wine's X11 driver: the spectrum moves and the advanced panel paints"
