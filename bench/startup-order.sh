#!/usr/bin/env bash
# Records which functions of the app's executable run up to the first frame,
# on a first launch and on a later one, and writes their sorted union (mangled
# names, one a line). The build links these functions first in the code, so
# launching touches a few pages of it instead of nearly all.
#
# Usage: bench/startup-order.sh BUILD_DIR [LIST=bench/startup-order.list]
# Needs valgrind (callgrind). Rebuild afterwards to link by the new list.
set -euo pipefail

usage() { echo "usage: $0 BUILD_DIR [LIST]" >&2; exit 2; }
[ $# -ge 1 ] && [ $# -le 2 ] || usage
root=$(cd "$(dirname "$0")/.." && pwd)
app=$1/kvt-member
list=${2:-$root/bench/startup-order.list}
[ -x "$app" ] || { echo "error: $app not found; build the target kvt-member first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "error: valgrind not found" >&2; exit 1; }
# Callgrind names an object by the path the kernel mapped it from.
app=$(readlink -f "$app")

export LC_ALL=C
export QT_QPA_PLATFORM=offscreen
export KVT_QUIT_AFTER_FIRST_FRAME=1

work=$(mktemp -d "${TMPDIR:-/tmp}/kvt-order.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"

# profile NAME: one launch under callgrind on the shared data directory.
profile() {
    if ! KVT_DATA_DIR=$work/data timeout 600 valgrind --tool=callgrind --demangle=no --dump-instr=no \
            --compress-strings=no --callgrind-out-file="$work/$1.out" "$app" >"$work/$1.log" 2>&1; then
        echo "error: the $1 launch failed; its output:" >&2
        tail -n 20 "$work/$1.log" >&2
        exit 1
    fi
}

# A fresh data directory is a first launch; the one it leaves behind makes a
# later launch, which paints the tab shell instead of the guide pages.
profile cold
profile warm

# Functions whose object is the executable; "'2" marks a recursion level and
# names that are not symbols (addresses, "(below main)") are dropped.
awk -v exe="$app" '
    /^ob=/ { ob = substr($0, 4) }
    /^fn=/ && ob == exe { name = substr($0, 4); sub(/\047[0-9]+$/, "", name); print name }
' "$work/cold.out" "$work/warm.out" | { grep -E '^[A-Za-z_.$][A-Za-z0-9_.$]*$' || true; } | sort -u >"$work/list"

if [ ! -s "$work/list" ]; then
    echo "error: the profile names no function of $app" >&2
    exit 1
fi

if [ -f "$list" ]; then
    added=$(comm -13 "$list" "$work/list" | wc -l)
    removed=$(comm -23 "$list" "$work/list" | wc -l)
    echo "$(wc -l <"$work/list") functions ($added added, $removed removed against $list)"
else
    echo "$(wc -l <"$work/list") functions"
fi
cp "$work/list" "$list"
