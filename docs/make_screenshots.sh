#!/usr/bin/env bash
# Draws docs/*.png: the four pages of the main window and the progress dialog, and the "Programa" page again at
# 150 % (144 dpi), under wine64 and Xvfb.
# Needs the tests built (scripts/build --tests).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/wine.sh"
# The scale goes back to 100 % however this ends.
trap 'wine_default_dpi; wine_cleanup' EXIT
wine_lock
export FRAGMO_VIRTUAL_DISPLAY=1
wine_display
wine_prefix
wine_server
shots=$(mktemp -d)
export FRAGMO_SHOTS=$("$WINE64" winepath -w "$shots" 2>/dev/null | tr -d '\r')
driver=${FRAGMO_DRIVER:-$root/build/win64/tests/e2e/screenshot_driver.exe}
timeout 120 "$WINE64" "$driver" "$FRAGMO_SHOTS"
# wine takes the DPI from LogPixels when a program starts.
"$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
timeout 120 "$WINE64" "$driver" "$FRAGMO_SHOTS" main_programa_150
wine_default_dpi
for name in main_programa main_programa_150 main_unir main_ayuda main_historia partir; do
    convert "$shots/$name.bmp" "$root/docs/$name.png"
done
rm -rf "$shots"
