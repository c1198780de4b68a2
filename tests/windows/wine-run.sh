#!/bin/sh
# Runs a Windows program of the cross build under Wine in the build's own
# prefix: wine-run.sh PREFIX PROGRAM [ARGS...]. ctest uses it as the
# emulator. The first run creates the prefix (under a lock, tests may start
# together); Mono and Gecko are not wanted.
set -eu
prefix="$1"; shift
export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
# The unit tests empty their folders in the roaming profile: this one is ours.
export ZUV_TEST_PRIVATE_PROFILE=1
if [ ! -f "$prefix/.ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.ready" ]; then
            wineboot --init >/dev/null 2>&1 || true
            wineserver --wait
            touch "$prefix/.ready"
        fi
    ) 9>"$prefix.lock"
fi
exec wine "$@"
