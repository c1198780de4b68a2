#!/usr/bin/env bash
# The Debian package on a machine that has nothing but a minimal Debian 12
# (debootstrap's minbase: no X libraries, no desktop), in a chroot. apt
# installs it first without the packages it recommends, as on a server:
# every binary finds the libraries it links, zuv-render renders a track keyed
# by a sidechain, and zuv names the X libraries it lacks instead of crashing.
# Then as apt installs by default, with them: zuv says so when there is no
# display, and opens its window on one. The display is an Xvfb of this
# machine, so the chroot holds nothing but what the package brings in.
#
# The minimal system is made once per machine, in $ZUV_TEST_CACHE
# (/var/cache/zuv-tests by default) as bookworm-minbase, next to apt's
# downloads; each run works on a throwaway overlay of it.
# Needs root and the Debian archive ($ZUV_DEBIAN_MIRROR): skipped without.
# Usage: debian-package-minimal-debian.sh SOURCE-DIR BUILD-DIR ATOM-HELPER
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/start-xvfb.sh"
src="$1"; build="$2"; atoms="$3"
mirror="${ZUV_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
cache="${ZUV_TEST_CACHE:-/var/cache/zuv-tests}"
base="$cache/bookworm-minbase"
skip() { echo "$*: skipped"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

[ "$(id -u)" = 0 ] || skip "a chroot needs root"
reachable() {
    /usr/bin/python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=30).read(1)' \
        "$mirror/dists/bookworm/InRelease" 2>/dev/null
}
reachable || skip "the Debian archive ($mirror) cannot be reached"
log="$("$src/scripts/install-missing.sh" debootstrap xvfb x11-utils 2>&1)" || { echo "$log"; fail "installing debootstrap"; }

# Everything mounted at or under a folder, the last mounted first.
unmount_under() {
    local dir m
    dir="$(realpath -m "$1")"
    awk -v d="$dir" '$2 == d || index($2, d "/") == 1 { print $2 }' /proc/self/mounts | tac | while IFS= read -r m; do
        umount "$m" 2>/dev/null || umount -l "$m"
    done
}
# Removes a chroot's folder, never through something still mounted in it.
remove_tree() {
    unmount_under "$1"
    if awk -v d="$(realpath -m "$1")" 'index($2, d) == 1 { found = 1 } END { exit !found }' /proc/self/mounts; then
        echo "still mounted under $1: left in place"
        return 1
    fi
    rm -rf --one-file-system "$1"
}

mkdir -p "$cache/apt-archives/partial"
exec 9> "$cache/lock"
flock 9
if [ ! -d "$base" ]; then
    echo "making a minimal Debian 12 (once on this machine) in $base"
    [ ! -e "$base.new" ] || remove_tree "$base.new"
    started=$SECONDS
    if ! debootstrap --variant=minbase bookworm "$base.new" "$mirror" > "$cache/debootstrap.log" 2>&1; then
        tail -n 20 "$cache/debootstrap.log"
        remove_tree "$base.new" || true
        fail "debootstrap could not make the minimal system ($cache/debootstrap.log)"
    fi
    mv "$base.new" "$base"
    echo "made it in $((SECONDS - started)) s"
fi
flock -u 9

work="$(mktemp -d)"
root="$work/root"
xvfb=""
app=""
cleanup() {
    [ -z "$app" ] || kill -KILL "$app" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    remove_tree "$work" || true
}
trap cleanup EXIT

mkdir -p "$work/upper" "$work/overlay" "$root"
# The minimal system stays as debootstrap made it: this run writes into an
# overlay (or a copy, where overlays cannot be mounted).
mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/overlay" "$root" 2>/dev/null \
    || cp -a "$base/." "$root/"
mount -t proc proc "$root/proc" 2>/dev/null || skip "this machine lets no file system be mounted in a chroot"
mount --bind "$cache/apt-archives" "$root/var/cache/apt/archives"
[ ! -e /etc/resolv.conf ] || cp -L /etc/resolv.conf "$root/etc/resolv.conf"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive ${http_proxy:+"http_proxy=$http_proxy"} "$@"
}
installed_count() { in_root dpkg-query -W -f '${db:Status-Abbrev}\n' | grep -c '^ii'; }

in_root apt-get update -q > "$work/apt.log" 2>&1 || {
    cat "$work/apt.log"
    reachable || skip "the Debian archive ($mirror) cannot be reached"
    fail "apt-get update in the minimal system"
}
deb="$("$src/scripts/package-deb.sh" "$build" "$root/tmp")"
package="/tmp/$(basename "$deb")"
echo "package: $(basename "$deb")"
base_count="$(installed_count)"

started=$SECONDS
in_root apt-get install -y -q --no-install-recommends "$package" > "$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install --no-install-recommends $package"; }
echo "apt installed it without the packages it recommends in $((SECONDS - started)) s," \
    "with $(($(installed_count) - base_count - 1)) packages it needs"

version_line="$(in_root zuv-render --version)"
[ "$version_line" = "zuv-render $(head -n 1 "$src/VERSION")" ] || fail "zuv-render --version says: $version_line"

