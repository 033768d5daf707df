#!/usr/bin/env bash
# Creates the Wine prefix of the Windows tests and waits until Wine has finished setting it up,
# so that the first test run on a new machine meets the same prefix as the tenth. A prefix that
# finished once is kept (system.reg is written last).
set -euo pipefail
prefix="$1"
export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No .NET or browser engine: their installers would ask questions on the first run.
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64
if [ -f "$prefix/.velmora-ready" ]; then
    exit 0
fi
rm -rf "$prefix"
mkdir -p "$(dirname "$prefix")"
# wineboot returns while Wine's own processes still finish the set-up; wineserver -w waits for
# every one of them to end, on the same virtual display.
xvfb-run -a sh -c 'wineboot --init && wineserver -w'
test -f "$prefix/system.reg"
touch "$prefix/.velmora-ready"
