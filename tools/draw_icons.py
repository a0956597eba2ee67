#!/usr/bin/env python3
"""Draws the game's home-screen icons as PNG files: a sight's ring and cross over a dark field,
with the barrier's amber band below, at any size. Pure Python (zlib only), so it runs wherever
the site is packed; the same size always gives the same bytes."""
import argparse
import math
import struct
import zlib

BACKGROUND = (16, 20, 28)
RING = (86, 204, 242)
BAND = (242, 170, 60)


def coverage(x, y, size):
    """What the icon shows at (x, y) in [0, 1]^2: the colour and how much of it."""
    cx, cy = 0.5, 0.44
    r = math.hypot(x - cx, y - cy)
    # The sight: a ring, a cross with a gap in the middle, a dot.
    if abs(r - 0.25) < 0.035:
        return RING
    if r < 0.03:
        return RING
    if (abs(x - cx) < 0.022 and 0.08 < abs(y - cy) < 0.33) or (abs(y - cy) < 0.022 and 0.08 < abs(x - cx) < 0.33):
        return RING
    # The barrier below it.
    if 0.78 < y < 0.86 and 0.18 < x < 0.82:
        return BAND
    return None


def draw(size, samples=4):
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    y = (py + (sy + 0.5) / samples) / size
                    c = coverage(x, y, size) or BACKGROUND
                    for k in range(3):
                        acc[k] += c[k]
            n = samples * samples
            row += bytes(round(a / n) for a in acc) + b"\xff"
        rows.append(bytes(row))
    return png(size, size, b"".join(rows))


def png(width, height, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", required=True, help="folder for icon-SIZE.png")
    parser.add_argument("--sizes", default="192,512")
    args = parser.parse_args()
    for size in (int(s) for s in args.sizes.split(",")):
        with open(f"{args.out}/icon-{size}.png", "wb") as f:
            f.write(draw(size, samples=4 if size <= 256 else 2))


if __name__ == "__main__":
    main()
