#!/bin/sh
# Runs a Windows program of the cross build under Wine in the build's own
# prefix: wine-run.sh PREFIX PROGRAM [ARGS...]. ctest uses it as the
# emulator. The first run creates the prefix (under a lock, tests may start
# together); Mono and Gecko are not wanted.
#
# The prefix uses Wine's null display driver. Without a display Wine cannot
# create windows at all, not even JUCE's hidden message window: JUCE then
# posts to a null window, which lands in the posting thread's own queue, so a
# message from any other thread (the timer thread's, an async update's) is
# lost, and as JUCE only posts when its queue was empty, nothing is
# dispatched after that. The null driver creates windows without drawing
# them, so no Xvfb is needed.
set -eu
prefix="$1"; shift
export WINEPREFIX="$prefix"
export WINEARCH=win64
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEDEBUG="${WINEDEBUG:--all}"
# The unit tests empty their folders in the roaming profile: this one is ours.
export ZUV_TEST_PRIVATE_PROFILE=1
if [ ! -f "$prefix/.ready-null-display" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.ready-null-display" ]; then
            wineboot --init >/dev/null 2>&1 || true
            wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
            # The desktop process started by wineboot had no driver: let it end.
            wineserver --wait
            touch "$prefix/.ready-null-display"
        fi
    ) 9>"$prefix.lock"
fi
exec wine "$@"
