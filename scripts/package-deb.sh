#!/usr/bin/env bash
# Packs a Linux build into the Debian package ZUV's users install:
#   /usr/lib/vst3/ZUV.vst3, /usr/lib/lv2/ZUV.lv2, /usr/bin/zuv (the Standalone
#   app, /usr/lib/zuv/zuv, started by a script that names the X libraries it
#   lacks; with a desktop entry and icons made from the front plate),
#   /usr/bin/zuv-render, their manual pages, the copyright and the changelog.
# The dependencies are worked out by dpkg-shlibdeps from the binaries; the X
# libraries JUCE opens at run time, which only the app's window needs, are
# recommended (tools/packaging/debian/dlopen-libraries).
# Usage: scripts/package-deb.sh BUILD_DIR OUT_DIR   (prints the package's path)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "$1" && pwd)"; out="$2"
version="$(head -n 1 "$here/VERSION")"
artefacts="$build/ZUV_artefacts/Release"
packaging="$here/tools/packaging"
for needed in "$artefacts/VST3/ZUV.vst3" "$artefacts/LV2/ZUV.lv2" "$artefacts/Standalone/ZUV" "$build/tools/zuv-render/zuv-render"; do
    [ -e "$needed" ] || { echo "package-deb: $needed is missing: build first (scripts/setup.sh $1)" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
root="$work/zuv_${version}_amd64"
install -d "$root/DEBIAN" "$root/usr/bin" "$root/usr/lib/vst3" "$root/usr/lib/lv2" "$root/usr/lib/zuv" \
    "$root/usr/share/applications" "$root/usr/share/man/man1" \
    "$root/usr/share/doc/zuv"

cp -R "$artefacts/VST3/ZUV.vst3" "$root/usr/lib/vst3/"
cp -R "$artefacts/LV2/ZUV.lv2" "$root/usr/lib/lv2/"
install -m 0755 "$build/tools/zuv-render/zuv-render" "$root/usr/bin/zuv-render"
# Plug-in modules are not programs: no execute bit, as Debian wants them.
find "$root/usr/lib" -type f -name '*.so' -exec chmod 0644 {} +
find "$root/usr/lib" -type d -exec chmod 0755 {} +
find "$root/usr/lib" -type f ! -name '*.so' -exec chmod 0644 {} +
install -m 0755 "$artefacts/Standalone/ZUV" "$root/usr/lib/zuv/zuv"
binaries=("$root/usr/lib/zuv/zuv" "$root/usr/bin/zuv-render")
while IFS= read -r module; do binaries+=("$module"); done < <(find "$root/usr/lib/vst3" "$root/usr/lib/lv2" -name '*.so')
# Debug information stays with the build.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "${binaries[@]}"

# The libraries the binaries open themselves (library names in their
# read-only data that they do not link) must each have a package to
# recommend, or a user without it would meet a crash instead of a message.
declare -A loaded
while read -r soname package; do
    case "$soname" in ''|'#'*) continue ;; esac
    loaded[$soname]="$package"
done < "$packaging/debian/dlopen-libraries"
for binary in "${binaries[@]}"; do
    objcopy -O binary --only-section=.rodata "$binary" "$work/rodata"
    linked="$(objdump -p "$binary" | awk '$1 == "NEEDED" { print $2 }')"
    while IFS= read -r soname; do
        grep -qxF "$soname" <<< "$linked" && continue
        [ -n "${loaded[$soname]:-}" ] || {
            echo "package-deb: ${binary#"$root"} opens $soname at run time, which $packaging/debian/dlopen-libraries does not name" >&2
            exit 1
        }
    done < <(strings -a "$work/rodata" | grep -E '^lib[[:alnum:]_+-]+\.so(\.[0-9]+)*$' | sort -u || true)
done
recommends="$(printf '%s\n' "${loaded[@]}" | sort -u | paste -sd, - | sed 's/,/, /g')"
libraries="$(for soname in "${!loaded[@]}"; do echo "$soname=${loaded[$soname]}"; done | sort | paste -sd' ' -)"
sed "s/@LIBRARIES@/$libraries/" "$packaging/debian/zuv.sh" > "$root/usr/bin/zuv"
chmod 0755 "$root/usr/bin/zuv"

install -m 0644 "$packaging/debian/zuv.desktop" "$root/usr/share/applications/zuv.desktop"
# Debian's Python, which has the imaging package setup.sh installs. One
# icon for each size of the desktop's icon theme, each drawn for its size from
# the plate the build painted.
/usr/bin/python3 "$packaging/make_icons.py" "$build/resources/zuv/zuv2plate.jpg" "$work/icons"
for icon in "$work/icons"/zuv-*.png; do
    size="$(basename "$icon" .png)"; size="${size#zuv-}"
    install -D -m 0644 "$icon" "$root/usr/share/icons/hicolor/${size}x${size}/apps/zuv.png"
done

# Dated by the last commit, so the same sources give the same package.
stamp="$(git -C "$here" log -1 --format=%ct 2>/dev/null || date +%s)"
date_text="$(date -u -d "@$stamp" '+%B %Y')"
for page in zuv.1 zuv-render.1; do
    sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$date_text/g" "$packaging/debian/$page" \
        | gzip -9n > "$root/usr/share/man/man1/$page.gz"
done
sed -e "s/@YEAR@/$(date -u -d "@$stamp" +%Y)/" "$packaging/debian/copyright" > "$root/usr/share/doc/zuv/copyright"
{
    echo "zuv ($version) stable; urgency=medium"
    echo
    echo "  * ZUV $version."
    echo
    echo " -- zorvane <support@zorvane.com>  $(date -u -R -d "@$stamp")"
} | gzip -9n > "$root/usr/share/doc/zuv/changelog.gz"
chmod 0644 "$root/usr/share/doc/zuv/"* "$root/usr/share/man/man1/"*

# dpkg-shlibdeps reads the package's name from a control file of a source tree.
mkdir -p "$work/src/debian"
printf 'Source: zuv\n\nPackage: zuv\nArchitecture: amd64\n' > "$work/src/debian/control"
depends="$(cd "$work/src" && dpkg-shlibdeps -O "${binaries[@]}" | sed -n 's/^shlibs:Depends=//p')"

size="$(du -sk --exclude=DEBIAN "$root" | cut -f1)"
cat > "$root/DEBIAN/control" <<EOF
Package: zuv
Version: $version
Architecture: amd64
Maintainer: zorvane <support@zorvane.com>
Installed-Size: $size
Depends: $depends
Recommends: $recommends
Section: sound
Priority: optional
Homepage: https://zorvane.com/zuv
Description: sidechain spectral ducker (VST3, LV2 and standalone)
 ZUV sits on a track and, moment by moment, takes out of it exactly the
 frequencies its sidechain plays: a 32-band shape engine and a level
 engine, with no latency, freeze, low and high cut, L/R or M/S with pan,
 presets, undo and A/B comparison.
 .
 This package holds the VST3 and LV2 plug-ins, the standalone application
 (zuv) and the offline renderer (zuv-render).
EOF

(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum > DEBIAN/md5sums)
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

mkdir -p "$out"
package="$(cd "$out" && pwd)/zuv_${version}_amd64.deb"
SOURCE_DATE_EPOCH="$stamp" dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package"
