#!/usr/bin/env bash
# Cross-builds ZUV for 64-bit Windows with mingw-w64 and runs its tests under
# Wine. From a fresh Debian 12 machine, as root:
#   scripts/build-windows.sh [--standalone] [--no-tests] [build-dir]
# Installs the missing Debian packages, builds static libpng and libjpeg-turbo
# for the target once (from Debian's source packages, cached in
# <build-dir>/deps), configures the same CMake project with
# cmake/mingw-w64-x86_64.cmake and builds the VST3, zuv-host and the unit
# tests (with --standalone also ZUV.exe), then runs ctest under Wine.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

standalone=0
run_tests=1
build=""
for arg in "$@"; do
    case "$arg" in
        --standalone) standalone=1 ;;
        --no-tests) run_tests=0 ;;
        -*) echo "unknown option: $arg" >&2; exit 2 ;;
        *) build="$arg" ;;
    esac
done
# Absolute: apt and the dependency builds run from other folders.
build="$(realpath -m "${build:-$here/build-win}")"
deps="$build/deps"
mingw=x86_64-w64-mingw32

# The machine may be shared with other builds: stay polite.
jobs="${ZUV_WIN_JOBS:-$(nproc)}"
nice_cmd=(nice -n "${ZUV_WIN_NICE:-10}")

packages=(
    build-essential cmake dpkg-dev pkg-config
    juce-modules-source libgtest-dev libgmock-dev
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
    wine wine64 xvfb xauth
    nsis python3-pil python3-numpy xdotool x11-apps
)
"$here/scripts/install-missing.sh" "${packages[@]}"

# ---- static libpng and libjpeg-turbo for the target, built once -------------
toolchain="$here/cmake/mingw-w64-x86_64.cmake"
prefix="$deps/prefix"
if [ ! -f "$prefix/.complete" ]; then
    echo "== building libpng and libjpeg-turbo for $mingw into $prefix"
    rm -rf "$deps"
    mkdir -p "$deps/apt/state/lists/partial" "$deps/apt/cache/archives/partial" "$deps/src"
    # A private apt configuration with a source entry: the system's lists stay as they are.
    cat > "$deps/apt/sources.list" <<SOURCES
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm-updates main
SOURCES
    apt_private=(-o "Dir::Etc::sourcelist=$deps/apt/sources.list" -o "Dir::Etc::sourceparts=-"
                 -o "Dir::State=$deps/apt/state" -o "Dir::Cache=$deps/apt/cache"
                 -o "APT::Sandbox::User=root")
    apt-get "${apt_private[@]}" update
    (cd "$deps/src" && apt-get "${apt_private[@]}" source libpng1.6 libjpeg-turbo)

    build_dep() {
        local name="$1"; shift
        local src
        src="$(find "$deps/src" -mindepth 1 -maxdepth 1 -type d -name "$name-*" | head -n 1)"
        "${nice_cmd[@]}" cmake -S "$src" -B "$deps/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
        "${nice_cmd[@]}" cmake --build "$deps/build-$name" --parallel "$jobs"
        cmake --install "$deps/build-$name"
        echo "$src"
    }
    build_dep libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/$mingw/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$mingw/include >/dev/null
    jpeg_src="$(build_dep libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF | tail -n 1)"
    # JUCE's JPEG reader includes the library's internal header too.
    cp "$jpeg_src/jpegint.h" "$prefix/include/"
    # libjpeg-turbo's Windows jconfig.h leaves out its boolean typedef once
    # windows.h was read (expecting rpcndr.h's, which lives in the global
    # namespace); JUCE's mingw path reads jpeglib.h inside its own namespace
    # and needs the typedef there: make it unconditional.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* always: JUCE reads this header inside a namespace */|' "$prefix/include/jconfig.h"
    grep -q '^#if 1 /\* always' "$prefix/include/jconfig.h"
    touch "$prefix/.complete"
fi

# ---- the cross build ---------------------------------------------------------
juce_dir="$(dirname "$(find /usr/lib /usr/share -name JUCEConfig.cmake -path '*JUCE-7*' 2>/dev/null | head -n 1)")"
# -O1 by default: the test pass compiles JUCE's modules twice (plug-in and
# host) on small CI machines; ZUV_WIN_OPT=-O3 for a release.
opt="${ZUV_WIN_OPT:--O1}"
# Function names for the freeze report's stack frames under Wine, whose
# debug-help library reads DWARF 4 (not GCC 12's default DWARF 5) and not the
# program's symbol table. Line tables and function names only: cheap.
debug_info="${ZUV_WIN_DEBUG_INFO:--g1 -gdwarf-4}"
echo "== configuring $build"
"${nice_cmd[@]}" cmake -S "$here" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DJUCE_DIR="$juce_dir" -DZUV_WIN_DEPS="$prefix" \
    -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=$opt $debug_info -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=$opt -DNDEBUG" \
    "-DZUV_OPT_LEVEL=$opt" \
    -DZUV_BUILD_BENCHMARKS=OFF -DZUV_BUILD_STANDALONE=$([ "$standalone" = 1 ] && echo ON || echo OFF)
targets=(ZUV_VST3 zuv-host zuv_unit_tests)
[ "$standalone" = 1 ] && targets+=(ZUV_Standalone)
echo "== building ${targets[*]} with $jobs jobs"
"${nice_cmd[@]}" cmake --build "$build" --parallel "$jobs" $(printf -- '--target %s ' "${targets[@]}")

if [ "$run_tests" = 1 ]; then
    echo "== Windows tests under Wine"
    (cd "$build" && ctest --output-on-failure --timeout 600)
fi
