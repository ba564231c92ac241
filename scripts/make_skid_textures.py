#!/usr/bin/env python3
"""Draws the skid-mark textures under assets/textures/ as 64 x 64 RGBA PNGs, with zlib and nothing else.

Across a mark (u, the picture's x) the rubber is darkest in the middle and fades out towards both edges;
along it (v, the picture's y) the tread mark repeats four stripes, the smooth mark is even.
Run from the repository root: python3 scripts/make_skid_textures.py
"""
import math
import struct
import zlib

SIZE = 64


def png(path, pixel):
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + b"".join(bytes(pixel(x / (SIZE - 1), y / (SIZE - 1))) for x in range(SIZE))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def edge_fade(u):
    # 1 in the middle half, smoothly to 0 at both edges.
    d = min(u, 1.0 - u) / 0.25
    return 1.0 if d >= 1.0 else d * d * (3.0 - 2.0 * d)


def smooth(u, v):
    return (24, 22, 20, round(230 * edge_fade(u)))


def tread(u, v):
    stripe = 0.75 + 0.25 * math.cos(v * 8.0 * math.pi)
    return (24, 22, 20, round(230 * edge_fade(u) * stripe))


png("assets/textures/skid_smooth.png", smooth)
png("assets/textures/skid_tread.png", tread)
