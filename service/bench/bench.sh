#!/usr/bin/env bash
# Load benchmark of the local service on loopback: the deck and a page of messages, each measured
# against the bare HTTP library answering the very same bytes (velmora-bare-responder, built by
# the bench preset next to the service), in alternating rounds of one run; then sending messages.
# Prints the median requests per second of each side and their ratio. Not part of the test run.
#   service/bench/bench.sh [path/to/velmora-service] [connections] [seconds] [rounds]
# BENCH_THREADS sets the worker threads of both servers (default: connections + 20),
# BENCH_WRK_THREADS wrk's own threads (default 2).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
exe="${1:-$root/build/bench/service/velmora-service}"
connections="${2:-50}"
seconds="${3:-10}"
rounds="${4:-3}"
bare="$(dirname "$exe")/velmora-bare-responder"
threads="${BENCH_THREADS:-$((connections + 20))}"
command -v wrk >/dev/null || { echo "wrk is missing (apt-get install wrk)" >&2; exit 1; }
[ -x "$exe" ] || { echo "no service at $exe (cmake --build --preset bench)" >&2; exit 1; }
[ -x "$bare" ] || { echo "no $bare (cmake --build --preset bench)" >&2; exit 1; }

data="$(mktemp -d)"
pids=()
trap 'for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; rm -rf "$data"' EXIT

# Starts a server whose output goes to $1 and prints its port once it listens.
port_of() {
    local log="$1" port=""
    for _ in $(seq 1 600); do
        port="$(sed -n 's#^listening on http://127\.0\.0\.1:\([0-9]*\)$#\1#p' "$log" | head -n1)"
        [ -n "$port" ] && { echo "$port"; return 0; }
        sleep 0.1
    done
    cat "$log" >&2
    return 1
}

# wrk's connections all come from 127.0.0.1: the address is given room for them.
"$exe" --port 0 --data "$data/service" --seed --threads "$threads" \
    --connections-per-address "$((connections + 20))" >"$data/service.log" 2>&1 &
pids+=($!)
port="$(port_of "$data/service.log")"
base="http://127.0.0.1:$port/api/v1"

json() { python3 -c "import json,sys; print($1)"; }
token="$(curl -s -X POST "$base/auth/login" -H 'Content-Type: application/json' \
    -d '{"email":"demo@velmora.local","password":"velmora-demo"}' | json 'json.load(sys.stdin)["token"]')"
auth="Authorization: Bearer $token"
# The conversation with the most messages, so that its first page is a full one.
matchup=""
most=-1
for id in $(curl -s "$base/matchups" -H "$auth" | json '" ".join(str(m["id"]) for m in json.load(sys.stdin)["data"])'); do
    total="$(curl -s "$base/matchups/$id/messages?page=1" -H "$auth" | json 'json.load(sys.stdin)["meta"]["total"]')"
    if [ "$total" -gt "$most" ]; then
        most="$total"
        matchup="$id"
    fi
done
deck_path="/api/v1/discover"
page_path="/api/v1/matchups/$matchup/messages"

# The bare responder answers with exactly what the service answers.
curl -sf "$base/discover" -H "$auth" -o "$data/deck.json"
curl -sf "$base/matchups/$matchup/messages?page=1" -H "$auth" -o "$data/page.json"
"$bare" "$threads" "$deck_path=$data/deck.json" "$page_path=$data/page.json" >"$data/bare.log" 2>&1 &
pids+=($!)
bare_port="$(port_of "$data/bare.log")"

# Requests per second of one wrk run against $1 (a full URL); its summary goes to $data/last.
rate() {
    wrk -t"${BENCH_WRK_THREADS:-2}" -c"$connections" -d"${seconds}s" --latency -H "$auth" \
        -H 'Accept: application/json' "$@" >"$data/last"
    if grep -qE 'Non-2xx|Socket errors' "$data/last"; then
        echo "wrk reported failures:" >&2
        cat "$data/last" >&2
        exit 1
    fi
    sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p' "$data/last"
}
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "$connections connections, $rounds rounds of ${seconds} s, $threads worker threads"
compare() {
    local name="$1" path="$2" query="$3" service=() reference=()
    for _ in $(seq 1 "$rounds"); do
        reference+=("$(rate "http://127.0.0.1:$bare_port$path$query")")
        service+=("$(rate "http://127.0.0.1:$port$path$query")")
    done
    local s r
    s="$(median "${service[@]}")"
    r="$(median "${reference[@]}")"
    echo "== $name ($(stat -c %s "$data/$4") bytes)"
    echo "   service: ${service[*]} req/s, median $s"
    grep -E '^ +(50|99)%' "$data/last" | sed 's/^ */   latency /'
    echo "   bare:    ${reference[*]} req/s, median $r"
    awk -v s="$s" -v r="$r" 'BEGIN { printf "   ratio:   %.1f %%\n", 100 * s / r }'
}
compare "GET /discover" "$deck_path" "" deck.json
compare "GET /matchups/$matchup/messages?page=1" "$page_path" "?page=1" page.json

# Sending writes, so it comes last; there is nothing bare to compare it with.
echo "== POST /matchups/$matchup/messages"
rate -s "$here/post_message.lua" "$base/matchups/$matchup/messages" | sed 's/^/   service: /; s/$/ req\/s/'
grep -E '^ +(50|99)%' "$data/last" | sed 's/^ */   latency /'
