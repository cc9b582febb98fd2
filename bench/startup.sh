#!/usr/bin/env bash
# Start-up benchmark: time to first painted frame and peak memory of the
# member app against a bare five-tab Qt Widgets window.
# Time runs from just before the launch to the moment each program says its
# first frame is painted ("first frame at N us" on standard output, wall
# clock): what either does after the frame until it exits (the app's launch
# writes going to disk) is not counted.
#
# Usage: bench/startup.sh BUILD_DIR [RUNS=20] [cold|warm]
#   warm (default): one data directory for all runs, primed by an untimed launch,
#         so every run paints the tab shell first.
#   cold: a fresh data directory per run, so every run is a first launch (guide pages).
# QT_QPA_PLATFORM is honoured when set (default offscreen).
# The app talks to KVT_SERVICE_BASE when exported; otherwise to a sample
# service the script starts on a free port (kvt-sample-service in BUILD_DIR),
# never to whatever happens to listen on the default port.
# Each run of the app is paired with the bare window's run beside it; the
# time and memory ratios are the medians of the pairs' own ratios.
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
service=
cleanup() {
    if [ -n "$service" ]; then
        kill "$service" 2>/dev/null
        wait "$service" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# A service of the benchmark's own, unless one is named.
if [ -z "${KVT_SERVICE_BASE:-}" ]; then
    sample=$build_dir/kvt-sample-service
    if [ -x "$sample" ]; then
        "$sample" --port 0 >"$work/service.out" 2>&1 &
        service=$!
        base=
        for _ in $(seq 100); do
            base=$(sed -n 's/^sample service at \([^ ]*\) .*/\1/p' "$work/service.out")
            [ -n "$base" ] && break
            kill -0 "$service" 2>/dev/null || break
            sleep 0.1
        done
        if [ -z "$base" ]; then
            echo "error: the sample service did not start:" >&2
            cat "$work/service.out" >&2
            exit 1
        fi
        export KVT_SERVICE_BASE=$base
        # The built-in settings name the sample's usual address for its pages too.
        origin=${base%/kvtService/*}
        if [ -z "${KVT_CONFIG:-}" ] && [ -f "$(dirname "$0")/../resources/config/kvt.ini" ]; then
            sed "s#http://127\.0\.0\.1:8888#$origin#g" "$(dirname "$0")/../resources/config/kvt.ini" >"$work/kvt.ini"
            export KVT_CONFIG=$work/kvt.ini
        fi
    else
        # Port 1 is privileged and takes no connection: requests fail at once.
        export KVT_SERVICE_BASE=http://127.0.0.1:1/kvtService/mobile
        echo "note: $sample not found; the app's requests go to $KVT_SERVICE_BASE and fail"
    fi
fi

warm_dir=$work/warm-data
mkdir -p "$warm_dir"

# run_once NAME PROGRAM DATA_DIR: appends the microseconds to the first frame
# (and peak KiB) to $work/NAME.*
run_once() {
    local name=$1 prog=$2 data=$3 start frame rc
    local log=$work/$name.log mem=$work/$name.mem.last
    # Microseconds since the epoch, read without starting a process.
    start=${EPOCHREALTIME//[!0-9]/}
    if [ -n "$timer" ]; then
        KVT_DATA_DIR=$data "$timer" -f %M -o "$mem" timeout "$run_timeout" "$prog" >"$log" 2>&1
    else
        KVT_DATA_DIR=$data timeout "$run_timeout" "$prog" >"$log" 2>&1
    fi
    rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "error: $prog exited with status $rc (124 = no frame within ${run_timeout}s); its output:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    frame=$(sed -n 's/^first frame at \([0-9]*\) us$/\1/p' "$log" | head -n 1)
    if [ -z "$frame" ]; then
        echo "error: $prog did not say when its first frame was painted; its output:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
    echo $(( frame - start )) >>"$work/$name.us"
    # /usr/bin/time may write a status line before the number; the last line is %M.
    [ -n "$timer" ] && tail -n 1 "$mem" >>"$work/$name.kib"
    return 0
}

# ratios A B OUT: the ratio of each pair of lines of A and B, times 1000, into OUT
ratios() {
    paste -d ' ' "$1" "$2" | while read -r a b; do
        echo $(( (a * 1000 + b / 2) / b ))
    done >"$3"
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

# permille N: N/1000 with two decimals
permille() {
    local r=$(( ($1 + 5) / 10 ))
    printf '%d.%02d' $(( r / 100 )) $(( r % 100 ))
}

if [ "$mode" = warm ]; then
    # The untimed first launch writes what later launches find.
    run_once prime "$app" "$warm_dir"
fi

echo "platform $QT_QPA_PLATFORM, $runs runs each, $mode start, service $KVT_SERVICE_BASE"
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
ratios "$work/app.us" "$work/bare.us" "$work/time.ratios"
t_permille=$(median "$work/time.ratios")
t_ratio=$(permille "$t_permille")
printf '%-16s %10s %16s\n' "" "median ms" "median peak MiB"
fmt_ms() { printf '%d.%d' $(( $1 / 1000 )) $(( $1 % 1000 / 100 )); }
fmt_mib() { printf '%d.%d' $(( $1 / 1024 )) $(( $1 % 1024 * 10 / 1024 )); }

if [ -n "$timer" ]; then
    bare_kib=$(median "$work/bare.kib")
    app_kib=$(median "$work/app.kib")
    ratios "$work/app.kib" "$work/bare.kib" "$work/memory.ratios"
    m_permille=$(median "$work/memory.ratios")
    m_ratio=$(permille "$m_permille")
    printf '%-16s %10s %16s\n' "kvt-bench-bare" "$(fmt_ms "$bare_us")" "$(fmt_mib "$bare_kib")"
    printf '%-16s %10s %16s\n' "$(basename "$app")" "$(fmt_ms "$app_us")" "$(fmt_mib "$app_kib")"
    printf '%-16s %10s %16s\n' "paired ratio" "$t_ratio" "$m_ratio"
else
    printf '%-16s %10s %16s\n' "kvt-bench-bare" "$(fmt_ms "$bare_us")" "-"
    printf '%-16s %10s %16s\n' "$(basename "$app")" "$(fmt_ms "$app_us")" "-"
    printf '%-16s %10s %16s\n' "paired ratio" "$t_ratio" "-"
fi

# The spread behind the median: one slow launch shows here, not in it.
t_low=$(sort -n "$work/time.ratios" | head -n 1)
t_high=$(sort -n "$work/time.ratios" | tail -n 1)
t_over=0
while read -r r; do
    (( r > 1250 )) && t_over=$(( t_over + 1 ))
done <"$work/time.ratios"
echo "time ratios of the pairs: $(permille "$t_low")-$(permille "$t_high"), $t_over of $runs over 1.25"

verdict=0
if (( t_permille <= 1250 )); then
    echo "start-up time: within 1.25x of the bare window"
else
    echo "start-up time: NOT within 1.25x of the bare window"
    verdict=1
fi
if [ -n "$timer" ]; then
    if (( m_permille <= 1250 )); then
        echo "peak memory: within 1.25x of the bare window"
    else
        echo "peak memory: NOT within 1.25x of the bare window"
        verdict=1
    fi
fi
exit "$verdict"
