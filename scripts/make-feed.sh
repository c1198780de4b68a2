#!/usr/bin/env bash
# Writes the update feed (versions.json) the update check reads: the version
# from VERSION (or the one given), the release's page, and for each platform
# whose download lies in OUT-DIR (named as scripts/package-windows.sh and
# scripts/package-deb.sh name them) its address on the maker's site, size and
# SHA-256. "installer" repeats the Windows installer's address for builds
# that read no more than that.
# Usage: scripts/make-feed.sh OUT-DIR [VERSION]   (prints the feed's path)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$1"
version="${2:-$(head -n 1 "$here/VERSION")}"
[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "make-feed: \"$version\" is no version" >&2; exit 1; }
mkdir -p "$out"
out="$(cd "$out" && pwd)"
feed="$out/versions.json"
python3 - "$out" "$version" > "$feed.tmp" <<'PY'
import hashlib, json, os, sys
out, version = sys.argv[1], sys.argv[2]
site = "https://zorvane.com/downloads/"
files = {"windows": f"ZUV-{version}-win64-setup.exe", "debian": f"zuv_{version}_amd64.deb"}
downloads = {}
for platform, name in files.items():
    path = os.path.join(out, name)
    if os.path.isfile(path):
        with open(path, "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()
        downloads[platform] = {"url": site + name, "size": os.path.getsize(path), "sha256": digest}
entry = {"version": version, "page": "https://zorvane.com/zuv", "installer": site + files["windows"], "downloads": downloads}
print(json.dumps({"zuv": entry}, separators=(",", ":")))
PY
mv "$feed.tmp" "$feed"
echo "$feed"
