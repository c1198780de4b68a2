#!/usr/bin/env bash
# The Debian package as a user gets it: packed from this build, checked by
# lintian, installed with dpkg (as root, on this machine), found at the system
# paths by our VST3 host and by lilv, its app opening a window on a private
# display from /usr/bin/zuv, its manual page shown by man; then dpkg -r
# removes every file it installed. It runs in a home of its own that holds
# the plug-ins where scripts/run.sh puts a user's own copies (~/.vst3,
# ~/.lv2): what it finds at the system paths it must find whatever a user's
# folders hold.
# Usage: debian-package.sh SOURCE-DIR BUILD-DIR ZUV-HOST ATOM-HELPER RUN-UNDER-XVFB
set -euo pipefail
src="$1"; build="$2"; host="$3"; atoms="$4"; under_xvfb="$5"
if [ "$(id -u)" != 0 ]; then
    echo "installing a package needs root: skipped"
    exit 77
fi
work="$(mktemp -d)"
runner=""
cleanup() {
    [ -n "$runner" ] && { pkill -KILL -P "$runner" 2>/dev/null; kill -KILL "$runner" 2>/dev/null; }
    dpkg -r zuv >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*"; exit 1; }

export HOME="$work/home"
mkdir -p "$HOME/.vst3" "$HOME/.lv2"
cp -R "$build/ZUV_artefacts/Release/VST3/ZUV.vst3" "$HOME/.vst3/"
cp -R "$build/ZUV_artefacts/Release/LV2/ZUV.lv2" "$HOME/.lv2/"

deb="$("$src/scripts/package-deb.sh" "$build" "$work/dist")"
echo "package: $(basename "$deb")"
lintian_status=0
lintian --fail-on error "$deb" > "$work/lintian.log" 2>&1 || lintian_status=$?
grep -v "^running with root privileges" "$work/lintian.log" || true
[ "$lintian_status" = 0 ] || fail "lintian reports errors"

dpkg -r zuv >/dev/null 2>&1 || true
dpkg -i "$deb" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i"; }
installed="$(dpkg -L zuv)"

for path in /usr/bin/zuv /usr/lib/zuv/zuv /usr/bin/zuv-render /usr/lib/vst3/ZUV.vst3/Contents/x86_64-linux/ZUV.so \
    /usr/lib/lv2/ZUV.lv2/manifest.ttl /usr/share/applications/zuv.desktop /usr/share/icons/hicolor/256x256/apps/zuv.png \
    /usr/share/man/man1/zuv-render.1.gz /usr/share/doc/zuv/copyright; do
    [ -e "$path" ] || fail "$path is not installed"
done

# The desktop finds the app's icon at every usual size of the icon theme.
grep -qx "Icon=zuv" /usr/share/applications/zuv.desktop || fail "the desktop entry names no icon zuv"
/usr/bin/python3 "$src/tests/integration/check-icons.py" /usr/share/icons/hicolor zuv || fail "the installed icons"

mkdir -p "$work/appdata/zorvane/ZUV"
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=1\r\n' > "$work/appdata/zorvane/ZUV/update.txt"

# Our host loads the VST3 from the system folder.
info="$(APPDATA="$work/appdata" "$host" info /usr/lib/vst3/ZUV.vst3 --sidechain-channels 2)"
echo "$info" | grep -q "^name: ZUV$" || { echo "$info"; fail "the host did not load /usr/lib/vst3/ZUV.vst3"; }
echo "$info" | grep -q "bus in 1: Sidechain" || { echo "$info"; fail "no sidechain bus"; }

# lilv finds the LV2 bundle in the system folder of its default path (that
# folder alone: lilv would report the copy in ~/.lv2 instead). (Each output
# is read whole first: grep -q stops reading at its match, and under pipefail
# the writer's broken pipe would fail the check.)
listed="$(LV2_PATH=/usr/lib/lv2 lv2ls)"
grep -qx "https://zorvane.com/plugins/zuv" <<< "$listed" || fail "lv2ls does not list ZUV"
described="$(LV2_PATH=/usr/lib/lv2 lv2info https://zorvane.com/plugins/zuv)"
grep -q "Bundle: *file:///usr/lib/lv2/ZUV.lv2/" <<< "$described" || { echo "$described"; fail "lv2info does not find the bundle"; }

# The renderer and its manual.
version_line="$(/usr/bin/zuv-render --version)"
[ "$version_line" = "zuv-render $(head -n 1 "$src/VERSION")" ] || fail "zuv-render --version says: $version_line"
page="$(man -P cat zuv-render 2>/dev/null)"
grep -q "render audio files through the ZUV spectral ducker" <<< "$page" || fail "man zuv-render"

# The app's window opens from /usr/bin/zuv (its log says so) and stays up.
APPDATA="$work/appdata" "$under_xvfb" "$atoms" /usr/bin/zuv > "$work/app.log" 2>&1 &
runner=$!
for _ in $(seq 1 100); do
    grep -qs "editor OPEN" "$work"/appdata/zorvane/diag/*.log && break
    sleep 0.1
done
alive=1
kill -0 "$runner" 2>/dev/null || alive=0
pkill -TERM -P "$runner" 2>/dev/null || true
kill -TERM "$runner" 2>/dev/null || true
wait "$runner" 2>/dev/null || true
runner=""
[ "$alive" = 1 ] || { cat "$work/app.log"; fail "/usr/bin/zuv ended on its own"; }
grep -qs "editor OPEN" "$work"/appdata/zorvane/diag/*.log || { cat "$work/app.log"; fail "/usr/bin/zuv opened no window"; }

# Removing it leaves none of its files.
dpkg -r zuv > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
left=0
while IFS= read -r path; do
    if [ -f "$path" ] || [ -L "$path" ]; then echo "left behind: $path"; left=1; fi
done <<< "$installed"
[ "$left" = 0 ] || fail "dpkg -r left files"
[ ! -e /usr/lib/vst3/ZUV.vst3 ] && [ ! -e /usr/lib/lv2/ZUV.lv2 ] || fail "a bundle folder is left"
echo "the package installs, is found at the system paths, opens its window and removes every file it installed"
