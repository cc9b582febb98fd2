#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures (once) and builds into DIR;
# everything, or only the targets KVT_BUILD_TARGETS names (blank-separated)
# and what they need.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
fi
targets=()
for target in ${KVT_BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$dir" --parallel "$(nproc)" "${targets[@]}"
