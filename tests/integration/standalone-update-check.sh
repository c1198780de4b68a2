#!/usr/bin/env bash
# The built Standalone app, on a private display, asks the feed named by
# ZO_ZUV_UPDATE_URL (a local HTTP server started here, serving the feed the
# release script makes) when its window opens, remembers the newer version it
# found in update.txt and offers this platform's download, the Debian
# package, with its size and SHA-256.
# Usage: standalone-update-check.sh ZUV-APP ATOM-HELPER RUN-UNDER-XVFB
set -euo pipefail
app="$1"; atoms="$2"; under_xvfb="$3"
work="$(mktemp -d)"
server=""
other=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; [ -n "$other" ] && kill "$other" 2>/dev/null; rm -rf "$work"' EXIT

mkdir -p "$work/appdata/zorvane/ZUV" "$work/feed" "$work/home"
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=0\r\n' > "$work/appdata/zorvane/ZUV/update.txt"
# The release's downloads, as the feed describes them (size and checksum).
head -c 3000 /dev/urandom > "$work/feed/ZUV-9.9.9-win64-setup.exe"
head -c 2000 /dev/urandom > "$work/feed/zuv_9.9.9_amd64.deb"
"$(dirname "${BASH_SOURCE[0]}")/../../scripts/make-feed.sh" "$work/feed" 9.9.9 > /dev/null
deb_sum="$(sha256sum "$work/feed/zuv_9.9.9_amd64.deb" | cut -d' ' -f1)"

# Port 0: the system picks a free one; the server says which. Prints the port.
start_server() { # ADDRESS LOG
    python3 -u -m http.server 0 --bind "$1" --directory "$work/feed" > "$2" 2>&1 &
    started=$!
    for _ in $(seq 1 100); do
        found="$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$2" | head -n 1)"
        [ -n "$found" ] && return 0
        sleep 0.05
    done
    echo "the local feed server on $1 did not start"; cat "$2"; exit 1
}

# The app runs until it has seen the answer (or SECONDS/10 s pass), then is closed.
run_app() { # FEED-ADDRESS TENTHS
    HOME="$work/home" APPDATA="$work/appdata" ZO_ZUV_UPDATE_URL="$1" \
        "$under_xvfb" "$atoms" "$app" > "$work/app.log" 2>&1 &
    runner=$!
    for _ in $(seq 1 "$2"); do
        grep -q "lastSeen=9.9.9" "$work/appdata/zorvane/ZUV/update.txt" 2>/dev/null \
            && grep -qs "update: ZUV 9.9.9 offered" "$work"/appdata/zorvane/diag/*.log && break
        sleep 0.1
    done
    pkill -TERM -P "$runner" 2>/dev/null || true
    kill "$runner" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
}

# An address with user information before another host: a URL parser reads
# it as that other host, so the plain-http-to-this-machine rule refuses it.
start_server 127.0.0.2 "$work/other.log"; other=$started; other_port=$found
run_app "http://127.0.0.1:1@127.0.0.2:$other_port/versions.json" 60
if grep -q "GET" "$work/other.log"; then
    echo "an override with user information reached another address"; cat "$work/other.log"; exit 1
fi
grep -q "lastSeen=9.9.9" "$work/appdata/zorvane/ZUV/update.txt" && { echo "a refused override was read"; exit 1; }

start_server 127.0.0.1 "$work/server.log"; server=$started; port=$found
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=0\r\n' > "$work/appdata/zorvane/ZUV/update.txt"
run_app "http://127.0.0.1:$port/versions.json" 200

echo "feed server saw:"; grep "GET" "$work/server.log" || true
echo "update.txt:"; cat "$work/appdata/zorvane/ZUV/update.txt"
grep -q "GET /versions.json" "$work/server.log" || { echo "the app never asked the feed"; cat "$work/app.log"; exit 1; }
grep -q "lastSeen=9.9.9" "$work/appdata/zorvane/ZUV/update.txt" || { echo "the newer version was not remembered"; exit 1; }
grep -qs "update: ZUV 9.9.9 offered, download https://zorvane.com/downloads/zuv_9.9.9_amd64.deb (2000 bytes, SHA-256 $deb_sum)" \
    "$work"/appdata/zorvane/diag/*.log || { echo "the Debian package was not offered"; cat "$work"/appdata/zorvane/diag/*.log; exit 1; }
echo "the Standalone app asked the local feed, remembered 9.9.9 and offers the Debian package"
