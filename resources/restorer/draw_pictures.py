#!/usr/bin/env python3
"""Draws the restorer's pictures: the icon MAINICON, whose one file holds the 32 and 16 pixel images at each
display scale (100, 125, 150 and 200 %), and the banner (228 x 68 at 100 %).

The program draws its banner itself, in code, at the window's DPI (src/restorer/banner.cpp); the banner drawn
here is the design that drawing must match pixel for pixel, which the scale test holds it against.

    draw_pictures.py                      writes restorer.ico beside itself
    draw_pictures.py --banners DIR P...   writes banner_P.bmp into DIR for each scale P, in percent
    draw_pictures.py --icons DIR          writes icon_N.bmp into DIR for each of the icon's sizes N, as each
                                          image shows over magenta

Run it from anywhere. Only the standard library is used.
"""
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SCALES = (100, 125, 150, 200)

# A 5 x 7 pixel alphabet with just the letters the banner needs.
GLYPHS = {
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    " ": ["00000"] * 7,
}


class Canvas:
    """Pixels of a picture drawn in the coordinates of its 100 % size; every edge lands on the nearest pixel of
    the scale asked for, so the shapes keep their proportions at every scale."""

    def __init__(self, width, height, colour, percent):
        self.percent = percent
        self.width, self.height = self.at(width), self.at(height)
        self.pixels = [[colour] * self.width for _ in range(self.height)]

    def at(self, v):
        return (v * self.percent * 2 + 100) // 200

    def box(self, x0, y0, x1, y1, colour):
        for y in range(max(0, self.at(y0)), min(self.height, self.at(y1))):
            for x in range(max(0, self.at(x0)), min(self.width, self.at(x1))):
                self.pixels[y][x] = colour

    def text(self, x, y, text, scale, colour):
        """Letters whose dots are whole squares of the same size, so they stay crisp at every scale."""
        dot = max(1, (scale * self.percent * 2 + 100) // 200)
        left, top = self.at(x), self.at(y)
        for ch in text:
            for row, bits in enumerate(GLYPHS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        for py in range(top + row * dot, min(self.height, top + (row + 1) * dot)):
                            for px in range(left + col * dot, min(self.width, left + (col + 1) * dot)):
                                self.pixels[py][px] = colour
            left += 6 * dot


def banner(percent):
    width, height = 228, 68
    palette = []
    # Entries 0..63: a blue ramp for the background; then the few flat colours of the drawing.
    for i in range(64):
        palette.append((10 + i, 40 + i * 2, 120 + i * 2))
    white, yellow, shadow, part_a, part_b = range(64, 69)
    palette += [(255, 255, 255), (255, 214, 64), (10, 20, 60), (240, 240, 240), (190, 200, 220)]
    palette += [(0, 0, 0)] * (256 - len(palette))

    canvas = Canvas(width, height, 0, percent)
    width, height = canvas.width, canvas.height
    for y in range(height):
        for x in range(width):
            canvas.pixels[y][x] = min(63, (x * 40) // width + (y * 24) // height)
    # Four numbered parts coming together into one file.
    for i in range(4):
        x = 10 + i * 12
        canvas.box(x + 2, 14 + 2, x + 11, 54 + 2, shadow)
        canvas.box(x, 14, x + 9, 54, part_a if i % 2 == 0 else part_b)
        canvas.box(x + 2, 18, x + 7, 19, shadow)
        canvas.box(x + 2, 22, x + 7, 23, shadow)
    canvas.box(62, 33, 72, 35, yellow)
    for d in range(5):
        canvas.box(72 + d, 29 + d, 73 + d, 39 - d, yellow)
    canvas.text(84 + 1, 12 + 1, "FRAGMO XL", 2, shadow)
    canvas.text(84, 12, "FRAGMO XL", 2, white)
    canvas.text(85, 38, "RESTAURADOR", 1, yellow)
    canvas.box(84, 50, 216, 51, yellow)

    row_size = (width + 3) & ~3
    rows = b""
    for y in range(height - 1, -1, -1):
        rows += bytes(canvas.pixels[y]) + b"\0" * (row_size - width)
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
    offset = 14 + len(info) + len(colour_table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    return header + info + colour_table + rows


def png(size, pixels):
    """A PNG of 8-bit RGBA pixels (top row first), as icons hold their images since Windows Vista."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in pixels)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def icon_pixels(size):
    """A 32-bit image's RGBA pixels, top row first: a stack of two parts and an arrow, on transparency."""
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0

    def box(x0, y0, x1, y1, colour):
        for y in range(int(y0 * s), int(y1 * s)):
            for x in range(int(x0 * s), int(x1 * s)):
                pixels[y][x] = colour

    box(3, 3, 17, 29, (20, 30, 80, 255))
    box(4, 4, 16, 28, (230, 235, 245, 255))
    box(15, 3, 29, 29, (20, 30, 80, 255))
    box(16, 4, 28, 28, (70, 110, 200, 255))
    box(6, 15, 24, 18, (255, 200, 40, 255))
    box(22, 12, 25, 21, (255, 200, 40, 255))
    box(25, 14, 27, 19, (255, 200, 40, 255))
    return pixels


def icon_image(size):
    return png(size, icon_pixels(size))


def icon_sizes():
    return sorted({base * percent // 100 for base in (32, 16) for percent in SCALES}, reverse=True)


def bmp24(width, height, pixels):
    """A 24-bit bitmap file of RGB pixels, top row first."""
    row_size = (width * 3 + 3) & ~3
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(struct.pack("<BBB", b, g, r) for r, g, b in pixels[y])
        rows += row + b"\0" * (row_size - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def icon_over(size, behind):
    """The icon's image of a size as it shows over a colour (its pixels are either opaque or transparent)."""
    return bmp24(size, size, [[(r, g, b) if a else behind for r, g, b, a in row] for row in icon_pixels(size)])


def icon():
    sizes = icon_sizes()
    images = [icon_image(size) for size in sizes]
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    for size, image in zip(sizes, images):
        entries += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return header + entries + b"".join(images)


def main(argv):
    if argv[:1] == ["--banners"] and len(argv) >= 3:
        os.makedirs(argv[1], exist_ok=True)
        for percent in argv[2:]:
            with open(os.path.join(argv[1], "banner_%d.bmp" % int(percent)), "wb") as f:
                f.write(banner(int(percent)))
        return 0
    if argv[:1] == ["--icons"] and len(argv) == 2:
        os.makedirs(argv[1], exist_ok=True)
        for size in icon_sizes():
            with open(os.path.join(argv[1], "icon_%d.bmp" % size), "wb") as f:
                f.write(icon_over(size, (255, 0, 255)))
        return 0
    if argv:
        print("usage: draw_pictures.py [--banners DIR PERCENT... | --icons DIR]", file=sys.stderr)
        return 2
    with open(os.path.join(HERE, "restorer.ico"), "wb") as f:
        f.write(icon())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
