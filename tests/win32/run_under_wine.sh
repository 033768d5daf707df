#!/usr/bin/env bash
# Runs a Windows test program under Wine on a virtual X display, in the Wine prefix that
# prepare_wine_prefix.sh made ready.
set -euo pipefail
exe="$1"
export WINEPREFIX="${VELMORA_WINEPREFIX:-$(dirname "$exe")/wine-prefix}"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ ! -f "$WINEPREFIX/.velmora-ready" ]; then
    echo "The Wine prefix $WINEPREFIX is not ready: run prepare_wine_prefix.sh first." >&2
    exit 1
fi
# The program's exit code is the test's; Wine's helpers are waited for before the display goes.
exec xvfb-run -a sh -c 'status=0; wine "$1" || status=$?; wineserver -w; exit $status' sh "$exe"
