#!/usr/bin/env bash
# ZUV in Ardour 7, headless: runs zuv_session.lua N times and reports crashes,
# exit codes and whether the exports are right. See README.md.
#
#   tools/ardour-smoke/run.sh [-n RUNS] [-f VST3|LV2] [-w WORK_DIR] [-g] [-k]
#
#   -n RUNS   how many times to run the session script (default 10)
#   -f FMT    plug-in format to test, VST3 (default) or LV2; "none" runs the
#             same session work without ZUV (a control run for the host)
#   -w DIR    work folder (default: a new /tmp/zuv-ardour-smoke.XXXXXX)
#   -g        run each stage under gdb; a crash leaves gdb-<stage>.txt with
#             every thread's stack in the run's folder
#   -k        keep going quietly: no per-run lines, only the summary
#
# Environment:
#   ZUV_VST3    the VST3 bundle (default build/ZUV_artefacts/Release/VST3/ZUV.vst3)
#   ZUV_LV2     the LV2 bundle  (default build/ZUV_artefacts/Release/LV2/ZUV.lv2)
#   ZUV_PRELOAD LD_PRELOAD for the Ardour processes, for a sanitizer build of
#               the plug-in (e.g. /usr/lib/x86_64-linux-gnu/libtsan.so.2)
#   ZUV_SMOKE_ENV  extra "NAME=value ..." for the Ardour processes
#               (e.g. "TSAN_OPTIONS=log_path=/tmp/tsan")
#   ZUV_SMOKE_TIMEOUT  seconds before a stage counts as hung (default 300)
#
# Needs: ardour (ardour7-lua, ardour-vst3-scanner), sox, python3.
set -u

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
runs=10
format=VST3
work=""
use_gdb=0
quiet=0
while getopts "n:f:w:gk" opt; do
    case "$opt" in
        n) runs="$OPTARG" ;;
        f) format="$OPTARG" ;;
        w) work="$OPTARG" ;;
        g) use_gdb=1 ;;
        k) quiet=1 ;;
        *) sed -n '2,25p' "$0"; exit 2 ;;
    esac
done

vst3="${ZUV_VST3:-$repo/build/ZUV_artefacts/Release/VST3/ZUV.vst3}"
lv2="${ZUV_LV2:-$repo/build/ZUV_artefacts/Release/LV2/ZUV.lv2}"
for tool in ardour7-lua sox python3; do
    command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install ardour sox python3)"; exit 2; }
done
[ "$format" = VST3 ] && [ ! -d "$vst3" ] && { echo "no VST3 bundle at $vst3"; exit 2; }
[ "$format" = LV2 ] && [ ! -d "$lv2" ] && { echo "no LV2 bundle at $lv2"; exit 2; }
[ "$use_gdb" = 1 ] && ! command -v gdb >/dev/null && { echo "missing gdb"; exit 2; }

[ -n "$work" ] || work="$(mktemp -d /tmp/zuv-ardour-smoke.XXXXXX)"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

# A private home for Ardour: its config, caches and plug-in folders stay in
# the work folder and the user's own Ardour setup is never touched.
# The bundles are copied, so that a rebuild during the batch changes nothing.
home="$work/home"
mkdir -p "$home/.vst3" "$home/.lv2" "$home/.config/ardour7/export" "$home/.cache"
rm -rf "$home/.vst3/ZUV.vst3" "$home/.lv2/ZUV.lv2"
[ -d "$vst3" ] && cp -a -L "$vst3" "$home/.vst3/ZUV.vst3"
[ -d "$lv2" ] && cp -a -L "$lv2" "$home/.lv2/ZUV.lv2"
# 32-bit float WAV without dither, so that two exports can be compared sample by sample.
cat > "$home/.config/ardour7/export/zuv-smoke.preset" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="5f0e2a61-3c1d-4c57-9a55-2d7a1b0e7a01" name="ZUV smoke float">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="label" enabled="0"/>
    <Field name="session" enabled="0"/>
    <Field name="snapshot" enabled="0"/>
    <Field name="timespan" enabled="1"/>
    <Field name="revision" enabled="0"/>
    <Field name="time" enabled="0" value="T_None"/>
    <Field name="date" enabled="0" value="D_None"/>
  </ExportFilename>
</ExportPreset>
EOF

# What the ardour7-lua wrapper sets up, so that gdb can run the real binary.
ardour_env=(HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache"
            LD_LIBRARY_PATH=/usr/lib/ardour7 ARDOUR_DATA_PATH=/usr/share/ardour7
            ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH=/usr/lib/ardour7 VAMP_PATH=/usr/lib/ardour7/vamp)
[ -n "${ZUV_PRELOAD:-}" ] && ardour_env+=(LD_PRELOAD="$ZUV_PRELOAD")
# shellcheck disable=SC2206
[ -n "${ZUV_SMOKE_ENV:-}" ] && ardour_env+=(${ZUV_SMOKE_ENV})

# Ardour only finds VST3 plug-ins it has scanned before (the GUI asks to scan).
# (A sanitizer build can hang at exit once the cache is written: judge by the cache.)
if [ "$format" = VST3 ]; then
    rm -rf "$home/.cache/ardour7/vst"
    env "${ardour_env[@]}" timeout 120 /usr/lib/ardour7/ardour-vst3-scanner -f -v "$home/.vst3/ZUV.vst3" \
        > "$work/vst3-scan.log" 2>&1
    ls "$home/.cache/ardour7/vst/"*.v3i > /dev/null 2>&1 || { echo "VST3 scan failed, see $work/vst3-scan.log"; exit 2; }
fi

