#!/usr/bin/env python3
"""Small PNG reader for the atlas tests (8-bit RGBA or RGB, no interlace).

  pngcheck.py size FILE             -> "W H"
  pngcheck.py same A B [turn]       -> exit 0 when B holds A's pixels (turned a quarter
                                       clockwise with "turn")
  pngcheck.py atlas ATLAS LIST SRCDIR COUNT -> exit 0 when LIST (the output of "yoxatlas
                                       list") names COUNT images, each inside ATLAS with a free
                                       pixel around it and equal to SRCDIR's picture of that
                                       name (turned a quarter clockwise when its size is turned)
  pngcheck.py samedir A B           -> exit 0 when every picture of A is in B, pixel for pixel
"""
import os
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, w, h, channels = 8, b"", 0, 0, 4
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and ctype in (2, 6), (path, depth, ctype)
            channels = 4 if ctype == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, stride, rows, prev = zlib.decompress(idat), w * channels, [], bytearray(w * channels)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:(x + 1) * channels]) + ((255,) if channels == 3 else ())
                     for x in range(w)])
        prev = line
    return w, h, rows


def turned(rows):
    h, w = len(rows), len(rows[0])
    return [[rows[h - 1 - y][x] for y in range(h)] for x in range(w)]


def main():
    cmd = sys.argv[1]
    if cmd == "size":
        w, h, _ = read(sys.argv[2])
        print(w, h)
        return 0
    if cmd == "same":
        _, _, a = read(sys.argv[2])
        _, _, b = read(sys.argv[3])
        if len(sys.argv) > 4:
            a = turned(a)
        return 0 if a == b else 1
    if cmd == "atlas":
        W, H, atlas = read(sys.argv[2])
        src, count = sys.argv[4], int(sys.argv[5])
        paths = {}
        for root, _, files in os.walk(src):
            for f in files:
                paths[f.split(".")[0]] = os.path.join(root, f)
        rects = []
        for line in open(sys.argv[3]):
            if line.startswith("picture "):
                continue
            name, x, y, w, h = line.split()
            rects.append((name, int(x), int(y), int(w), int(h)))
        ok = len(rects) == count
        if not ok:
            print("%d images listed, expected %d" % (len(rects), count))
        for i, (name, x, y, w, h) in enumerate(rects):
            if not (1 <= x and 1 <= y and x + w + 1 <= W and y + h + 1 <= H):
                print("%s leaves the atlas" % name)
                ok = False
            for (other, x2, y2, w2, h2) in rects[i + 1:]:
                if not (x + w + 1 <= x2 or x2 + w2 + 1 <= x or y + h + 1 <= y2 or y2 + h2 + 1 <= y):
                    print("%s and %s touch" % (name, other))
                    ok = False
            _, _, ref = read(paths[name])
            if (len(ref[0]), len(ref)) != (w, h):
                ref = turned(ref)
            if [row[x:x + w] for row in atlas[y:y + h]] != ref:
                print("%s differs" % name)
                ok = False
        return 0 if ok else 1
    if cmd == "samedir":
        ok = True
        for root, _, files in os.walk(sys.argv[2]):
            for f in files:
                if not f.endswith(".png"):
                    continue
                other = os.path.join(sys.argv[3], f)
                if not os.path.exists(other) or read(os.path.join(root, f))[2] != read(other)[2]:
                    print("%s differs" % f)
                    ok = False
        return 0 if ok else 1
    return 2


if __name__ == "__main__":
    sys.exit(main())
