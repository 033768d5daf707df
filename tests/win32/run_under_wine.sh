#!/usr/bin/env bash
# Runs a Windows test program under Wine on a virtual X display, with a Wine prefix of its own
# in the build folder (created on the first run).
set -euo pipefail
exe="$1"
export WINEPREFIX="${VELMORA_WINEPREFIX:-$(dirname "$exe")/wine-prefix}"
export WINEDEBUG=-all
# No .NET or browser engine: their installers would ask questions on the first run.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    xvfb-run -a wineboot --init >/dev/null 2>&1 || true
fi
exec xvfb-run -a wine "$exe"
