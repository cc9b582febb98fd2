#!/usr/bin/env bash
# Builds the app and starts it: against the service an exported
# KVT_SERVICE_BASE names (nothing else is started), otherwise against a
# sample service of its own, on port 8888 or, when another program holds
# that port, on a free one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"

say() { echo "run.sh: $*" >&2; }
listening() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

if [ -n "${KVT_SERVICE_BASE:-}" ]; then
  say "using the exported KVT_SERVICE_BASE=$KVT_SERVICE_BASE; no sample service started"
  # A local base that nobody answers only ever gives network failures.
  if [[ $KVT_SERVICE_BASE =~ ^https?://(127\.0\.0\.1|localhost):([0-9]+)(/|$) ]] && ! listening "${BASH_REMATCH[2]}"; then
    say "warning: nothing listens on port ${BASH_REMATCH[2]}; start the service there first"
  fi
  exec "$root/build/kvt-member" "$@"
fi

work=$(mktemp -d) # the owner's alone, as is what the script writes there
service=
cleanup() {
  if [ -n "$service" ]; then kill "$service" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the sample service on port $1 (0: any free one) and sets base to the
# address it reports; false when it could not listen.
start_service() {
  (umask 077 && : >"$work/service.out")
  "$root/build/kvt-sample-service" --port "$1" >"$work/service.out" &
  service=$!
  base=
  for _ in $(seq 100); do
    base=$(sed -n 's/^sample service at \([^ ]*\) .*/\1/p' "$work/service.out")
    [ -n "$base" ] && return 0
    kill -0 "$service" 2>/dev/null || break
    sleep 0.1
  done
  kill "$service" 2>/dev/null || true
  wait "$service" 2>/dev/null || true
  service=
  return 1
}

port=8888
if listening "$port" || ! start_service "$port"; then
  say "port $port is taken by another program; the sample service takes a free port instead"
  start_service 0 || { say "the sample service did not start"; exit 1; }
fi
say "sample service at $base"
export KVT_SERVICE_BASE=$base
origin=${base%/kvtService/*}
if [ "$origin" != "http://127.0.0.1:8888" ] && [ -z "${KVT_CONFIG:-}" ]; then
  # The built-in settings name the sample's usual address for its pages too
  # (the activation agreement): they follow it to the port it took.
  (umask 077 && sed "s#http://127\.0\.0\.1:8888#$origin#g" "$root/resources/config/kvt.ini" >"$work/kvt.ini")
  export KVT_CONFIG=$work/kvt.ini
fi
"$root/build/kvt-member" "$@"
