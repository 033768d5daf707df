#!/usr/bin/env bash
# Load benchmark of the local service: the deck and the message endpoints under a few hundred
# concurrent connections on loopback. Not part of the test run.
#   service/bench/bench.sh [path/to/velmora-service] [connections] [seconds]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
exe="${1:-$root/build/dev/service/velmora-service}"
connections="${2:-300}"
seconds="${3:-15}"
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }

data="$(mktemp -d)"
log="$data/service.log"
# wrk's connections all come from 127.0.0.1: the address is given room for them.
"$exe" --port 0 --data "$data" --seed --threads "${BENCH_THREADS:-$((connections + 20))}" \
    --connections-per-address "$((connections + 20))" >"$log" 2>&1 &
pid=$!
trap 'kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT

port=""
for _ in $(seq 1 600); do
    port="$(sed -n 's#^listening on http://127\.0\.0\.1:\([0-9]*\)$#\1#p' "$log" | head -n1)"
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || { cat "$log" >&2; exit 1; }
base="http://127.0.0.1:$port/api/v1"

json() { python3 -c "import json,sys; print($1)"; }
token="$(curl -s -X POST "$base/auth/login" -H 'Content-Type: application/json' \
    -d '{"email":"demo@velmora.local","password":"velmora-demo"}' | json 'json.load(sys.stdin)["token"]')"
matchup="$(curl -s "$base/matchups" -H "Authorization: Bearer $token" \
    | json 'json.load(sys.stdin)["data"][0]["id"]')"
auth="Authorization: Bearer $token"

run() {
    echo "== $1"
    shift
    wrk -t"${BENCH_WRK_THREADS:-2}" -c"$connections" -d"${seconds}s" --latency -H "$auth" -H 'Accept: application/json' "$@" \
        | grep -E 'Requests/sec|Latency|99%|50%|Non-2xx|Socket errors'
}
run "GET /discover" "$base/discover"
run "GET /matchups/$matchup/messages" "$base/matchups/$matchup/messages?page=1"
run "POST /matchups/$matchup/messages" -s "$here/post_message.lua" "$base/matchups/$matchup/messages"