# A track of three tones and a sidechain playing the middle one: the keyed
# tone must come out at least 6 dB further down than the two others.
/usr/bin/python3 - "$root/tmp" <<'EOF'
import sys, wave
import numpy as np
rate = 48000
t = np.arange(2 * rate) / rate
track = sum(0.2 * np.sin(2 * np.pi * f * t) for f in (220, 1000, 4000))
sidechain = 0.5 * np.sin(2 * np.pi * 1000 * t)
for name, signal in (("track", track), ("sidechain", sidechain)):
    with wave.open(f"{sys.argv[1]}/{name}.wav", "wb") as out:
        out.setnchannels(2)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes((np.repeat(signal[:, None], 2, axis=1) * 32767).astype("<i2").tobytes())
EOF
in_root zuv-render /tmp/track.wav --sidechain /tmp/sidechain.wav --out /tmp/rendered.wav --bits 16 > "$work/render.log" 2>&1 \
    || { cat "$work/render.log"; fail "zuv-render could not render on the minimal system"; }
/usr/bin/python3 - "$root/tmp" <<'EOF' || fail "zuv-render's result on the minimal system"
import sys, wave
import numpy as np
def tones(name):
    with wave.open(f"{sys.argv[1]}/{name}.wav") as w:
        rate, channels = w.getframerate(), w.getnchannels()
        samples = np.frombuffer(w.readframes(w.getnframes()), "<i2").reshape(-1, channels)[rate:, 0] / 32768
    spectrum = np.abs(np.fft.rfft(samples * np.hanning(len(samples))))
    bins = np.fft.rfftfreq(len(samples), 1 / rate)
    return [20 * np.log10(spectrum[np.argmin(abs(bins - f))] + 1e-12) for f in (220, 1000, 4000)]
before, after = tones("track"), tones("rendered")
drops = [b - a for b, a in zip(before, after)]
print("zuv-render on the minimal system: 220 Hz, 1 kHz (keyed), 4 kHz down by %.1f, %.1f, %.1f dB" % tuple(drops))
sys.exit(0 if drops[1] >= max(drops[0], drops[2]) + 6 else 1)
EOF

# The chroot reaches it through the display's abstract socket.
start_xvfb 1920x1200 || fail "no free display"
DISPLAY="$display" "$atoms"

# The app's per-user files never ask the network for a newer version.
appdata=/root/zuv/appdata
mkdir -p "$root$appdata/zorvane/ZUV" "$root/root/zuv/home"
printf 'lastCheck=0\r\nlastSeen=\r\ndontAsk=1\r\n' > "$root$appdata/zorvane/ZUV/update.txt"
run_app() {
    chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root/zuv/home APPDATA="$appdata" LANG=C.UTF-8 "$@" /usr/bin/zuv
}

status=0
run_app DISPLAY="$display" > "$work/app.log" 2>&1 || status=$?
cat "$work/app.log"
[ "$status" != 0 ] && [ "$status" -lt 128 ] || fail "zuv without the X libraries ended with status $status"
grep -q "libX11.so.6" "$work/app.log" && grep -q "apt install .*libx11-6" "$work/app.log" \
    || fail "zuv without the X libraries does not name them"

# The plug-ins and the programs find every library they link (the X
# libraries the app's window opens are only recommended).
for binary in /usr/lib/zuv/zuv /usr/bin/zuv-render /usr/lib/vst3/ZUV.vst3/Contents/x86_64-linux/ZUV.so /usr/lib/lv2/ZUV.lv2/libZUV.so; do
    libraries="$(in_root ldd "$binary" 2>&1)" || { echo "$libraries"; fail "ldd $binary"; }
    ! grep -q "not found" <<< "$libraries" || { echo "$libraries"; fail "$binary lacks a library on the minimal system"; }
done

in_root apt-get purge -y -q zuv > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge zuv"; }
count="$(installed_count)"
started=$SECONDS
in_root apt-get install -y -q "$package" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install $package"; }
echo "apt installed it with the packages it recommends in $((SECONDS - started)) s: $(($(installed_count) - count - 1))" \
    "packages more, $(($(installed_count) - base_count)) in all with the package itself"

status=0
run_app > "$work/app.log" 2>&1 || status=$?
cat "$work/app.log"
[ "$status" != 0 ] && [ "$status" -lt 128 ] || fail "zuv without a display ended with status $status"
grep -q "DISPLAY" "$work/app.log" || fail "zuv without a display does not say so"
! grep -q "X libraries" "$work/app.log" || fail "zuv still misses X libraries with the recommended packages installed"

chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root/zuv/home APPDATA="$appdata" LANG=C.UTF-8 \
    DISPLAY="$display" /usr/bin/zuv > "$work/app.log" 2>&1 &
app=$!
window=""
for _ in $(seq 1 600); do
    kill -0 "$app" 2>/dev/null || break
    if grep -qs "editor OPEN" "$root$appdata"/zorvane/diag/*.log; then
        window="$(DISPLAY="$display" xwininfo -root -tree | grep '"ZUV": ("ZUV"' || true)"
        [ -n "$window" ] && break
    fi
    sleep 0.1
done
kill -0 "$app" 2>/dev/null || { wait "$app" || status=$?; cat "$work/app.log"; fail "zuv ended on its own (status $status)"; }
[ -n "$window" ] || { cat "$work/app.log"; fail "zuv opened no window"; }
echo "zuv's window: ${window#"${window%%[! ]*}"}"
kill -TERM "$app"
status=0
wait "$app" || status=$?
app=""
[ "$status" = 0 ] || [ "$status" = 143 ] || { cat "$work/app.log"; fail "zuv ended with status $status when told to stop"; }
echo "the package installs on a minimal Debian 12, renders there, names what the app lacks and opens its window"
