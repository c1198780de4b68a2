#!/usr/bin/env bash
# The Windows installer as a user runs it, silently, in a fresh Wine prefix:
# an older version first, then this one over it, then this one again; the
# VST3 it installed into the common folder loads in our host and cuts the
# sidechain's tone; the uninstaller leaves nothing of ours outside the
# per-user folder, and a preset saved before is still there after it.
# Usage: installer-test.sh SOURCE-DIR BUILD-WIN-DIR ZUV-HOST-EXE HOST-AUDIO-PY
set -euo pipefail
src="$1"; build="$2"; host="$3"; audio="$4"
version="$(head -n 1 "$src/VERSION")"
work="$(mktemp -d)"
prefix="$work/prefix"
trap 'WINEPREFIX="$prefix" wineserver --kill >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*"; exit 1; }
run() { "$src/tests/windows/wine-run.sh" "$prefix" "$@"; }
settle() { WINEPREFIX="$prefix" wineserver --wait; }
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\ZUV'

installer="$("$src/scripts/package-windows.sh" "$build" "$work/dist")"
# An "older release": the same bundle with a file this one no longer has.
cp -R "$build/ZUV_artefacts/Release/VST3/ZUV.vst3" "$work/old.vst3"
mkdir -p "$work/old.vst3/Contents/Resources"
echo "from 1.0.0" > "$work/old.vst3/Contents/Resources/from-1.0.0.txt"
/usr/bin/python3 "$src/tools/packaging/make_icons.py" "$build/resources/zuv/zuv2plate.jpg" "$work/icons"
makensis -V1 -NOCD -DVERSION=1.0.0 -DVST3_DIR="$work/old.vst3" -DICON="$work/icons/zuv.ico" \
    -DOUT_FILE="$work/old-setup.exe" "$src/tools/packaging/windows/zuv.nsi"

drive="$prefix/drive_c"
bundle="$drive/Program Files/Common Files/VST3/ZUV.vst3"
appdir="$drive/Program Files/zorvane/ZUV"

run "$work/old-setup.exe" /S; settle
[ -f "$bundle/Contents/Resources/from-1.0.0.txt" ] || fail "the older version did not install"
run "$installer" /S; settle
run "$installer" /S; settle
[ -f "$bundle/Contents/x86_64-win/ZUV.vst3" ] || fail "no bundle in the common VST3 folder"
[ ! -e "$bundle/Contents/Resources/from-1.0.0.txt" ] || fail "the older version's bundle was not replaced"
[ -f "$appdir/Uninstall ZUV.exe" ] || fail "no uninstaller"
# The Standalone app, when the build has it (a release build; the test pass has not).
if [ -f "$build/ZUV_artefacts/Release/Standalone/ZUV.exe" ]; then
    [ -f "$appdir/ZUV.exe" ] || fail "the Standalone app is not installed"
    [ -f "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/ZUV.lnk" ] || fail "no Start-menu entry"
fi
listed="$(run reg query "$uninstall_key" 2>/dev/null | tr -d '\r')"
for value in "DisplayName    REG_SZ    ZUV" "DisplayVersion    REG_SZ    $version" "Publisher    REG_SZ    zorvane" "EstimatedSize    REG_DWORD"; do
    echo "$listed" | grep -q "$value" || { echo "$listed"; fail "the list of installed programs lacks: $value"; }
done
[ "$(run reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null | grep -c 'Uninstall\\ZUV')" = 1 ] \
    || fail "more than one entry in the list of installed programs"

# The installed plug-in in our host (JUCE 7.0.5's VST3 hosting on Windows
# loads the module inside the bundle): its identity, and the sidechain's tone cut.
module='C:\Program Files\Common Files\VST3\ZUV.vst3\Contents\x86_64-win\ZUV.vst3'
info="$(run "$host" info "$module" --sidechain-channels 2 | tr -d '\r')"
echo "$info" | grep -q "^version: $version$" || { echo "$info"; fail "the host did not load the installed bundle"; }
echo "$info" | grep -q "bus in 1: Sidechain" || { echo "$info"; fail "no sidechain bus"; }
mkdir -p "$work/audio"
/usr/bin/python3 "$audio" make "$work/audio"
for take in "keyed --sidechain $work/audio/sidechain.wav" "open --sidechain-channels 0"; do
    set -- $take
    name="$1"; shift
    run "$host" process "$module" --in "$work/audio/track.wav" "$@" \
        --out "$work/audio/$name.wav" --set "Engine=Shape" --set "Amount=100" --set "Smooth=50" > /dev/null
done
/usr/bin/python3 "$audio" check "$work/audio" || fail "the installed plug-in does not cut as it should"

# A preset of the user's, then the uninstaller.
roaming="$(find "$drive/users" -maxdepth 3 -type d -name Roaming | head -n 1)"
[ -n "$roaming" ] || fail "no roaming folder in the prefix"
mkdir -p "$roaming/zorvane/ZUV/Presets"
echo '<PARAMS><PARAM id="amount" value="42"/></PARAMS>' > "$roaming/zorvane/ZUV/Presets/Mine.zopreset"
run 'C:\Program Files\zorvane\ZUV\Uninstall ZUV.exe' /S; settle
for gone in "$bundle" "$drive/Program Files/zorvane" "$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/ZUV.lnk"; do
    [ ! -e "$gone" ] || fail "left behind: $gone"
done
if run reg query "$uninstall_key" >/dev/null 2>&1; then fail "still in the list of installed programs"; fi
[ -f "$roaming/zorvane/ZUV/Presets/Mine.zopreset" ] || fail "the user's preset went with the uninstaller"
echo "the installer installs, upgrades in place, loads in the host, and uninstalls all but the user's files"
