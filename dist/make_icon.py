#!/usr/bin/env python3
"""Draws the program's icon: a small hero on a grass ledge under a sky, drawn
as 32x32 pixel art and written as a 128x128 PNG with sharp 4x4 pixels.

Usage: make_icon.py OUT.png
"""
import struct
import sys
import zlib

SIZE = 32
SCALE = 4

# The hero, 12 columns wide: '.' is the sky behind it.
HERO = [
    "....RRRR....",
    "...RRRRRR...",
    "...SSKSKS...",
    "...SSSSSS...",
    "....SSSS....",
    "..BBBRRBBB..",
    ".SBBBBBBBBS.",
    ".SBBBBBBBBS.",
    "...BBBBBB...",
    "...BB..BB...",
    "..KKK..KKK..",
]
COLOURS = {
    "R": (214, 56, 48),    # cap and scarf
    "S": (244, 200, 160),  # skin
    "K": (40, 32, 48),     # eyes and boots
    "B": (48, 96, 200),    # clothes
}


def sky(y):
    t = y / (SIZE - 1)
    return (int(90 + 100 * t), int(150 + 80 * t), int(230 + 20 * t))


def picture():
    rows = [[sky(y) for _ in range(SIZE)] for y in range(SIZE)]
    ground = 24
    for y in range(ground, SIZE):
        for x in range(SIZE):
            if y == ground:
                rows[y][x] = (96, 200, 80)
            elif y == ground + 1:
                rows[y][x] = (64, 160, 56) if x % 4 else (96, 200, 80)
            else:
                rows[y][x] = (150, 96, 56) if (x + 2 * y) % 7 else (120, 72, 40)
    left, top = 10, ground - len(HERO)
    for dy, line in enumerate(HERO):
        for dx, c in enumerate(line):
            if c in COLOURS:
                rows[top + dy][left + dx] = COLOURS[c]
    # A coin in the air.
    for dx, dy in [(0, -1), (-1, 0), (0, 0), (1, 0), (0, 1)]:
        rows[8 + dy][25 + dx] = (250, 210, 60)
    return rows


def write_png(path, rows):
    raw = bytearray()
    for row in rows:
        line = bytearray()
        for r, g, b in row:
            line += bytes((r, g, b)) * SCALE
        for _ in range(SCALE):
            raw.append(0)  # no filter
            raw += line
    size = SIZE * SCALE

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    write_png(sys.argv[1], picture())
