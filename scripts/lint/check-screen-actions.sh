#!/usr/bin/env bash
# Fails when a screen's controller (src/features/) writes a coroutine of its own: a controller
# starts a facade's flow with QCoro::connect and continues in a plain function, so nothing of it
# resumes after it is gone (docs/architecture.md, "Running a screen action").
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
if grep -rnE '\bco_(await|return|yield)\b' "$root/src/features" --include='*.h' --include='*.cpp'; then
    echo "^ a controller awaits nothing itself: start the facade's flow with QCoro::connect" >&2
    exit 1
fi
echo "screen actions: no coroutine in a controller"