lua="$here/zuv_session.lua"
# A stage takes 5-20 s; one that runs for minutes is hung (seen in Ardour's
# butler during an export) and is stopped.
stage_timeout="${ZUV_SMOKE_TIMEOUT:-300}"

# stage NAME RUN_DIR ARGS...: runs one stage of the Lua script; prints its exit code.
stage() {
    local name="$1" dir="$2"
    shift 2
    local log="$dir/$name.log" rc start end
    start=$(date +%s.%N)
    if [ "$use_gdb" = 1 ]; then
        env "${ardour_env[@]}" timeout "$stage_timeout" gdb -q -batch -return-child-result \
            -ex "set pagination off" -ex "set print thread-events off" -ex "handle SIGPIPE nostop noprint" \
            -ex run -ex "thread apply all bt 40" \
            --args /usr/lib/ardour7/luasession "$lua" "$name" "$@" > "$log" 2>&1
        rc=$?
        # gdb's own exit code does not tell a crash apart: read the signal from its log.
        if grep -q "received signal" "$log"; then
            cp "$log" "$dir/gdb-$name.txt"
            case "$(grep -m1 -o "received signal SIG[A-Z]*" "$log")" in
                *SIGSEGV) rc=139 ;;
                *SIGABRT) rc=134 ;;
                *SIGBUS) rc=135 ;;
                *) rc=128 ;;
            esac
        fi
    else
        env "${ardour_env[@]}" timeout "$stage_timeout" /usr/lib/ardour7/luasession "$lua" "$name" "$@" > "$log" 2>&1
        rc=$?
    fi
    end=$(date +%s.%N)
    echo "$rc $(echo "$end - $start" | bc 2>/dev/null || python3 -c "print($end - $start)")"
}

describe_rc() {
    case "$1" in
        0) echo "ok" ;;
        124) echo "hung" ;;
        134) echo "SIGABRT" ;;
        139) echo "SIGSEGV" ;;
        135) echo "SIGBUS" ;;
        *) if [ "$1" -gt 128 ]; then echo "signal $(( $1 - 128 ))"; else echo "exit $1"; fi ;;
    esac
}

echo "work folder: $work"
python3 "$here/make_audio.py" "$work" || exit 2

base="$work/base"
rm -rf "$base"
mkdir -p "$base"
read -r rc secs < <(stage create "$base" "$base/smoke" smoke)
if [ "$rc" != 0 ] || [ ! -f "$base/smoke/smoke.ardour" ]; then
    echo "could not create the base session ($(describe_rc "$rc")), see $base/create.log"
    exit 2
fi
python3 "$here/place_audio.py" "$base/smoke/smoke.ardour" "Music A=$work/music.wav" "Music B=$work/music.wav" \
    "Key=$work/key.wav" || exit 2

declare -A tally
crashes=0
bad_audio=0
total_process=0
total_reopen=0
reopened=0
for i in $(seq 1 "$runs"); do
    dir="$work/run-$i"
    rm -rf "$dir"
    mkdir -p "$dir/out"
    cp -a "$base/smoke" "$dir/smoke"

    read -r rc_p secs_p < <(stage process "$dir" "$dir/smoke" smoke "$dir/out" "$format")
    total_process=$(python3 -c "print($total_process + $secs_p)")
    rc_r="-"
    secs_r=0
    # Reopen only what the process stage saved (it may die after saving).
    if grep -q "\] saved" "$dir/process.log"; then
        read -r rc_r secs_r < <(stage reopen "$dir" "$dir/smoke" smoke "$dir/out")
        total_reopen=$(python3 -c "print($total_reopen + $secs_r)")
        reopened=$((reopened + 1))
    fi

    verdict="exports missing"
    audio_rc=1
    if [ -f "$dir/out/export-1.wav" ]; then
        verdict="$(python3 "$here/compare.py" "$dir/out" "$work/music.wav" --quiet \
            $( [ "$format" = none ] && echo --no-plugin))"
        audio_rc=$?
    fi
    [ "$audio_rc" != 0 ] && bad_audio=$((bad_audio + 1))

    d_p="$(describe_rc "$rc_p")"
    d_r="$( [ "$rc_r" = - ] && echo "not run" || describe_rc "$rc_r")"
    tally["process $d_p"]=$(( ${tally["process $d_p"]:-0} + 1 ))
    tally["reopen $d_r"]=$(( ${tally["reopen $d_r"]:-0} + 1 ))
    if [ "$rc_p" != 0 ] || { [ "$rc_r" != 0 ] && [ "$rc_r" != - ]; }; then
        crashes=$((crashes + 1))
        glibc="$(grep -h -m1 -E "corrupt|double free|invalid pointer|free\(\)|malloc\(\)" "$dir/process.log" "$dir/reopen.log" 2>/dev/null | head -1)"
        [ -n "$glibc" ] && echo "$glibc" > "$dir/glibc.txt"
    fi
    if [ "$quiet" = 0 ]; then
        printf "run %3d: process %-8s %5.1fs  reopen %-8s %5.1fs  %s%s\n" "$i" "$d_p" "$secs_p" "$d_r" "$secs_r" \
            "$verdict" "$( [ -f "$dir/glibc.txt" ] && echo "  [$(cat "$dir/glibc.txt")]")"
    fi
done

echo "---"
echo "format $format, $runs runs, $crashes with a crash or error exit, $bad_audio with wrong or missing exports"
for k in "${!tally[@]}"; do echo "  $k: ${tally[$k]}"; done | sort
python3 -c "print('  mean time: process %.1f s, reopen %.1f s' % ($total_process / $runs, $total_reopen / max($reopened, 1)))"
echo "logs: $work/run-*/{process,reopen}.log"
[ "$crashes" = 0 ] && [ "$bad_audio" = 0 ]
