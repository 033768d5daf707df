#!/usr/bin/env bash
# Configures and builds one preset (default: dev); further arguments name the targets to build
# (default: all of them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
preset="${1:-dev}"
shift || true
cd "$root"
cmake --preset "$preset" >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build --preset "$preset" -j2 "${targets[@]}"
