#!/usr/bin/env bash
# Builds the app and starts it against the local sample service.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
if [ -x "$root/build/kvt-sample-service" ]; then
  port=8888
  if ! (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null; then
    "$root/build/kvt-sample-service" --port "$port" &
    trap 'kill $! 2>/dev/null || true' EXIT
    for _ in $(seq 50); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.1; done
  fi
fi
"$root/build/kvt-member" "$@"
