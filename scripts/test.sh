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
# LeakSanitizer's own stop-the-world tracer now and then crashes at exit after
# every test function has passed ("LeakSanitizer has encountered a fatal
# error"), a fault of the runtime, not a leak. When that is all that failed,
# those tests run once more; any other failure stands.
asan_log=$(mktemp)
trap 'rm -f "$asan_log"' EXIT
if ! (cd "$root/build-asan" && ctest --output-on-failure -j "$jobs") 2>&1 | tee "$asan_log"; then
  failed=$(grep -c . "$root/build-asan/Testing/Temporary/LastTestsFailed.log" || true)
  crashed=$(grep -c "LeakSanitizer has encountered a fatal error" "$asan_log" || true)
  [ "$failed" -gt 0 ] && [ "$failed" -eq "$crashed" ] || exit 1
  echo "test.sh: $failed test(s) lost to the leak checker's tracer crash; running them once more"
  (cd "$root/build-asan" && ctest --output-on-failure --rerun-failed)
fi

"$root/scripts/fuzz.sh" -runs=10000
