#!/usr/bin/env python3
"""Writes small solid-colour RGBA PNG files for the atlas tests.

Usage: make_pngs.py DIR COUNT [SEED]  -- COUNT pictures of mixed sizes named img_NN.png,
with a few in sub-folders. Each picture is one colour with its top-left pixel black, so a
turned or misplaced copy shows.
"""
import os
import random
import struct
import sys
import zlib


def png(width, height, rgba_rows):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + row for row in rgba_rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def picture(path, width, height, colour):
    rows = []
    for y in range(height):
        row = bytearray(bytes(colour) * width)
        if y == 0:
            row[0:4] = b"\0\0\0\xff"
        rows.append(bytes(row))
    with open(path, "wb") as f:
        f.write(png(width, height, rows))


def main():
    out, count = sys.argv[1], int(sys.argv[2])
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 7)
    for i in range(count):
        sub = os.path.join(out, "sub") if i % 7 == 3 else out
        os.makedirs(sub, exist_ok=True)
        w, h = rng.randint(4, 60), rng.randint(4, 60)
        colour = (rng.randint(40, 255), rng.randint(40, 255), rng.randint(40, 255), 255)
        picture(os.path.join(sub, "img_%02d.png" % i), w, h, colour)


if __name__ == "__main__":
    main()
