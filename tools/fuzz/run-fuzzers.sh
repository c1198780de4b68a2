#!/usr/bin/env bash
# Runs ZUV's fuzz targets from a fuzz build (configured with -DZUV_FUZZ=ON and
# clang). Each target starts from its committed corpus; what it finds on the
# way goes to a working folder in the build, never into the repository.
# Usage: tools/fuzz/run-fuzzers.sh BUILD_DIR RUNS [TARGET...]
#   RUNS   inputs per target (CI: a few thousand; a long pass: 1000000)
#   TARGET host-state preset-file preset-folder round-trip freeze-curve parameter-text update-state
#          version-feed user-settings (all when none is named)
# A crash, leak or hang leaves its input as crash-*/leak-*/timeout-* in
# BUILD_DIR/fuzz-findings/TARGET and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"; runs="$2"; shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    targets=(host-state preset-file preset-folder round-trip freeze-curve parameter-text update-state version-feed user-settings)
fi

status=0
for target in "${targets[@]}"; do
    binary="$build/tests/fuzz/zuv-fuzz-$target"
    corpus="$here/tests/fuzz/corpus/$target"
    work="$build/fuzz-work/$target"
    findings="$build/fuzz-findings/$target"
    mkdir -p "$work" "$findings"
    echo "== fuzz $target: $runs runs"
    start=$(date +%s)
    # New inputs go to the working folder (first), the committed corpus is only read.
    if ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$binary" -runs="$runs" -seed=1 -max_len=8192 -timeout=20 -rss_limit_mb=4096 \
            -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$corpus" 2>"$findings/log.txt"; then
        grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$findings/log.txt" | tr '\n' ' '
        echo "in $(( $(date +%s) - start )) s"
    else
        status=1
        tail -n 60 "$findings/log.txt"
        echo "== fuzz $target FAILED (input and log in $findings)"
    fi
done
exit $status
