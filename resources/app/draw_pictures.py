#!/usr/bin/env python3
"""Draws the main window's pictures as 24-bit BMP files (magenta is transparent in the small ones) and the
application icon, with the standard library only. Run from any folder; the files land beside this script.

earth.bmp        the Earth seen from space: a lit globe with oceans, land and clouds over a field of stars
open.bmp         an open yellow folder (the file-picking button)
add.bmp          a green check mark (Add)
clear.bmp        a blank page with a folded corner (Clear)
close.bmp        two states side by side: a door with an arrow leaving it, then the same in greys (Close)
list.bmp         two list pictures: a page marked with ones and zeros, and a waste bin
fragmoxl.ico     a page cut in three by dashed lines, in 16 x 16 to 48 x 48, each image a PNG

Each BMP is drawn for the display scales 100, 125, 150 and 200 %: name.bmp at 100 %, name_125.bmp and so on at
the others; the program takes the one nearest to its window's DPI. The globe is drawn again at each size; the
small pictures are drawn on their 16 x 16 grid and each cell of the grid covers the pixels whose centres fall in
it, so their edges stay sharp.
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MAGENTA = (255, 0, 255)


def canvas(width, height, colour=MAGENTA):
    return [[colour] * width for _ in range(height)]


def save_bmp(name, img):
    height, width = len(img), len(img[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(img):
        line = bytearray()
        for r, g, b in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(header + info + data)


def rect(img, x0, y0, x1, y1, colour):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            img[y][x] = colour


def frame(img, x0, y0, x1, y1, colour):
    for x in range(x0, x1 + 1):
        img[y0][x] = img[y1][x] = colour
    for y in range(y0, y1 + 1):
        img[y][x0] = img[y][x1] = colour


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


# --- The Earth ---------------------------------------------------------------------------------------------

def value_noise(seed):
    rnd = random.Random(seed)
    grid = {}

    def at(ix, iy):
        if (ix, iy) not in grid:
            grid[(ix, iy)] = rnd.random()
        return grid[(ix, iy)]

    def noise(x, y):
        ix, iy = math.floor(x), math.floor(y)
        fx, fy = x - ix, y - iy
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx
        bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx
        return top + (bottom - top) * sy

    def fractal(x, y, octaves=5):
        total, amplitude, scale = 0.0, 1.0, 1.0
        for _ in range(octaves):
            total += noise(x * scale, y * scale) * amplitude
            amplitude *= 0.5
            scale *= 2.0
        return total / 1.9375

    return fractal


SCALES = (100, 125, 150, 200)


def scaled_size(size, percent):
    return (size * percent + 50) // 100


def on_grid(img, percent):
    """The picture drawn on its pixel grid, at percent of its size: each pixel takes the grid cell its centre
    falls in."""
    height, width = len(img), len(img[0])
    out_w, out_h = scaled_size(width, percent), scaled_size(height, percent)
    return [[img[min(height - 1, (2 * y + 1) * height // (2 * out_h))][min(width - 1, (2 * x + 1) * width // (2 * out_w))]
             for x in range(out_w)] for y in range(out_h)]


def earth(percent=100):
    # The frame's size; the image control stretches the picture to the frame.
    width, height = scaled_size(169, percent), scaled_size(144, percent)
    img = canvas(width, height, (0, 0, 0))
    stars = random.Random(7)
    for _ in range(90 * percent * percent // 10000):
        x, y = stars.randrange(width), stars.randrange(height)
        level = stars.randint(90, 255)
        img[y][x] = (level, level, min(255, level + 20))
    land = value_noise(11)
    clouds = value_noise(23)
    cx, cy, radius = width * 0.55, height * 0.52, height * 0.43
    light = (-0.55, -0.45, 0.70)  # from the upper left, towards the viewer
    norm = math.sqrt(sum(c * c for c in light))
    light = tuple(c / norm for c in light)
    for y in range(height):
        for x in range(width):
            dx, dy = (x + 0.5 - cx) / radius, (y + 0.5 - cy) / radius
            d2 = dx * dx + dy * dy
            if d2 > 1.0:
                # A thin blue glow of atmosphere around the rim.
                glow = max(0.0, 1.0 - (math.sqrt(d2) - 1.0) / 0.06)
                if glow > 0:
                    img[y][x] = mix(img[y][x], (70, 130, 255), glow * 0.6)
                continue
            dz = math.sqrt(1.0 - d2)
            # Sphere coordinates, the globe turned a little so the land drifts across it.
            lon = math.atan2(dx, dz) + 0.8
            lat = math.asin(-dy)
            u, v = lon * 1.6, lat * 2.2
            height_value = land(u + 5, v + 5)
            if height_value > 0.56:
                t = min(1.0, (height_value - 0.56) / 0.25)
                colour = mix((60, 120, 40), (150, 120, 70), t)
            else:
                t = height_value / 0.56
                colour = mix((5, 25, 90), (20, 70, 160), t)
            if abs(lat) > 1.2:
                colour = (235, 240, 245)  # polar caps
            cloud = clouds(u * 1.7 + 9, v * 2.5 + 3)
            if cloud > 0.55:
                colour = mix(colour, (255, 255, 255), min(1.0, (cloud - 0.55) / 0.2))
            shade = max(0.0, dx * light[0] + dy * light[1] + dz * light[2])
            lit = 0.08 + 0.92 * shade
            colour = tuple(min(255, int(c * lit)) for c in colour)
            # The atmosphere thickens towards the rim.
            rim = (1.0 - dz) ** 3
            colour = mix(colour, (90, 150, 255), rim * 0.5 * lit)
            img[y][x] = colour
    return img


# --- Button and list pictures (16 x 16) --------------------------------------------------------------------

def open_folder():
    img = canvas(16, 16)
    dark, back, front = (128, 96, 0), (224, 176, 48), (255, 216, 96)
    rect(img, 1, 3, 6, 4, back)
    rect(img, 1, 4, 12, 13, back)
    frame(img, 1, 4, 12, 13, dark)
    img[3][1] = img[3][6] = dark
    for x in range(1, 7):
        img[2][x] = dark
    # The open front flap, slanting.
    for row, y in enumerate(range(7, 14)):
        x0 = 4 - row // 3 + 0
        x1 = 15 - row // 2
        for x in range(max(0, x0 + row // 2), min(15, x1) + 1):
            img[y][x] = front
        img[y][max(0, x0 + row // 2)] = dark
        img[y][min(15, x1)] = dark
    for x in range(4, 16):
        img[7][x] = dark
    for x in range(1, 13):
        img[13][x] = dark
    return img


def check_mark():
    img = canvas(16, 16)
    green, dark = (40, 170, 40), (0, 90, 0)
    points = [(2, 8), (3, 9), (4, 10), (5, 11), (6, 12), (7, 11), (8, 10), (9, 9), (10, 8), (11, 7), (12, 6),
              (13, 5), (14, 4)]
    for x, y in points:
        for ddy in (-2, -1, 0):
            img[y + ddy][x] = green
        img[y + 1][x] = dark
        img[y - 3][x] = dark
    return img


def blank_page():
    img = canvas(16, 16)
    dark, paper, fold = (64, 64, 64), (255, 255, 255), (200, 200, 200)
    rect(img, 3, 1, 12, 14, paper)
    frame(img, 3, 1, 12, 14, dark)
    for i in range(4):
        for j in range(i + 1):
            img[1 + j][9 + i] = MAGENTA if j < i else dark
        img[1 + i][9] = dark
    for i in range(1, 4):
        for j in range(i):
            img[1 + i][9 + j + 1] = fold if j < i - 0 else dark
    for i in range(9, 13):
        img[4][i] = dark
    for y in range(1, 5):
        img[y][12] = MAGENTA if y < 4 else dark
    return img


def door(greys):
    img = canvas(16, 16)
    wood, dark, arrow = ((150, 90, 40), (70, 40, 10), (200, 30, 30))
    if greys:
        wood, dark, arrow = (170, 170, 170), (110, 110, 110), (140, 140, 140)
    rect(img, 2, 1, 8, 14, wood)
    frame(img, 2, 1, 8, 14, dark)
    img[8][7] = dark
    for x in range(8, 15):
        img[8][x] = arrow
        img[7][x] = arrow
    for i in range(1, 4):
        img[7 - i][14 - i] = arrow
        img[8 + i][14 - i] = arrow
    return img


def side_by_side(*images):
    return [sum((img[y] for img in images), []) for y in range(len(images[0]))]


def binary_page():
    img = blank_page()
    blue = (0, 0, 160)
    digits = {"1": ["010", "110", "010", "010", "111"], "0": ["111", "101", "101", "101", "111"]}
    for row, text in ((6, "10"), (11, "01")):
        x = 5
        for ch in text:
            for dy, line in enumerate(digits[ch]):
                for dx, bit in enumerate(line):
                    if bit == "1" and row + dy - 1 <= 13:
                        img[row + dy - 1][x + dx] = blue
            x += 4
    return img


def waste_bin():
    img = canvas(16, 16)
    dark, body, lid = (60, 60, 60), (150, 160, 170), (110, 120, 130)
    rect(img, 6, 1, 9, 2, lid)
    rect(img, 2, 3, 13, 4, lid)
    frame(img, 2, 3, 13, 4, dark)
    for y in range(5, 15):
        inset = (y - 5) // 5
        rect(img, 3 + inset, y, 12 - inset, y, body)
        img[y][3 + inset] = dark
        img[y][12 - inset] = dark
    for x in range(4, 12):
        img[14][x] = dark
    for x in (6, 9):
        for y in range(6, 13):
            img[y][x] = dark
    return img


# --- The icon ----------------------------------------------------------------------------------------------

def icon_image(size):
    img = [[None] * size for _ in range(size)]
    s = size / 32.0
    paper, edge, cut = (250, 250, 240), (40, 40, 90), (200, 30, 30)
    x0, x1, y0, y1 = int(6 * s), int(25 * s), int(2 * s), int(29 * s)
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            border = x in (x0, x1) or y in (y0, y1)
            img[y][x] = edge if border else paper
    for y in range(y0 + int(5 * s), y1 - int(3 * s), max(2, int(3 * s))):
        for x in range(x0 + 2, x1 - 1):
            img[y][x] = (150, 150, 180)
    for cut_y in (int(11 * s), int(20 * s)):
        for x in range(0, size):
            if (x // max(1, int(2 * s))) % 2 == 0:
                img[cut_y][x] = cut
    return img


def png(size, img):
    """A PNG of 8-bit RGBA pixels, as icons hold their images since Windows Vista; None is transparent."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b"".join(b"\0" + b"".join(bytes((*px, 255)) if px else b"\0\0\0\0" for px in row) for row in img)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def save_icon(name, sizes):
    blobs = [png(size, icon_image(size)) for size in sizes]
    offset = 6 + 16 * len(sizes)
    directory = struct.pack("<HHH", 0, 1, len(sizes))
    for size, blob in zip(sizes, blobs):
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(directory + b"".join(blobs))


def scale_name(name, percent):
    return name if percent == 100 else name.replace(".bmp", f"_{percent}.bmp")


if __name__ == "__main__":
    for percent in SCALES:
        def small(*pictures):
            return side_by_side(*(on_grid(picture, percent) for picture in pictures))

        save_bmp(scale_name("earth.bmp", percent), earth(percent))
        save_bmp(scale_name("open.bmp", percent), small(open_folder()))
        save_bmp(scale_name("add.bmp", percent), small(check_mark()))
        save_bmp(scale_name("clear.bmp", percent), small(blank_page()))
        save_bmp(scale_name("close.bmp", percent), small(door(False), door(True)))
        save_bmp(scale_name("list.bmp", percent), small(binary_page(), waste_bin()))
    save_icon("fragmoxl.ico", [16, 20, 24, 32, 40, 48])
