#!/usr/bin/env python3
"""Draws the progress dialog's three 16 x 16 button pictures as 24-bit BMP files, magenta transparent.

pause.bmp: two orange upright bars. resume.bmp: a green triangle pointing right, outlined in black.
stop.bmp: a red square with clipped corners. Run from any folder; the files land beside this script.

Each is drawn for the display scales 100, 125, 150 and 200 %: name.bmp at 100 %, name_125.bmp and so on at the
others, which the dialog picks by its DPI. They are drawn on the 16 x 16 grid; each pixel of a larger picture
takes the grid cell its centre falls in, so the edges stay sharp.
"""
import os
import struct

SIZE = 16
MAGENTA = (255, 0, 255)
BLACK = (0, 0, 0)


def blank():
    return [[MAGENTA] * SIZE for _ in range(SIZE)]


def pause():
    img = blank()
    orange, dark = (255, 150, 20), (170, 80, 0)
    for left in (3, 9):
        for y in range(2, 14):
            for x in range(left, left + 4):
                edge = y in (2, 13) or x in (left, left + 3)
                img[y][x] = dark if edge else orange
    return img


def resume():
    img = blank()
    green = (40, 200, 40)
    # Apex at the right middle; the left side runs from row 1 to row 14.
    left, right, top, bottom = 4, 12, 1, 14
    middle = (top + bottom) / 2
    half = (bottom - top) / 2
    for y in range(top, bottom + 1):
        # How far right the triangle reaches on this row.
        reach = left + (right - left) * (1 - abs(y - middle) / half)
        for x in range(left, int(reach + 0.5) + 1):
            img[y][x] = green
    # Outline: every green pixel with a non-green neighbour (or on the bounding edge) turns black.
    outline = []
    for y in range(SIZE):
        for x in range(SIZE):
            if img[y][x] != green:
                continue
            neighbours = [(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
            if any(not (0 <= nx < SIZE and 0 <= ny < SIZE) or img[ny][nx] != green for nx, ny in neighbours):
                outline.append((x, y))
    for x, y in outline:
        img[y][x] = BLACK
    return img


def stop():
    img = blank()
    red, dark = (220, 30, 30), (130, 0, 0)
    lo, hi, clip = 2, 13, 2
    for y in range(lo, hi + 1):
        for x in range(lo, hi + 1):
            # Corners cut at 45 degrees: an octagon.
            dx = min(x - lo, hi - x)
            dy = min(y - lo, hi - y)
            if dx + dy < clip:
                continue
            edge = dx == 0 or dy == 0 or dx + dy == clip
            img[y][x] = dark if edge else red
    return img


SCALES = (100, 125, 150, 200)


def on_grid(img, percent):
    size = (SIZE * percent + 50) // 100
    return [[img[(2 * y + 1) * SIZE // (2 * size)][(2 * x + 1) * SIZE // (2 * size)] for x in range(size)]
            for y in range(size)]


def write_bmp(path, img):
    size = len(img)
    row_bytes = (size * 3 + 3) & ~3
    pixels = bytearray()
    for row in reversed(img):  # bottom-up
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        pixels += line + b"\0" * (row_bytes - len(line))
    header_size = 14 + 40
    file_header = struct.pack("<2sIHHI", b"BM", header_size + len(pixels), 0, 0, header_size)
    info_header = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, row_bytes * size, 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(file_header + info_header + pixels)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("pause", pause), ("resume", resume), ("stop", stop)):
        for percent in SCALES:
            suffix = "" if percent == 100 else f"_{percent}"
            write_bmp(os.path.join(here, name + suffix + ".bmp"), on_grid(draw(), percent))


if __name__ == "__main__":
    main()
