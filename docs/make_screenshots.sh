#!/usr/bin/env bash
# Draws docs/*.png: the three pages of the main window and the progress dialog, under wine64 and Xvfb.
# Needs the tests built (scripts/build --tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/wine.sh"
trap wine_cleanup EXIT
wine_lock
export FRAGMO_VIRTUAL_DISPLAY=1
wine_display
wine_prefix
wine_server
shots=$(mktemp -d)
export FRAGMO_SHOTS=$("$WINE64" winepath -w "$shots" 2>/dev/null | tr -d '\r')
timeout 120 "$WINE64" "${FRAGMO_DRIVER:-$root/build/win64/tests/e2e/screenshot_driver.exe}" "$FRAGMO_SHOTS"
for name in main_programa main_ayuda main_historia partir; do
    convert "$shots/$name.bmp" "$root/docs/$name.png"
done
rm -rf "$shots"
