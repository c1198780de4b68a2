#!/usr/bin/env bash
# Writes the update feed (versions.json) the update check reads: the version
# from VERSION (or the one given) and the Windows installer's address on the
# maker's site, named as scripts/package-windows.sh names it.
# Usage: scripts/make-feed.sh OUT-DIR [VERSION]   (prints the feed's path)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
version="${2:-$(head -n 1 "$here/VERSION")}"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-feed: \"$version\" is no version" >&2; exit 1; }
mkdir -p "$out"
feed="$(cd "$out" && pwd)/versions.json"
printf '{"zuv":{"version":"%s","page":"https://zorvane.com/zuv","installer":"https://zorvane.com/downloads/ZUV-%s-win64-setup.exe"}}\n' \
    "$version" "$version" > "$feed.tmp"
mv "$feed.tmp" "$feed"
echo "$feed"
