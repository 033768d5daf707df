#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks what the Linux desktop expects there:
# the program, a valid launcher entry matching the window's class, and the icon at every size.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$prefix/bin/velmora" ] || fail "bin/velmora missing"
entry="$prefix/share/applications/velmora.desktop"
[ -f "$entry" ] || fail "launcher entry missing"
desktop-file-validate "$entry" || fail "launcher entry invalid"
grep -qx 'Name=Вельмора' "$entry" || fail "Name"
grep -qx 'Exec=velmora' "$entry" || fail "Exec"
grep -qx 'Icon=velmora' "$entry" || fail "Icon"
grep -qx 'Categories=Network;Chat;' "$entry" || fail "Categories"
# The window's WM_CLASS class is the application name the program sets.
grep -qx 'StartupWMClass=Velmora' "$entry" || fail "StartupWMClass"

for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/velmora.png"
    [ -f "$icon" ] || fail "icon $size missing"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $size has another size"
done
svg="$prefix/share/icons/hicolor/scalable/apps/velmora.svg"
[ -f "$svg" ] || fail "scalable icon missing"
grep -q '<svg' "$svg" || fail "scalable icon is not SVG"
echo "PASS"
