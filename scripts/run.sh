#!/usr/bin/env bash
# Installs what is missing, builds, and opens the client.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh" dev
exec "$root/build/dev/desktop_host/velmora" "$@"
