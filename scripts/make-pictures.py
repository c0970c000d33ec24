#!/usr/bin/env python3
"""Draws the demonstration program's pictures into demo/resources/.

picture.bmp  300 x 225, 24-bit: a lake landscape with hills, trees and clouds
select.bmp   22 x 22, 16 colours: a thin cross-hair on grey
text.bmp     32 x 32, 16 colours: a small bold capital A on white
delete.bmp   16 x 16, 16 colours: a bold diagonal cross on white
icon.png     32 x 32: a small picture with a yellow letter on it

Everything is computed from fixed seeds, so running it again gives the same files.
"""
import math
import os
import random
import struct
import sys
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "demo", "resources")


# --- value noise --------------------------------------------------------------------------------
class Noise:
    def __init__(self, seed, size=256):
        rnd = random.Random(seed)
        self.size = size
        self.values = [rnd.random() for _ in range(size * size)]

    def at(self, x, y):
        s = self.size
        x0, y0 = math.floor(x), math.floor(y)
        fx, fy = x - x0, y - y0
        fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.values
        a = v[(y0 % s) * s + x0 % s]
        b = v[(y0 % s) * s + (x0 + 1) % s]
        c = v[((y0 + 1) % s) * s + x0 % s]
        d = v[((y0 + 1) % s) * s + (x0 + 1) % s]
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy

    def fractal(self, x, y, octaves=5):
        total, amp, norm = 0.0, 1.0, 0.0
        for _ in range(octaves):
            total += self.at(x, y) * amp
            norm += amp
            x, y, amp = x * 2.03, y * 2.03, amp * 0.5
        return total / norm


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp8(c):
    return tuple(max(0, min(255, int(round(v)))) for v in c)


# --- the landscape ------------------------------------------------------------------------------
def landscape(W=300, H=225, seed=7):
    sky_noise, hill_noise, ground_noise = Noise(seed), Noise(seed + 1), Noise(seed + 2)
    rnd = random.Random(seed + 3)
    horizon = int(H * 0.58)
    sun = (228.0, 52.0)

    def far_ridge(x):
        return H * 0.36 + 26 * (hill_noise.fractal(x / 70.0, 3.0, 4) - 0.5) * 2

    def near_ridge(x):
        return H * 0.47 + 18 * (hill_noise.fractal(x / 45.0, 11.0, 4) - 0.5) * 2

    px = [[(0, 0, 0)] * W for _ in range(H)]
    for y in range(H):
        for x in range(W):
            # sky: gradient, sun glow, clouds
            c = mix((70, 120, 200), (200, 220, 240), y / horizon)
            d = math.hypot(x - sun[0], y - sun[1])
            c = mix(c, (255, 240, 190), max(0.0, 1 - d / 70.0) ** 2)
            if d < 13:
                c = mix((255, 250, 215), c, (d / 13.0) ** 6)
            cloud = sky_noise.fractal(x / 55.0, y / 18.0, 5)
            cloud = max(0.0, (cloud - 0.52) * 3.2) * (1 - y / horizon * 0.7)
            c = mix(c, (250, 250, 252), cloud)
            if y > far_ridge(x):
                t = hill_noise.fractal(x / 20.0, y / 20.0, 3)
                c = mix((95, 115, 150), (125, 140, 170), t)
            if y > near_ridge(x):
                t = hill_noise.fractal(x / 9.0, y / 9.0, 4)
                c = mix((40, 90, 45), (85, 130, 60), t)
            px[y][x] = c

    # trees along the near shore
    for _ in range(26):
        tx = rnd.uniform(0, W)
        base = near_ridge(tx) + rnd.uniform(8, 18)
        base = min(base, horizon - 1)
        h = rnd.uniform(12, 24)
        for y in range(int(base - h), int(base) + 1):
            half = (y - (base - h)) / h * h * 0.28
            for x in range(int(tx - half), int(tx + half) + 1):
                if 0 <= x < W and 0 <= y < H:
                    shade = 0.5 + 0.5 * math.sin((x - tx) * 0.9 + y * 0.5)
                    px[y][x] = mix((20, 60, 30), (45, 95, 45), shade)
        for y in range(int(base), int(base) + 3):
            if 0 <= y < H and 0 <= int(tx) < W:
                px[y][int(tx)] = (80, 55, 30)

    # the lake: a rippled reflection of what is above the horizon
    for y in range(horizon, H):
        depth = (y - horizon) / (H - horizon)
        for x in range(W):
            ripple = math.sin(y * 0.9 + ground_noise.at(x / 8.0, y / 3.0) * 6) * (1 + depth * 3)
            sy = horizon - (y - horizon) - 1
            sx = int(max(0, min(W - 1, x + ripple)))
            src = px[max(0, sy)][sx]
            px[y][x] = mix(src, (30, 60, 95), 0.35 + depth * 0.4)

    # a reed bank and pebbles in the foreground, bottom left
    for _ in range(160):
        rx = rnd.uniform(0, W * 0.45)
        ry = H - rnd.uniform(0, 30)
        h = rnd.uniform(6, 20)
        for k in range(int(h)):
            x = int(rx + k * 0.15)
            y = int(ry - k)
            if 0 <= x < W and 0 <= y < H:
                px[y][x] = mix((70, 110, 40), (150, 160, 70), k / h)
    for y in range(H):
        for x in range(W):
            grain = (ground_noise.at(x * 1.7, y * 1.7) - 0.5) * 14
            px[y][x] = clamp8(tuple(v + grain for v in px[y][x]))
    return px


