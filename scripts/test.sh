#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" packages.txt packages-test.txt
"$root/scripts/build.sh" dev
cd "$root"
export QT_QPA_PLATFORM=offscreen
ctest --preset dev -j2 "$@"
