#!/usr/bin/env bash
# Draws docs/restorer.png and docs/restorer_150.png: the restorer's window as a user first sees it at 100 % and at
# 150 % display scale, patched for a file of three parts, under wine64 and Xvfb. Needs the restorer built
# (scripts/build).
# It runs in a prefix of its own that holds wine's Windows fonts (fonts-wine), so the captions and the title
# bar's buttons are drawn with faces of Windows' metrics, not with stand-ins.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
export WINEPREFIX="$work/prefix"
source "$root/scripts/lib/wine.sh"
cleanup() {
    wine_cleanup
    rm -rf "$work"
}
trap cleanup EXIT
wine_lock
export FRAGMO_VIRTUAL_DISPLAY=1
wine_display
wine_prefix
mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine_server

name="vacaciones.avi"
exe="$work/Restaurador de $name.exe"
cp "$root/dist/win64/restorer.exe" "$exe"
# The three fields as the splitter's writer fills them.
python3 - "$exe" "$name" <<'PY'
import struct, sys
path, name = sys.argv[1], sys.argv[2].encode("cp1252")
image = bytearray(open(path, "rb").read())
title = b"Restaurador de " + name
image[6221:6221 + len(title) + 1] = title + b"\0"
image[7084:7084 + len(name) + 1] = name + b"\0"
image[7597:7601] = struct.pack("<i", 3)
open(path, "wb").write(image)
PY
# One picture of the window as it opens at a display scale: the DPI is the user's LogPixels, which wine reads when
# a program starts. The window opens at 150, 150 scaled; the picture is cut from one pixel above and left of it
# and trimmed of the desktop's colour around it, so it holds the whole window at any scale.
shoot() {
    local dpi=$1 out=$2
    "$WINE64" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
    (cd "$work" && exec "$WINE64" "$exe" </dev/null >/dev/null 2>&1) &
    local pid=$! at=$(((150 * dpi + 48) / 96 - 1))
    for _ in $(seq 1 50); do
        sleep 0.2
        import -window root -crop "900x600+$at+$at" +repage "$work/shot.png" 2>/dev/null || continue
        # Drawn once the banner is there: its picture holds far more colours than the bare window.
        [ "$(identify -format %k "$work/shot.png")" -gt 50 ] && break
    done
    sleep 1
    import -window root -crop "900x600+$at+$at" +repage "$work/shot.png"
    convert "$work/shot.png" -trim +repage "$out"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    sleep 1
}

shoot 96 "$root/docs/restorer.png"
shoot 144 "$root/docs/restorer_150.png"
