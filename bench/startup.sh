#!/usr/bin/env bash
# Start-up benchmark: time to first painted frame and peak memory of the
# member app against a bare five-tab Qt Widgets window.
#
# Usage: bench/startup.sh BUILD_DIR [RUNS=20] [cold|warm]
#   warm (default): one data directory for all runs, primed by an untimed launch,
#         so every run paints the tab shell first.
#   cold: a fresh data directory per run, so every run is a first launch (guide pages).
# QT_QPA_PLATFORM is honoured when set (default offscreen).
# Needs only coreutils; peak memory also needs /usr/bin/time.
set -u

usage() { echo "usage: $0 BUILD_DIR [RUNS=20] [cold|warm]" >&2; exit 2; }

[ $# -ge 1 ] && [ $# -le 3 ] || usage
build_dir=$1
runs=${2:-20}
mode=${3:-warm}
case $runs in ''|*[!0-9]*) usage ;; esac
[ "$runs" -ge 1 ] || usage
case $mode in cold|warm) ;; *) usage ;; esac

bare=$build_dir/kvt-bench-bare
app=$build_dir/kvt-member
if [ ! -x "$bare" ]; then
    echo "error: $bare not found; build the target kvt-bench-bare first" >&2
    exit 1
fi
if [ ! -x "$app" ]; then
    echo "note: $app not found; comparing kvt-bench-bare with itself"
    app=$bare
fi

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
export KVT_QUIT_AFTER_FIRST_FRAME=1

# A program that never paints must not hang the benchmark.
run_timeout=60

timer=/usr/bin/time
if [ ! -x "$timer" ]; then
    timer=
    echo "note: /usr/bin/time not found; peak memory is not measured"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kvt-bench.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

warm_dir=$work/warm-data
mkdir -p "$warm_dir"

# run_once NAME PROGRAM DATA_DIR: appends wall ms (and peak KiB) to $work/NAME.*
run_once() {
    local name=$1 prog=$2 data=$3 start end rc
    local log=$work/$name.log mem=$work/$name.mem.last
    start=$(date +%s%N)
    if [ -n "$timer" ]; then
        KVT_DATA_DIR=$data "$timer" -f %M -o "$mem" timeout "$run_timeout" "$prog" >"$log" 2>&1
    else
        KVT_DATA_DIR=$data timeout "$run_timeout" "$prog" >"$log" 2>&1
    fi
    rc=$?
    end=$(date +%s%N)
    if [ "$rc" -ne 0 ]; then
        echo "error: $prog exited with status $rc (124 = no frame within ${run_timeout}s); its output:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    echo $(( (end - start) / 1000 )) >>"$work/$name.us"
    # /usr/bin/time may write a status line before the number; the last line is %M.
    [ -n "$timer" ] && tail -n 1 "$mem" >>"$work/$name.kib"
    return 0
}

# median FILE: median of the integers in FILE, one a line
median() {
    local -a v
    mapfile -t v < <(sort -n "$1")
    local n=${#v[@]}
    if (( n % 2 )); then
        echo "${v[n / 2]}"
    else
        echo $(( (v[n / 2 - 1] + v[n / 2]) / 2 ))
    fi
}

# ratio A B: A/B with two decimals
ratio() {
    local r=$(( ($1 * 100 + $2 / 2) / $2 ))
    printf '%d.%02d' $(( r / 100 )) $(( r % 100 ))
}

if [ "$mode" = warm ]; then
    # The untimed first launch writes what later launches find.
    run_once prime "$app" "$warm_dir"
fi

echo "platform $QT_QPA_PLATFORM, $runs runs each, $mode start"
for (( i = 1; i <= runs; i++ )); do
    if [ "$mode" = cold ]; then
        data=$work/data-$i
        mkdir -p "$data"
    else
        data=$warm_dir
    fi
    # Alternate which one goes first so neither always gets the warmer cache.
    if (( i % 2 )); then
        run_once bare "$bare" "$work/bare-data"
        run_once app "$app" "$data"
    else
        run_once app "$app" "$data"
        run_once bare "$bare" "$work/bare-data"
    fi
done

bare_us=$(median "$work/bare.us")
app_us=$(median "$work/app.us")
t_ratio=$(ratio "$app_us" "$bare_us")
printf '%-16s %10s %16s\n' "" "median ms" "median peak MiB"
fmt_ms() { printf '%d.%d' $(( $1 / 1000 )) $(( $1 % 1000 / 100 )); }
fmt_mib() { printf '%d.%d' $(( $1 / 1024 )) $(( $1 % 1024 * 10 / 1024 )); }

if [ -n "$timer" ]; then
    bare_kib=$(median "$work/bare.kib")
    app_kib=$(median "$work/app.kib")
    m_ratio=$(ratio "$app_kib" "$bare_kib")
    printf '%-16s %10s %16s\n' "kvt-bench-bare" "$(fmt_ms "$bare_us")" "$(fmt_mib "$bare_kib")"
    printf '%-16s %10s %16s\n' "$(basename "$app")" "$(fmt_ms "$app_us")" "$(fmt_mib "$app_kib")"
    printf '%-16s %10s %16s\n' "ratio" "$t_ratio" "$m_ratio"
else
    printf '%-16s %10s %16s\n' "kvt-bench-bare" "$(fmt_ms "$bare_us")" "-"
    printf '%-16s %10s %16s\n' "$(basename "$app")" "$(fmt_ms "$app_us")" "-"
    printf '%-16s %10s %16s\n' "ratio" "$t_ratio" "-"
fi

verdict=0
if (( app_us * 100 <= bare_us * 125 )); then
    echo "start-up time: within 1.25x of the bare window"
else
    echo "start-up time: NOT within 1.25x of the bare window"
    verdict=1
fi
if [ -n "$timer" ]; then
    if (( app_kib * 100 <= bare_kib * 125 )); then
        echo "peak memory: within 1.25x of the bare window"
    else
        echo "peak memory: NOT within 1.25x of the bare window"
        verdict=1
    fi
fi
exit "$verdict"
