#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: once as
# a plain build and once under AddressSanitizer and UndefinedBehaviorSanitizer;
# then a short fixed run of the answer fuzzer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

"$root/scripts/build.sh" "$root/build"
(cd "$root/build" && ctest --output-on-failure -j "$jobs")

"$root/scripts/build.sh" "$root/build-asan" -DKVT_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs")

"$root/scripts/fuzz.sh" -runs=10000
