#!/usr/bin/env bash
# lintian's hardening checks on the Debian package packed from this build:
# every program and plug-in built with Debian's flags (fortified libc calls,
# read-only relocations bound at start, position-independent code).
# Usage: debian-package-hardening.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
src="$1"; build="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

deb="$("$src/scripts/package-deb.sh" "$build" "$work")"
tags=hardening-no-bindnow,hardening-no-fortify-functions,hardening-no-pie,hardening-no-relro
lintian --fail-on none --info --tags "$tags" "$deb" > "$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; echo "FAILED: lintian did not run"; exit 1; }
if grep -q "^[EWIPX]: " "$work/lintian.log"; then
    grep "^[EWIPX]: " "$work/lintian.log"
    echo "FAILED: lintian finds binaries built without Debian's hardening flags"
    exit 1
fi
grep -v "^running with root privileges" "$work/lintian.log" || true
echo "lintian's hardening checks pass on every binary of $(basename "$deb")"
