#!/usr/bin/env bash
# Installs what is missing, builds, starts the local service with demo data on a free port and
# opens the client pointed at it. Closing the client (tray menu) or Ctrl+C stops both.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
# The optimised build a user runs, in its own folder and without -Werror: a newer compiler's new
# warning must not keep anyone from starting the program (the developers' dev build keeps it).
"$root/scripts/build.sh" release velmora velmora-service

service="$root/build/release/service/velmora-service"
client="$root/build/release/desktop_host/velmora"
data="${VELMORA_SERVICE_DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/velmora-service}"
mkdir -p "$data"
log="$data/service.log"
: >"$log"

"$service" --port 0 --seed --data "$data" >>"$log" 2>&1 &
service_pid=$!

stop_service() {
    if kill -0 "$service_pid" 2>/dev/null; then
        kill -TERM "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
}
trap stop_service EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Wait for the service to say where it listens.
port=""
for _ in $(seq 1 600); do
    port="$(sed -n 's#^listening on http://127\.0\.0\.1:\([0-9]*\)$#\1#p' "$log" | head -n1)"
    [ -n "$port" ] && break
    if ! kill -0 "$service_pid" 2>/dev/null; then
        echo "The local service did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.1
done
if [ -z "$port" ]; then
    echo "The local service did not answer in time; see $log" >&2
    exit 1
fi

echo "Local service: http://127.0.0.1:$port (data in $data)"
sed -n 's/^demo account: \(.*\) \/ \(.*\)$/Demo account: e-mail \1, password \2/p' "$log"

export VELMORA_SITE_URL="http://127.0.0.1:$port"
"$client" "$@"
