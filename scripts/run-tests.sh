#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest: the normal build first,
# then the engine and processor tests again under the sanitizers.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

"$here/scripts/setup.sh" "$here/build"
echo "== tests"
(cd "$here/build" && ctest --output-on-failure --timeout 600)

if [ "${ZUV_SKIP_SANITIZERS:-0}" != "1" ]; then
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    ZUV_BUILD_TARGETS="zuv_unit_tests" "$here/scripts/setup.sh" "$here/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DZUV_SANITIZE=ON -DZUV_BUILD_PLUGIN=OFF -DZUV_BUILD_BENCHMARKS=OFF
    (cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure --timeout 900 -L unit)
fi
