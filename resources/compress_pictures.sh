#!/usr/bin/env bash
# Makes the pictures the programs carry from the 24-bit BMP files that draw_pictures.py and draw_glyphs.py
# draw (run those first when a picture changes, then this, and commit what it writes):
# - the globe, earth*.bmp, as JPEG of quality 90 (earth*.jpg): a tenth of the size; the program decodes it
#   with the system's imaging component, and tests/winui/picture_test.cpp holds it to its source;
# - every other picture, 3 to 8 colours each, rewritten in place as a 4-bit BMP with its palette: the same
#   pixels in a sixth of the bytes, which LoadImage reads as it is.
# Needs ImageMagick (scripts/install-deps).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for bmp in "$here"/app/earth*.bmp; do
    convert "$bmp" -strip -quality 90 "${bmp%.bmp}.jpg"
done
for bmp in "$here"/app/*.bmp "$here"/partir/*.bmp; do
    case "$(basename "$bmp")" in earth*) continue ;; esac
    convert "$bmp" -type Palette +dither BMP3:"$bmp.4bit"
    # The same pixels or nothing changes.
    if [ "$(compare -metric AE "$bmp" "$bmp.4bit" null: 2>&1)" != 0 ]; then
        rm -f "$bmp.4bit"
        echo "$bmp: its 4-bit form differs" >&2
        exit 1
    fi
    mv "$bmp.4bit" "$bmp"
done
