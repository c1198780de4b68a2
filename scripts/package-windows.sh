#!/usr/bin/env bash
# Makes ZUV's Windows installer from a Windows build (scripts/build-windows.sh):
# the VST3 bundle, and the Standalone app when the build has it (--standalone).
# Debian's makensis builds it on Linux. Usage: scripts/package-windows.sh BUILD-WIN-DIR OUT-DIR
# (prints the installer's path)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"; out="$2"
version="$(head -n 1 "$here/VERSION")"
artefacts="$build/ZUV_artefacts/Release"
[ -d "$artefacts/VST3/ZUV.vst3" ] || { echo "package-windows: no VST3 in $build: run scripts/build-windows.sh first" >&2; exit 1; }
"$here/scripts/install-missing.sh" nsis python3-pil >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/tools/packaging/make_icons.py" "$build/resources/zuv/zuv2plate.jpg" "$work"
# Users' copies without the DWARF line tables the builds keep for Wine's
# stack walks (Windows' own debug-help library does not read them).
cp -R "$artefacts/VST3/ZUV.vst3" "$work/ZUV.vst3"
x86_64-w64-mingw32-strip --strip-debug "$work/ZUV.vst3/Contents/x86_64-win/ZUV.vst3"
mkdir -p "$out"
installer="$(cd "$out" && pwd)/ZUV-$version-win64-setup.exe"
defines=(-DVERSION="$version" -DVST3_DIR="$work/ZUV.vst3" -DICON="$work/zuv.ico" -DOUT_FILE="$installer")
if [ -f "$artefacts/Standalone/ZUV.exe" ]; then
    x86_64-w64-mingw32-strip --strip-debug -o "$work/ZUV.exe" "$artefacts/Standalone/ZUV.exe"
    defines+=(-DSTANDALONE_EXE="$work/ZUV.exe")
fi
makensis -V2 -NOCD "${defines[@]}" "$here/tools/packaging/windows/zuv.nsi" >&2
echo "$installer"
