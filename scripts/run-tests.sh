#!/usr/bin/env bash
# Checks the code style, then sets up, builds and runs every test through
# ctest: the normal build first,
# then the engine and processor tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (built with clang, with a short pass of every
# fuzz target), and the lock-free hand-overs and the host-thread stress test
# under ThreadSanitizer, and last the Windows cross build with its tests under
# Wine (ZUV_WINDOWS=0 leaves it out).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# A source the formatter would change fails the run before anything builds.
echo "== [${SECONDS}s] code style"
"$here/scripts/check-format.sh"

# A warning in our own code fails the build here (JUCE's are JUCE's).
"$here/scripts/setup.sh" "$here/build" -DZUV_WARNINGS_AS_ERRORS=ON
echo "== [${SECONDS}s] tests"
(cd "$here/build" && ctest --output-on-failure --timeout 600)

# The sanitizer builds use -O1 and line tables only: the sanitizers' own
# advice, and much quicker to compile than full debug information.
sanitizer_flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1")

if [ "${ZUV_SKIP_SANITIZERS:-0}" != "1" ]; then
    echo "== [${SECONDS}s] unit and editor-kit tests under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets"
    # clang, so the same build carries libFuzzer's coverage for the fuzz targets.
    CC=clang CXX=clang++ ZUV_BUILD_TARGETS="zuv_engine_tests zuv_unit_tests zuv_gui_tests intern-window-atoms zuv_fuzzers" \
        "$here/scripts/setup.sh" "$here/build-asan" \
        "${sanitizer_flags[@]}" -DZUV_SANITIZE=ON -DZUV_FUZZ=ON -DZUV_BUILD_PLUGIN=OFF -DZUV_BUILD_BENCHMARKS=OFF
    (cd "$here/build-asan" && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
        ctest --output-on-failure --timeout 900 -L "unit|gui|fuzz")

    # Without the precompiled header: every source must include what it uses.
    echo "== [${SECONDS}s] concurrency and host-thread stress tests under ThreadSanitizer"
    ZUV_BUILD_TARGETS="zuv_concurrency_tests zuv_stress_tests" "$here/scripts/setup.sh" "$here/build-tsan" "${sanitizer_flags[@]}" \
        -DZUV_TSAN=ON -DZUV_BUILD_PLUGIN=OFF -DZUV_BUILD_BENCHMARKS=OFF -DZUV_PRECOMPILED_HEADERS=OFF
    (cd "$here/build-tsan" && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure --timeout 900 -L concurrency)
fi

# The Windows cross build (mingw-w64) and its tests under Wine: the VST3 in
# zuv-host.exe and the unit tests.
if [ "${ZUV_WINDOWS:-1}" = "1" ]; then
    echo "== [${SECONDS}s] Windows cross build and its tests under Wine"
    "$here/scripts/build-windows.sh" "$here/build-win"
fi
