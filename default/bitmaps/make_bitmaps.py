#!/usr/bin/env python3
"""Draws the standard bitmaps of the default project.

    make_bitmaps.py GAME_DIR

writes GAME_DIR/bmp/... : 8-bit bitmaps that all share the palette of
bmp/plt/Palette.bmp. Palette index 0 is black and marks transparency; no other
entry is pure black, so every visible pixel stays visible at every depth.
Only the standard library is used.
"""
import math
import os
import struct
import sys

# ---------------------------------------------------------------- palette --

def build_palette():
    pal = [(0, 0, 0)] * 256
    # 1..15: white, greys and a few plain colours for pictures and text.
    greys = [255, 224, 192, 160, 128, 96, 64, 40]
    for i, v in enumerate(greys):
        pal[1 + i] = (v, v, v)
    pal[9:16] = [(220, 40, 40), (40, 200, 60), (50, 90, 230), (250, 220, 60),
                 (240, 140, 40), (170, 70, 200), (60, 210, 220)]
    # 16..207: twelve ramps of sixteen shades, dark to light (colour sets
    # rotate these groups).
    hues = [(30, 40, 90), (70, 130, 220), (40, 150, 60), (150, 200, 80),
            (140, 90, 50), (200, 160, 100), (180, 50, 50), (240, 150, 60),
            (120, 70, 170), (230, 200, 80), (60, 170, 180), (150, 150, 160)]
    for g, (r, gr, b) in enumerate(hues):
        for s in range(16):
            t = (s + 1) / 16.0
            if t <= 0.75:
                k = 0.12 + t / 0.75 * 0.88
                c = (r * k, gr * k, b * k)
            else:
                w = (t - 0.75) / 0.25 * 0.6
                c = (r + (255 - r) * w, gr + (255 - gr) * w, b + (255 - b) * w)
            pal[16 + g * 16 + s] = tuple(max(8, min(255, int(v))) for v in c)
    # 208..239: eight groups of four colours that the palette animation turns.
    anim = [(255, 60, 60), (255, 160, 60), (255, 240, 80), (120, 255, 120),
            (80, 200, 255), (120, 120, 255), (220, 100, 255), (255, 255, 255)]
    for g, (r, gr, b) in enumerate(anim):
        for s in range(4):
            k = 0.4 + 0.2 * s
            pal[208 + g * 4 + s] = (max(8, int(r * k)), max(8, int(gr * k)), max(8, int(b * k)))
    pal[240] = (230, 230, 240)   # window frames
    pal[241] = (255, 255, 255)   # text
    for i in range(242, 256):
        v = 24 + (i - 242) * 16
        pal[i] = (v, v // 2 + 8, 255 - v)
    return pal


PAL = build_palette()
BLACK, WHITE = 0, 1
GREY = {224: 2, 192: 3, 160: 4, 128: 5, 96: 6, 64: 7, 40: 8}
RED, GREEN, BLUE, YELLOW, ORANGE, PURPLE, CYAN = 9, 10, 11, 12, 13, 14, 15


def ramp(group, shade):
    """Palette index of shade 0..15 of colour ramp 0..11."""
    return 16 + group * 16 + max(0, min(15, shade))


# ----------------------------------------------------------------- images --

class Image:
    def __init__(self, w, h, fill=BLACK):
        self.w, self.h = w, h
        self.rows = [bytearray([fill]) * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.rows[y][x] = c

    def rect(self, x, y, w, h, c):
        x0, x1 = max(0, x), min(self.w, x + w)
        if x1 <= x0:
            return
        for yy in range(max(0, y), min(self.h, y + h)):
            self.rows[yy][x0:x1] = bytes([c]) * (x1 - x0)

    def frame(self, x, y, w, h, c, t=1):
        self.rect(x, y, w, t, c)
        self.rect(x, y + h - t, w, t, c)
        self.rect(x, y, t, h, c)
        self.rect(x + w - t, y, t, h, c)

    def disc(self, cx, cy, r, c):
        for yy in range(int(cy - r), int(cy + r) + 1):
            dy = yy - cy
            if dy * dy > r * r:
                continue
            dx = int(math.sqrt(r * r - dy * dy))
            self.rect(int(cx - dx), yy, 2 * dx + 1, 1, c)

    def vgradient(self, x, y, w, h, group, top, bottom):
        for yy in range(h):
            shade = round(top + (bottom - top) * yy / max(1, h - 1))
            self.rect(x, y + yy, w, 1, ramp(group, shade))

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        row_bytes = (self.w + 3) & ~3
        table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PAL)
        offset = 14 + 40 + len(table)
        size = offset + row_bytes * self.h
        out = bytearray(b"BM" + struct.pack("<IHHI", size, 0, 0, offset))
        out += struct.pack("<IiiHHIIiiII", 40, self.w, self.h, 1, 8, 0, row_bytes * self.h, 2835, 2835, 256, 0)
        out += table
        pad = bytes(row_bytes - self.w)
        for row in reversed(self.rows):
            out += row + pad
        with open(path, "wb") as f:
            f.write(out)


# A small block font: 5 x 7 cells, one string of 7 rows per character.
GLYPHS = {
    "A": "01110100011000111111100011000110001", "B": "11110100011111010001100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001111010000100001000011111", "F": "11111100001111010000100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011111110001100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010100101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001110011010110011100011000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011101110001", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    " ": "0" * 35, "-": "00000000000000011111000000000000000", "!": "00100001000010000100001000000000100",
}


def text(img, x, y, s, c, scale=1, shadow=None):
    for k, ch in enumerate(s.upper()):
        bits = GLYPHS.get(ch, GLYPHS[" "])
        for i, b in enumerate(bits):
            if b == "1":
                gx, gy = x + k * 6 * scale + (i % 5) * scale, y + (i // 5) * scale
                if shadow is not None:
                    img.rect(gx + scale // 2 + 1, gy + scale // 2 + 1, scale, scale, shadow)
                img.rect(gx, gy, scale, scale, c)


def text_width(s, scale=1):
    return len(s) * 6 * scale - scale


# --------------------------------------------------------------- pictures --

def palette_picture():
    img = Image(128, 24, BLACK)
    # Rows 8..23 hold entry i at column i mod 16, row 8 + i div 16.
    for i in range(256):
        img.put(i % 16, 8 + i // 16, i)
    for i in range(256):
        img.rect(16 + (i % 16) * 7, 8 + i // 16, 7, 1, i)
    text(img, 1, 0, "PALETTE", WHITE)
    return img


def sky(img, group, top=2, bottom=11):
    img.vgradient(0, 0, img.w, img.h, group, top, bottom)


def whole_waves(width, period):
    """A period near `period` that repeats a whole number of times across
    `width`, so that a picture repeated side by side shows no seam."""
    return width / max(1, round(width / period))


def hills(img, base, amp, period, phase, colour_group, shade):
    period, ripple = whole_waves(img.w, period), whole_waves(img.w, period / 2.7)
    for x in range(img.w):
        top = int(base + amp * math.sin((x + phase) * 2 * math.pi / period)
                  + amp * 0.4 * math.sin((x + phase * 2) * 2 * math.pi / ripple))
        for y in range(max(0, top), img.h):
            img.rows[y][x] = ramp(colour_group, shade - (y - top) // 24)


def title_picture():
    img = Image(640, 480)
    sky(img, 1, 2, 12)
    img.disc(596, 44, 30, ramp(9, 14))
    hills(img, 300, 40, 420, 0, 0, 6)
    hills(img, 360, 28, 300, 90, 2, 9)
    img.rect(0, 430, 640, 50, ramp(4, 6))
    for x in range(0, 640, 32):
        img.rect(x, 430, 30, 4, ramp(3, 12))
    # The logo: the game's name in two lines of warm gold.
    for t, y in (("THE SUN", 16), ("LANTERN", 100)):
        text(img, (640 - text_width(t, 10)) // 2, y, t, ramp(9, 14), 10, shadow=ramp(7, 3))
    s = "A TARVIK ADVENTURE"
    text(img, (640 - text_width(s, 3)) // 2, 182, s, WHITE, 3, shadow=ramp(0, 2))
    return img


def world_back():
    img = Image(640, 480)
    img.vgradient(0, 0, 640, 480, 1, 6, 9)
    for k in range(9):
        cx, cy = 60 + (k * 173) % 560, 60 + (k * 97) % 380
        img.disc(cx, cy, 50 + (k % 3) * 20, ramp(2, 8 + k % 4))
        img.disc(cx - 8, cy - 8, 26 + (k % 3) * 10, ramp(3, 10))
    for x in range(40, 600):
        y = int(240 + 120 * math.sin(x / 90.0))
        img.rect(x, y, 4, 4, ramp(5, 12))
    return img


def background(n):
    img = Image(640, 480)
    groups = [1, 10, 7, 0, 8, 3, 11, 5]
    sky(img, groups[n], 3, 12)
    for k in range(6):
        # Drawn again one picture width to the left: a cloud that crosses the
        # right edge goes on at the left edge of the next copy.
        for cx in (80 + k * 110 + n * 13, 80 + k * 110 + n * 13 - img.w):
            img.disc(cx, 60 + (k * 37 + n * 19) % 120, 18 + k % 3 * 6, ramp(11, 15))
    hills(img, 330 - n * 6, 30 + n * 4, 360 + n * 40, n * 57, (n + 2) % 12, 8)
    return img


SPIKES, TUFT = 225, 226  # the last column of the block sheet holds special pictures


def special_block(img, n, x, y):
    if n == SPIKES:  # a row of spikes on a dark base
        img.rect(x, y + 26, 32, 6, ramp(11, 4))
        for k in range(4):
            for i in range(20):
                half = i * 4 // 10
                img.rect(x + k * 8 + 4 - half, y + 6 + i, 2 * half or 1, 1, ramp(11, 12 - i // 4))
    elif n == TUFT:  # a tuft of grass that stands in front of the characters
        for k, h in enumerate((10, 16, 12, 18, 9, 14)):
            img.rect(x + 3 + k * 5, y + 32 - h, 3, h, ramp(2, 9 + k % 3))


def hills_layer():
    """Hills in front of the sky picture; the sky part is transparent."""
    img = Image(640, 480)
    hills(img, 300, 40, 640, 0, 2, 9)
    hills(img, 360, 26, 320, 90, 3, 7)
    return img


def block_sheet():
    img = Image(512, 480)
    for n in range(240):
        x, y = (n // 15) * 32, (n % 15) * 32
        group = (n // 15) % 12
        kind = n % 5
        if n == 0:
            continue  # picture 0 stays empty
        if n in (SPIKES, TUFT):
            special_block(img, n, x, y)
            continue
        if kind == 0:  # plain block with a bevel
            img.rect(x, y, 32, 32, ramp(group, 8))
            img.rect(x, y, 32, 2, ramp(group, 13))
            img.rect(x, y, 2, 32, ramp(group, 12))
            img.rect(x, y + 30, 32, 2, ramp(group, 4))
            img.rect(x + 30, y, 2, 32, ramp(group, 4))
        elif kind == 1:  # bricks, half a brick shifted on every other row
            img.rect(x, y, 32, 32, ramp(group, 4))
            for r in range(4):
                off = 0 if r % 2 == 0 else 8
                for c in range(-1, 2):
                    left = max(x, x + off + c * 16 + 1)
                    right = min(x + 32, x + off + c * 16 + 15)
                    img.rect(left, y + r * 8 + 1, right - left, 6, ramp(group, 9))
        elif kind == 2:  # grass on earth
            img.rect(x, y, 32, 32, ramp(4, 7))
            img.rect(x, y, 32, 8, ramp(2, 10))
            for c in range(0, 32, 4):
                img.rect(x + c, y + 8, 2, 3, ramp(2, 8))
        elif kind == 3:  # platform: only the top half is drawn
            img.rect(x, y, 32, 10, ramp(group, 10))
            img.rect(x, y + 8, 32, 2, ramp(group, 5))
        else:  # stone with a diamond
            img.rect(x, y, 32, 32, ramp(11, 6))
            for i in range(12):
                img.rect(x + 16 - i, y + 4 + i, 2 * i, 1, ramp(group, 11))
                img.rect(x + 16 - i, y + 27 - i, 2 * i, 1, ramp(group, 11))
        if kind in (0, 4):
            img.frame(x, y, 32, 32, ramp(group, 2))
    return img


def figure(img, x, y, group, frame, row):
    """A small creature facing left: body, head, an eye on the left, feet."""
    bob = (0, 1, 2, 1)[frame % 4]
    step = frame % 2
    body = ramp(group, 9)
    dark = ramp(group, 4)
    light = ramp(group, 13)
    if row % 3 == 0:  # round body
        img.disc(x + 16, y + 18 - bob, 10, body)
        img.disc(x + 13, y + 15 - bob, 4, light)
    elif row % 3 == 1:  # tall body with a head
        img.rect(x + 10, y + 12 - bob, 12, 14, body)
        img.disc(x + 16, y + 9 - bob, 6, light)
    else:  # wide body
        img.rect(x + 6, y + 14 - bob, 20, 12, body)
        img.rect(x + 6, y + 14 - bob, 20, 2, light)
    # eye and mouth towards the left
    img.rect(x + 10, y + 12 - bob, 3, 3, WHITE)
    img.rect(x + 10, y + 13 - bob, 2, 2, ramp(0, 2))
    img.rect(x + 8, y + 19 - bob, 4, 1, dark)
    # feet
    img.rect(x + 9 + step * 2, y + 27, 5, 3, dark)
    img.rect(x + 18 - step * 2, y + 27, 5, 3, dark)


def character_sheet(sheet):
    img = Image(512, 480)
    for row in range(15):
        group = (sheet * 3 + row) % 12
        for c in range(16):
            figure(img, c * 32, row * 32, group, c, row + sheet)
    return img


def shot_sheet():
    img = Image(256, 480)
    for n in range(240):
        for f in range(2):
            x, y = (n // 30) * 32 + 16 * f, (n % 30) * 16
            group = n % 12
            if n % 3 == 0:
                img.disc(x + 8, y + 8, 5 + f, ramp(group, 12))
                img.disc(x + 6, y + 6, 2, WHITE)
            elif n % 3 == 1:
                img.rect(x + 2, y + 6, 11, 4, ramp(group, 11))
                img.rect(x + 1, y + 7, 3 + f, 2, WHITE)  # the head points left
            else:
                for i in range(6):
                    img.rect(x + 8 - i, y + 2 + i, 2 * i + 1, 1, ramp(group, 10 + f))
                    img.rect(x + 8 - i, y + 13 - i, 2 * i + 1, 1, ramp(group, 10 + f))
    return img


def item_sheet():
    img = Image(512, 480)
    for n in range(120):
        for c in range(2):
            x, y = (n // 15) * 64 + c * 32, (n % 15) * 32
            group = n % 12
            if n % 2 == 0:  # coin, turning
                w = 10 if c == 0 else 5
                for yy in range(-10, 11):
                    dx = int(w * math.sqrt(max(0, 1 - (yy / 10.5) ** 2)))
                    img.rect(x + 16 - dx, y + 16 + yy, 2 * dx + 1, 1, ramp(9, 12))
                img.rect(x + 15, y + 10, 2, 12, ramp(9, 6))
            else:  # gem, sparkling
                for i in range(10):
                    img.rect(x + 16 - i, y + 6 + i, 2 * i + 1, 1, ramp(group, 10))
                for i in range(8):
                    img.rect(x + 16 - (8 - i), y + 16 + i, 2 * (8 - i) + 1, 1, ramp(group, 6))
                if c == 1:
                    img.rect(x + 10, y + 9, 2, 2, WHITE)
    return img


def item_mini():
    img = Image(256, 256)
    for n in range(256):
        x, y = (n % 16) * 16, (n // 16) * 16
        img.disc(x + 8, y + 8, 5, ramp(n % 12, 11))
        img.put(x + 6, y + 6, WHITE)
    return img


def mark_sheet():
    img = Image(512, 480)
    for n in range(240):
        x, y = (n // 15) * 32, (n % 15) * 32
        c = ramp(n % 12, 12)
        if n % 2 == 0:  # arrow down
            img.rect(x + 13, y + 4, 6, 14, c)
            for i in range(9):
                img.rect(x + 16 - (8 - i), y + 18 + i, 2 * (8 - i), 1, c)
        else:  # exclamation
            img.rect(x + 13, y + 4, 6, 16, c)
            img.rect(x + 13, y + 23, 6, 5, c)
    return img


def window_picture():
    # As large as the screen: boxes take their top-left part, and boxes
    # centred on it are centred on the screen.
    img = Image(640, 480)
    img.vgradient(0, 0, 640, 480, 0, 9, 4)
    for yy in range(0, 480, 4):
        img.rect(0, yy, 640, 1, ramp(0, 6))
    return img


def status_window():
    img = Image(640, 32)
    img.vgradient(0, 0, 640, 32, 0, 8, 3)
    img.rect(0, 0, 640, 1, 240)
    img.rect(0, 31, 640, 1, ramp(0, 2))
    return img


MODE_LABELS = ["NEW GAME", "CONTINUE", "CHALLENGE", "FREE PLAY", "REPLAY", "OPTIONS", "QUIT"]


def game_mode():
    img = Image(192, 32 * len(MODE_LABELS))
    for i, label in enumerate(MODE_LABELS):
        text(img, 4, i * 32 + 9, label, WHITE, 2, shadow=ramp(0, 3))
    return img


def accessory():
    img = Image(128, 64)
    # Gauges: rows 0 empty, 2 value, 4 low, 6 gain, 8 loss; HP at x 0, SP at x 64.
    for col, value, low in ((0, ramp(2, 11), RED), (64, ramp(1, 11), ORANGE)):
        img.rect(col, 0, 50, 2, GREY[64])
        img.rect(col, 2, 50, 2, value)
        img.rect(col, 4, 50, 2, low)
        img.rect(col, 6, 50, 2, WHITE)
        img.rect(col, 8, 50, 2, ramp(6, 5))
    # The menu cursor: an arrow pointing right.
    for i in range(12):
        img.rect(8, 32 + 4 + i, i + 2 if i < 6 else 13 - i, 1, YELLOW)
    img.rect(4, 32 + 14, 6, 4, YELLOW)
    return img


def map_figure(img, x, y, facing, frame):
    """The world-map figure: a round walker with its eyes on the side it faces."""
    bob = frame
    img.disc(x + 16, y + 17 - bob, 10, ramp(6, 10))
    img.disc(x + 16, y + 9 - bob, 6, ramp(6, 13))
    eyes = {"down": ((12, 8), (18, 8)), "up": (), "left": ((10, 8),), "right": ((20, 8),)}[facing]
    for ex, ey in eyes:
        img.rect(x + ex, y + ey - bob, 3, 3, ramp(0, 2))
    img.rect(x + 10 + frame * 2, y + 27, 5, 3, ramp(6, 4))
    img.rect(x + 18 - frame * 2, y + 27, 5, 3, ramp(6, 4))


def symbol_strip():
    # Row 0: the menu font's icons, 16 x 16. Rows 64 and 96: the world-map
    # figure, two 32 x 32 frames per facing: down at (0, 64), up at (64, 64),
    # left at (64, 96), right at (0, 96).
    img = Image(16 * 26, 128)
    for k in range(26):
        x = k * 16
        img.disc(x + 8, 8, 7, ramp(k % 12, 9))
        text(img, x + 5, 4, chr(ord("A") + k), WHITE)
    for facing, (x, y) in (("down", (0, 64)), ("up", (64, 64)), ("left", (64, 96)), ("right", (0, 96))):
        for frame in range(2):
            map_figure(img, x + 32 * frame, y, facing, frame)
    return img


def word_sheet():
    img = Image(320, 160)
    banners = [((0, 0), 128, "STAGE"), ((160, 0), 80, "GO!"), ((0, 32), 128, "REPLAY"),
               ((0, 64), 128, "CLEAR"), ((0, 96), 144, "GAME OVER")]
    for (x, y), w, s in banners:
        img.rect(x, y, w, 32, ramp(0, 4))
        img.frame(x, y, w, 32, 240)
        text(img, x + (w - text_width(s, 2)) // 2, y + 9, s, YELLOW, 2)
    for d in range(10):
        text(img, d * 32 + 6, 128 + 4, str(d), WHITE, 4)
    return img


def world_map_chips():
    # Terrain picture i is the cell at column i mod 5, row i div 5. Picture 0
    # is grass, 1 a mountain, 2 a road and 3 a lake; the others are plain tiles.
    img = Image(512, 480)
    for n in range(75):
        x, y = (n % 5) * 32, (n // 5) * 32
        img.rect(x, y, 32, 32, ramp(n % 12, 6 + n % 6))
        img.frame(x, y, 32, 32, ramp(n % 12, 3))
    img.rect(0, 0, 32, 32, ramp(2, 9))
    for gx, gy in ((6, 8), (20, 5), (12, 20), (25, 24)):
        img.rect(gx, gy, 2, 4, ramp(2, 12))
    img.rect(32, 0, 32, 32, ramp(2, 9))
    for k in range(14):
        img.rect(32 + 16 - k, 4 + 2 * k, 2 * k + 1, 2, ramp(4, 7))
    img.rect(32 + 14, 4, 4, 3, WHITE)
    # picture 2: a sandy road that joins its neighbours on every side
    img.rect(64, 0, 32, 32, ramp(2, 9))
    img.rect(64 + 6, 0, 20, 32, ramp(4, 11))
    img.rect(64, 6, 32, 20, ramp(4, 11))
    for px, py in ((72, 10), (84, 18), (78, 24)):
        img.rect(px, py, 2, 2, ramp(4, 8))
    # picture 3: a lake with ripples
    img.rect(96, 0, 32, 32, ramp(1, 7))
    for k, (px, py) in enumerate(((100, 6), (112, 14), (102, 22), (116, 27))):
        img.rect(px, py, 8 + k % 2 * 4, 1, ramp(1, 12))
    return img


def world_events():
    img = Image(512, 480)
    for n in range(240):
        x, y = (n // 15) * 32, (n % 15) * 32
        c = ramp(n % 12, 12)
        if n % 3 == 0:  # stage gate
            img.rect(x + 6, y + 8, 20, 20, c)
            img.rect(x + 11, y + 14, 10, 14, ramp(0, 1))
        elif n % 3 == 1:  # flag
            img.rect(x + 9, y + 4, 2, 24, GREY[160])
            img.rect(x + 11, y + 4, 14, 9, c)
        else:  # star
            img.disc(x + 16, y + 16, 9, c)
            img.disc(x + 16, y + 16, 4, WHITE)
    return img


def debug_picture():
    img = Image(256, 256)
    for i in range(256):
        x, y = (i % 16) * 16, (i // 16) * 16
        img.rect(x, y, 16, 16, i if i else 2)
        img.frame(x, y, 16, 16, 1 if i < 16 else ramp(0, 1))
    return img


ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "art")


def text_art(path):
    """The pictures of a text-art sheet: {file name: Image}. A sheet names
    its colours ("colour C GROUP SHADE" for a shade of a colour ramp,
    "colour C INDEX" for a palette entry; "." is transparent) and then its
    pictures ("picture NAME SCALE" followed by one row of cells a line)."""
    colours = {".": BLACK}
    pictures, name, scale, rows = {}, None, 1, []

    def finish():
        if name:
            img = Image(len(rows[0]) * scale, len(rows) * scale)
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    img.rect(x * scale, y * scale, scale, scale, colours[ch])
            pictures[name] = img
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            words = line.split()
            if not words or line.startswith("#"):
                continue
            if words[0] == "colour":
                colours[words[1]] = ramp(int(words[2]), int(words[3])) if len(words) == 4 else int(words[2])
            elif words[0] == "picture":
                finish()
                name, scale, rows = words[1], int(words[2]), []
            else:
                if rows and len(line) != len(rows[0]):
                    sys.exit("%s: the rows of %s differ in width" % (path, name))
                rows.append(line)
    finish()
    return pictures


def spark_effect():
    """Four 32 x 32 cells of a burst: a bright core that opens into rays."""
    img = Image(128, 32)
    for f in range(4):
        cx = f * 32 + 16
        img.disc(cx, 16, 7 - f, ramp(9, 15 - f))
        for k in range(8):
            dx, dy = [(1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)][k]
            for r in range(3 + f * 3, 7 + f * 3):
                img.put(cx + dx * r, 16 + dy * r, ramp(9 if k % 2 else 11, 14 - f))
    return img


def blade_sword():
    """The three cells of the sword swing: raised, thrust, lowered."""
    img = Image(96, 16)
    for f, (w, h) in enumerate(((24, 12), (28, 16), (24, 12))):
        x = f * 32
        for i in range(w - 4):
            y = (h // 2) + (i * (1 - f) * h) // (3 * w)
            img.rect(x + 4 + i, y - 1, 1, 3, ramp(11, 14 - i // 8))
        img.rect(x, h // 2 - 3, 4, 7, ramp(4, 8))
    return img


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    bmp = os.path.join(sys.argv[1], "bmp")
    pictures = {
        "plt/Palette.bmp": palette_picture(),
        "Debug.bmp": debug_picture(),
        "Block.bmp": block_sheet(),
        "Shot.bmp": shot_sheet(),
        "Item.bmp": item_sheet(),
        "Item_Mini.bmp": item_mini(),
        "Mark.bmp": mark_sheet(),
        "Window.bmp": window_picture(),
        "StatusWindow.bmp": status_window(),
        "Title.bmp": title_picture(),
        "GameMode.bmp": game_mode(),
        "Accessory.bmp": accessory(),
        "Symbol.bmp": symbol_strip(),
        "Word.bmp": word_sheet(),
        "WorldMapChip.bmp": world_map_chips(),
        "WorldEvent.bmp": world_events(),
        "WorldBack.bmp": world_back(),
        "back/Hills.bmp": hills_layer(),
        "effect/Spark.bmp": spark_effect(),
        "sword/Blade.bmp": blade_sword(),
    }
    for n in range(8):
        pictures["Character%d.bmp" % (n + 1)] = character_sheet(n)
        pictures["back/背景その%d.bmp" % (n + 1)] = background(n)
    for sheet in sorted(os.listdir(ART)):
        pictures.update(text_art(os.path.join(ART, sheet)))
    for name, img in pictures.items():
        img.save(os.path.join(bmp, name))


if __name__ == "__main__":
    main()
