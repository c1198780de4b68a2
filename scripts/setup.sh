#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (only the missing
# ones; the Python imaging packages paint the plate art during the build and
# re-render the kit's art in tools/, and the measuring tool in tools/measure
# makes its material with espeak-ng and fluidsynth), then configures and
# builds. Usage: scripts/setup.sh [build-dir] [cmake options...]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

packages=(
    build-essential cmake pkg-config clang libclang-rt-14-dev
    juce-modules-source lv2-dev liblilv-dev
    libasound2-dev libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libxtst-dev
    libgl-dev libjpeg-dev libpng-dev zlib1g-dev libsndfile1-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth locales
    lintian lilv-utils man-db valgrind
    python3-pil python3-numpy python3-scipy python3-matplotlib
    espeak-ng fluidsynth fluid-soundfont-gm
)

"$here/scripts/install-missing.sh" "${packages[@]}"

jobs="$(nproc)"
echo "== configuring $build"
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
# ZUV_BUILD_TARGETS limits the build to some targets (the sanitizer pass needs only the tests).
targets=()
for t in ${ZUV_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
echo "== building with $jobs jobs"
cmake --build "$build" --parallel "$jobs" "${targets[@]}"