# --- writers ------------------------------------------------------------------------------------
def write_bmp24(path, px):
    H, W = len(px), len(px[0])
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for r, g, b in px[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 3780, 3780, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


# The 16 colours of the classic palette.
PALETTE16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (128, 128, 128), (192, 192, 192), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, GRAY, WHITE = 0, 7, 15


def write_bmp4(path, rows):
    """rows: list of lists of palette indexes, top row first."""
    H, W = len(rows), len(rows[0])
    row_bytes = ((W + 1) // 2 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(0, W, 2):
            hi = rows[y][x]
            lo = rows[y][x + 1] if x + 1 < W else 0
            line.append((hi << 4) | lo)
        line += b"\0" * (row_bytes - len(line))
        data += line
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE16)
    offset = 54 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 4, 0, len(data), 3780, 3780, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + palette + data)


def write_png(path, px):
    H, W = len(px), len(px[0])
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in px)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# --- glyphs -------------------------------------------------------------------------------------
def select_glyph():
    rows = [[GRAY] * 22 for _ in range(22)]
    for i in range(2, 19):  # 17 pixels each, crossing at (10, 10)
        rows[10][i] = BLACK
        rows[i][10] = BLACK
    return rows


LETTER_A = [  # 9 rows, bold
    "...##...",
    "..####..",
    "..####..",
    ".##..##.",
    ".##..##.",
    ".######.",
    "##....##",
    "##....##",
    "##....##",
]


def text_glyph():
    rows = [[WHITE] * 32 for _ in range(32)]
    top, left = 11, 12
    for dy, line in enumerate(LETTER_A):
        for dx, ch in enumerate(line):
            if ch == "#":
                rows[top + dy][left + dx] = BLACK
    return rows


def delete_glyph():
    rows = [[WHITE] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            # distance from either diagonal between (2,2) and (13,13)
            if 1 <= x <= 14 and 1 <= y <= 14 and (abs(x - y) <= 1.5 or abs(x + y - 15) <= 1.5):
                rows[y][x] = BLACK
    return rows


def icon(picture):
    W = H = 32
    sx, sy = len(picture[0]) / W, len(picture) / H
    px = [[picture[int(y * sy)][int(x * sx)] for x in range(W)] for y in range(H)]
    for y in range(H):  # a dark frame
        for x in range(W):
            if x in (0, W - 1) or y in (0, H - 1):
                px[y][x] = (40, 40, 40)
    letter = ["########", "########", "...##...", "...##...", "...##...", "...##...",
              "...##...", "...##...", "...##..."]
    def stamp(dx, dy, colour):  # the letter at twice its size, moved by (dx, dy)
        for scale_y, line in enumerate(letter):
            for scale_x, ch in enumerate(line):
                if ch != "#":
                    continue
                for oy in range(2):
                    for ox in range(2):
                        px[6 + dy + scale_y * 2 + oy][8 + dx + scale_x * 2 + ox] = colour

    stamp(1, 1, (0, 0, 0))  # the shadow first, then the letter over it
    stamp(0, 0, (255, 255, 0))
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    picture = landscape()
    write_bmp24(os.path.join(OUT, "picture.bmp"), picture)
    write_bmp4(os.path.join(OUT, "select.bmp"), select_glyph())
    write_bmp4(os.path.join(OUT, "text.bmp"), text_glyph())
    write_bmp4(os.path.join(OUT, "delete.bmp"), delete_glyph())
    write_png(os.path.join(OUT, "icon.png"), icon(picture))
    return 0


if __name__ == "__main__":
    sys.exit(main())
