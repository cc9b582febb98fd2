#!/usr/bin/env bash
# fuzz.sh [libFuzzer options...]: builds the answer fuzzer with clang into
# build-fuzz/ and runs it on its corpus (seeded from the sample fixtures and
# the regression answers); a finding stops it with the input saved there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-fuzz"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root/tests/fuzz" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
cd "$dir"
# The seeds are read only: new inputs go to a corpus folder of the build.
mkdir -p found
exec ./kvt-fuzz-answers -seed=1 -max_len=32768 -artifact_prefix="$dir/" "$@" found corpus
