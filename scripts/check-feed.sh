#!/usr/bin/env bash
# Fails unless the update feed in DIST and its SHA256SUMS agree: every
# download the feed names is a file in DIST of that size, listed in
# SHA256SUMS with the feed's SHA-256, and the file really has it.
# Usage: scripts/check-feed.sh DIST
set -euo pipefail
dist="$(cd "$1" && pwd)"
python3 - "$dist" <<'PY'
import hashlib, json, os, sys
dist = sys.argv[1]
with open(os.path.join(dist, "versions.json")) as f:
    entry = json.load(f)["zuv"]
sums = {}
with open(os.path.join(dist, "SHA256SUMS")) as f:
    for line in f:
        digest, name = line.split(None, 1)
        sums[name.strip().lstrip("*")] = digest
problems = []
downloads = entry.get("downloads", {})
if not downloads:
    problems.append("the feed names no download")
for platform, d in downloads.items():
    name = d["url"].rsplit("/", 1)[-1]
    path = os.path.join(dist, name)
    if not os.path.isfile(path):
        problems.append(f"{platform}: {name} is not in {dist}")
        continue
    with open(path, "rb") as f:
        actual = hashlib.sha256(f.read()).hexdigest()
    if sums.get(name) != d["sha256"]:
        problems.append(f"{platform}: SHA256SUMS has {sums.get(name)} for {name}, the feed {d['sha256']}")
    if actual != d["sha256"]:
        problems.append(f"{platform}: {name} has SHA-256 {actual}, the feed says {d['sha256']}")
    if os.path.getsize(path) != d["size"]:
        problems.append(f"{platform}: {name} has {os.path.getsize(path)} bytes, the feed says {d['size']}")
for p in problems:
    print("check-feed: " + p, file=sys.stderr)
if problems:
    sys.exit(1)
print("the feed and SHA256SUMS agree on " + ", ".join(sorted(downloads)))
PY
