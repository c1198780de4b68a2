#!/usr/bin/env bash
# The built Standalone app, on a private display, over a user folder as a
# user's disk can really hold it: a pipe as the language file, a preset that
# is a link to /dev/zero, one that is a pipe, one whose name is Latin-1 bytes.
# The window must open and its message thread keep beating (the language
# pipe used to hold it for good, which the freeze watchdog reports after
# 5 s), and the app must not crash.
# Usage: standalone-hostile-user-folder.sh ZUV-APP ATOM-HELPER RUN-UNDER-XVFB
set -euo pipefail
app="$1"; atoms="$2"; under_xvfb="$3"
work="$(mktemp -d)"
runner=""
trap '[ -n "$runner" ] && { pkill -KILL -P "$runner" 2>/dev/null; kill -KILL "$runner" 2>/dev/null; }; rm -rf "$work"' EXIT

product="$work/appdata/zorvane/ZUV"
mkdir -p "$product/Presets" "$work/home"
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=1\r\n' > "$product/update.txt"
mkfifo "$product/lang.txt"
ln -s /dev/zero "$product/Presets/Zero.zopreset"
mkfifo "$product/Presets/Pipe.zopreset"
printf '<PARAMS/>' > "$product/Presets/$(printf 'Voix \xe0 la radio')".zopreset

HOME="$work/home" APPDATA="$work/appdata" "$under_xvfb" "$atoms" "$app" > "$work/app.log" 2>&1 &
runner=$!
# Long enough for the watchdog to report a message thread that does not beat.
sleep 9
alive=1
kill -0 "$runner" 2>/dev/null || alive=0
pkill -TERM -P "$runner" 2>/dev/null || true
kill -TERM "$runner" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
runner=""

log="$(cat "$work"/appdata/zorvane/diag/*.log 2>/dev/null || true)"
echo "$log" | grep -E "editor|FREEZE|session" || true
[ "$alive" = 1 ] || { echo "the app ended on its own"; cat "$work/app.log"; exit 1; }
echo "$log" | grep -q "editor OPEN" || { echo "the window never opened"; cat "$work/app.log"; exit 1; }
if echo "$log" | grep -q "FREEZE DETECTED"; then echo "the message thread stopped beating"; exit 1; fi
if grep -qE "Segmentation|malloc\(\)|Aborted|corrupted" "$work/app.log"; then echo "the app crashed:"; cat "$work/app.log"; exit 1; fi
echo "the Standalone app opened over a hostile user folder and its window kept beating"
