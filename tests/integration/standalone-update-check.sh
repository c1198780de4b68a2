#!/usr/bin/env bash
# The built Standalone app, on a private display, asks the feed named by
# ZO_ZUV_UPDATE_URL (a local HTTP server started here) when its window opens,
# and remembers the newer version it found in update.txt.
# Usage: standalone-update-check.sh ZUV-APP ATOM-HELPER RUN-UNDER-XVFB
set -euo pipefail
app="$1"; atoms="$2"; under_xvfb="$3"
work="$(mktemp -d)"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/appdata/zorvane/ZUV" "$work/feed" "$work/home"
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=0\r\n' > "$work/appdata/zorvane/ZUV/update.txt"
printf '{"zuv":{"version":"9.9.9","page":"https://zorvane.com/zuv","installer":"https://zorvane.com/downloads/zuv-9.9.9.exe"}}' \
    > "$work/feed/versions.json"

# Port 0: the system picks a free one; the server says which.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/feed" > "$work/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 1 100); do
    port="$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)"
    [ -n "$port" ] && break
    sleep 0.05
done
[ -n "$port" ] || { echo "the local feed server did not start"; cat "$work/server.log"; exit 1; }

# The app runs until it has seen the answer (or 20 s pass), then is closed.
HOME="$work/home" APPDATA="$work/appdata" ZO_ZUV_UPDATE_URL="http://127.0.0.1:$port/versions.json" \
    "$under_xvfb" "$atoms" "$app" > "$work/app.log" 2>&1 &
runner=$!
for _ in $(seq 1 200); do
    grep -q "lastSeen=9.9.9" "$work/appdata/zorvane/ZUV/update.txt" 2>/dev/null && break
    sleep 0.1
done
pkill -TERM -P "$runner" 2>/dev/null || true
kill "$runner" 2>/dev/null || true
wait "$runner" 2>/dev/null || true

echo "feed server saw:"; grep "GET" "$work/server.log" || true
echo "update.txt:"; cat "$work/appdata/zorvane/ZUV/update.txt"
grep -q "GET /versions.json" "$work/server.log" || { echo "the app never asked the feed"; cat "$work/app.log"; exit 1; }
grep -q "lastSeen=9.9.9" "$work/appdata/zorvane/ZUV/update.txt" || { echo "the newer version was not remembered"; exit 1; }
echo "the Standalone app asked the local feed and remembered 9.9.9"
