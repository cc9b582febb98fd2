#!/usr/bin/env bash
# Builds the app and starts it: against the service an exported
# KVT_SERVICE_BASE names (nothing else is started), otherwise against a
# sample service of its own, on port 8888 or, when another program holds
# that port, on a free one. Only what runs is built: the app, its web
# module and the sample service (scripts/test.sh builds everything).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
KVT_BUILD_TARGETS="kvt-member kvtweb kvt-sample-service" "$root/scripts/build.sh" "$root/build"

say() { echo "run.sh: $*" >&2; }
listening() { (exec 3<>"/dev/tcp/$1/$2") 2>/dev/null; }

# True when the base address $1 names this machine and nothing listens on
# its port (the scheme's default when it names none); sets port.
nobody_local() {
  local re='^([A-Za-z]+)://([^/?#@]*@)?(\[[^]/?#]*\]|[^]:/?#[]*)(:([0-9]*))?([/?#]|$)'
  [[ $1 =~ $re ]] || return 1
  local scheme=${BASH_REMATCH[1],,} host=${BASH_REMATCH[3],,}
  port=${BASH_REMATCH[5]}
  case $scheme in
    http) port=${port:-80} ;;
    https) port=${port:-443} ;;
    *) return 1 ;;
  esac
  [ "${#port}" -le 5 ] && [ "$((10#$port))" -le 65535 ] || return 1
  port=$((10#$port))
  local targets
  case $host in
    localhost | localhost.) targets="127.0.0.1 ::1" ;;
    0.0.0.0) targets=127.0.0.1 ;;
    '[::1]' | '[::]' | '[0:0:0:0:0:0:0:1]' | '[::ffff:127.0.0.1]') targets=::1 ;;
    *)
      [[ $host =~ ^127(\.[0-9]{1,3}){3}$ ]] || return 1
      targets=$host
      ;;
  esac
  local target
  for target in $targets; do
    listening "$target" "$port" && return 1
  done
  return 0
}

if [ -n "${KVT_SERVICE_BASE:-}" ]; then
  say "using the exported KVT_SERVICE_BASE=$KVT_SERVICE_BASE; no sample service started"
  # A local base that nobody answers only ever gives network failures.
  if nobody_local "$KVT_SERVICE_BASE"; then
    say "warning: nothing listens on port $port of this machine; start the service there first"
  fi
  exec "$root/build/kvt-member" "$@"
fi

work=$(mktemp -d) # the owner's alone, as is what the script writes there
service=
app=
cleanup() {
  local started=()
  if [ -n "$app" ]; then started+=("$app"); fi
  if [ -n "$service" ]; then started+=("$service"); fi
  if [ ${#started[@]} -gt 0 ]; then
    kill "${started[@]}" 2>/dev/null || true
    wait "${started[@]}" 2>/dev/null || true # gone before the script is
  fi
  rm -rf "$work"
}
trap cleanup EXIT
# A signal to the script stops what it started, the app included: the app
# runs in the background so that the script is free to take the signal.
stop() {
  trap - INT TERM HUP
  say "stopping"
  exit "$1"
}
trap 'stop 130' INT
trap 'stop 143' TERM
trap 'stop 129' HUP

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
if listening 127.0.0.1 "$port" || ! start_service "$port"; then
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
"$root/build/kvt-member" "$@" &
app=$!
status=0
wait "$app" || status=$?
app=
exit "$status"
