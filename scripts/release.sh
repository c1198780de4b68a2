#!/usr/bin/env bash
# What ZUV's users get, from a clean clone on Debian 12 (as root): the Linux
# and the 64-bit Windows builds with release settings, packed into dist/:
#   ZUV-<version>-win64-setup.exe   the Windows installer (unsigned)
#   zuv_<version>_amd64.deb         the Debian/Ubuntu package
#   versions.json                   the update feed: each platform's download, size and SHA-256
#   SHA256SUMS                      the checksums of the three
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dist="$here/dist"

echo "== [${SECONDS}s] Linux release build"
"$here/scripts/setup.sh" "$here/build"
echo "== [${SECONDS}s] Windows release build (-O3, with the Standalone app)"
ZUV_WIN_OPT="${ZUV_WIN_OPT:--O3}" "$here/scripts/build-windows.sh" --standalone --no-tests "$here/build-win-release"

echo "== [${SECONDS}s] packing"
rm -rf "$dist"
mkdir -p "$dist"
"$here/scripts/package-windows.sh" "$here/build-win-release" "$dist" > /dev/null
"$here/scripts/package-deb.sh" "$here/build" "$dist" > /dev/null
"$here/scripts/make-feed.sh" "$dist" > /dev/null
(cd "$dist" && sha256sum -- ZUV-*-win64-setup.exe zuv_*_amd64.deb versions.json > SHA256SUMS)
# What the update check offers is what is published.
"$here/scripts/check-feed.sh" "$dist"
echo "== [${SECONDS}s] dist/:"
ls -l "$dist"
