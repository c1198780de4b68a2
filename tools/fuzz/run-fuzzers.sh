#!/usr/bin/env bash
# Runs ZUV's fuzz targets from a fuzz build (configured with -DZUV_FUZZ=ON and
# clang). Each target starts from its committed corpus; what it finds on the
# way goes to a working folder in the build, never into the repository.
# Usage: tools/fuzz/run-fuzzers.sh [--jobs N] BUILD_DIR RUNS [TARGET...]
#        tools/fuzz/run-fuzzers.sh --long [--jobs N] BUILD_DIR [TARGET...]
#   RUNS    inputs per target (CI: a few thousand)
#   --long  the long pass: 1000000 inputs per target, over every core
#   --jobs  targets fuzzed at once (default: one, or every core for --long)
#   TARGET  host-state preset-file preset-folder round-trip freeze-curve parameter-text update-state
#           version-feed user-settings (all when none is named)
# A crash, leak or hang leaves its input as crash-*/leak-*/timeout-* in
# BUILD_DIR/fuzz-findings/TARGET and makes the script fail. Each target's
# runs, executions per second, peak memory and time are listed at the end.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

long=0
jobs=""
while [ $# -gt 0 ]; do
    case "$1" in
        --long) long=1; shift ;;
        --jobs) jobs="$2"; shift 2 ;;
        --jobs=*) jobs="${1#--jobs=}"; shift ;;
        *) break ;;
    esac
done
if [ $# -lt $((2 - long)) ]; then
    sed -n '5,11p' "$0" >&2
    exit 2
fi
build="$(cd "$1" && pwd)"; shift
if [ "$long" = 1 ]; then
    runs=1000000
    jobs="${jobs:-$(nproc)}"
else
    runs="$1"; shift
    jobs="${jobs:-1}"
fi
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    # The slowest first, so that the last targets to start are short ones
    # and the workers finish together.
    targets=(round-trip preset-folder host-state preset-file freeze-curve user-settings update-state version-feed parameter-text)
fi

# The longest input each target is given. The settings reader takes the
# first 256 bytes of a file, and the preset folder's entries use at most
# 16 x 67 bytes: what lies beyond is never read.
max_len_of() {
    case "$1" in
        user-settings) echo 512 ;;
        preset-folder) echo 1072 ;;
        *) echo 8192 ;;
    esac
}

stat_of() { # log stat-name
    { sed -n "s/^stat::$2: *//p" "$1" 2>/dev/null || true; } | tail -n 1
}

fuzz() { # target; leaves "ok|FAILED milliseconds" in the target's findings folder
    local target="$1"
    local binary="$build/tests/fuzz/zuv-fuzz-$target"
    local corpus="$here/tests/fuzz/corpus/$target"
    local work="$build/fuzz-work/$target"
    local findings="$build/fuzz-findings/$target"
    mkdir -p "$work" "$findings"
    rm -f "$findings/result"
    local start result=ok
    start=$(date +%s%N)
    # New inputs go to the working folder (first), the committed corpus is only read.
    ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$binary" -runs="$runs" -seed=1 -max_len="$(max_len_of "$target")" -timeout=20 -rss_limit_mb=4096 \
        -artifact_prefix="$findings/" -print_final_stats=1 "$work" "$corpus" 2>"$findings/log.txt" &
    local fuzzer=$!
    trap 'kill "$fuzzer" 2>/dev/null' INT TERM
    wait "$fuzzer" || result=FAILED
    # A run cut short is no pass either.
    local executed
    executed="$(stat_of "$findings/log.txt" number_of_executed_units)"
    [ "${executed:-0}" -ge "$runs" ] || result=FAILED
    local ms=$((($(date +%s%N) - start) / 1000000))
    echo "$result $ms" >"$findings/result"
    echo "== fuzz $target: $result in $((ms / 1000)) s"
}

started=$(date +%s)
children=()
trap 'kill "${children[@]}" 2>/dev/null; exit 130' INT TERM
echo "== fuzz ${#targets[@]} targets, $runs runs each, $jobs at a time: ${targets[*]}"
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz "$target" &
    children+=($!)
    running=$((running + 1))
done
wait || true

status=0
printf '%-15s %10s %8s %9s %7s  %s\n' target runs exec/s "peak RSS" time result
for target in "${targets[@]}"; do
    findings="$build/fuzz-findings/$target"
    log="$findings/log.txt"
    result=FAILED ms=0
    [ -f "$findings/result" ] && read -r result ms <"$findings/result"
    executed="$(stat_of "$log" number_of_executed_units)"
    # Over the target's whole time, its start and the corpus it reads first included.
    rate=$(awk -v n="${executed:-0}" -v ms="$ms" 'BEGIN { printf "%.0f", (ms > 0 ? n * 1000 / ms : 0) }')
    printf '%-15s %10s %8s %6s MB %5s s  %s\n' "$target" "${executed:-0}" "$rate" "$(stat_of "$log" peak_rss_mb)" \
        "$((ms / 1000))" "$result"
    if [ "$result" != ok ]; then
        status=1
        tail -n 60 "$log"
        echo "== fuzz $target FAILED (input and log in $findings)"
    fi
done
echo "== all done in $(($(date +%s) - started)) s"
exit $status
