#!/usr/bin/env bash
# Fails when a layer includes one it must not know: dependencies run one way,
# core <- models <- data <- providers <- router <- features <- app, and widgets know only the core.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root/src"
status=0
check() { # folder, forbidden include prefixes...
    local folder="$1"; shift
    for prefix in "$@"; do
        if grep -rnE "#include \"${prefix}/" "$folder" --include='*.h' --include='*.cpp'; then
            echo "^ $folder must not include $prefix/" >&2
            status=1
        fi
    done
}
check core models data providers router features app widgets
check widgets models data providers router features app
check models data providers router features app widgets
check data providers router features app widgets
check providers router features app widgets
check router providers features app widgets
check features app
exit $status
