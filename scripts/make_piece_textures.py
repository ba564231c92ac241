#!/usr/bin/env python3
"""Draws the level pieces' textures (assets/textures/piece_*.png, RGBA PNGs written with zlib and nothing else)
and writes the materials that use them (assets/materials/piece_*.material.json).

Every picture tiles: its noise repeats on a lattice that divides the picture, and its stripes and seams meet
their own other edge. The pieces' meshes carry uv in metres, as primitives do, so a material's tiling is one
repeat per so many metres whatever it is laid on.
Run from the repository root: python3 scripts/make_piece_textures.py
"""
import json
import math
import pathlib
import struct
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
SIZE = 128


def png(name, pixel, size=SIZE):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            r, g, b, a = pixel((x + 0.5) / size, (y + 0.5) / size)
            rows += bytes((clamp_byte(r), clamp_byte(g), clamp_byte(b), clamp_byte(a)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    path = ROOT / "assets" / "textures" / f"{name}.png"
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                     chunk(b"IEND", b""))


def clamp_byte(v):
    return max(0, min(255, round(v * 255)))


def hash2(i, j, seed):
    h = (i * 374761393 + j * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def value_noise(u, v, period, seed):
    # Smoothly blended random values on a period x period lattice that wraps at the picture's edges.
    x, y = u * period, v * period
    i, j = math.floor(x), math.floor(y)
    fx, fy = x - i, y - j
    sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)

    def at(a, b):
        return hash2(a % period, b % period, seed)

    top = at(i, j) + (at(i + 1, j) - at(i, j)) * sx
    bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * sx
    return top + (bottom - top) * sy


def fbm(u, v, seed, base=4, octaves=4):
    total, weight, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        total += weight * value_noise(u, v, base << o, seed + o)
        norm += weight
        weight *= 0.5
    return total / norm


def speckle(u, v, seed):
    return hash2(int(u * SIZE), int(v * SIZE), seed)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def grass(u, v):
    n = fbm(u, v, 11)
    c = mix((0.22, 0.40, 0.14), (0.42, 0.60, 0.24), n)
    s = 0.9 + 0.2 * speckle(u, v, 3)
    return (c[0] * s, c[1] * s, c[2] * s, 1)


def road(u, v):
    # Across the road u runs from its left edge to its right; v along it, one dash and one gap a repeat.
    n = 0.20 + 0.06 * fbm(u, v, 21, 8) + 0.05 * (speckle(u, v, 5) - 0.5)
    c = (n, n, n * 1.04)
    wear = fbm(u, v, 31, 16)
    edge = 0.035 < u < 0.065 or 0.935 < u < 0.965
    dash = abs(u - 0.5) < 0.014 and v < 0.5
    if (edge or dash) and wear > 0.25:
        paint = 0.82 + 0.1 * wear
        c = (paint, paint, paint * 0.96) if edge else (0.95, 0.78, 0.2)
    return (*c, 1)


def asphalt(u, v):
    n = 0.21 + 0.06 * fbm(u, v, 23, 8) + 0.05 * (speckle(u, v, 6) - 0.5)
    return (n, n, n * 1.04, 1)


def concrete(u, v):
    n = 0.60 + 0.10 * fbm(u, v, 41, 8) + 0.04 * (speckle(u, v, 7) - 0.5)
    seam = min(u, 1 - u, v, 1 - v) < 0.012
    if seam:
        n *= 0.6
    return (n, n * 0.99, n * 0.96, 1)


def planks(u, v):
    # Eight planks a repeat, laid across the direction of travel (v), each its own shade.
    plank = int(v * 8)
    along = v * 8 - plank
    shade = 0.85 + 0.3 * hash2(plank, 0, 9)
    grain = 0.9 + 0.1 * math.sin(u * 40 * math.pi + 6 * fbm(u, v, 51 + plank, 4, 2))
    c = (0.56 * shade * grain, 0.38 * shade * grain, 0.22 * shade * grain)
    if along < 0.06:
        c = tuple(x * 0.35 for x in c)
    return (*c, 1)


def hazard(u, v):
    stripe = ((u + v) * 4) % 1.0 < 0.5
    wear = 0.92 + 0.08 * fbm(u, v, 61, 8)
    c = (0.95, 0.74, 0.08) if stripe else (0.08, 0.08, 0.08)
    return (c[0] * wear, c[1] * wear, c[2] * wear, 1)


def checker(u, v):
    white = (int(u * 4) + int(v * 4)) % 2 == 0
    g = 0.92 if white else 0.06
    return (g, g, g, 1)


def arrow(u, v):
    # A red board with a white rim and two white chevrons pointing right (+u); v runs down the picture.
    if min(u, 1 - u, v, 1 - v) < 0.05:
        return (0.95, 0.95, 0.95, 1)
    for tip in (0.5, 0.8):
        d = tip - u - abs(v - 0.5) * 0.8
        if 0.0 < d < 0.13 and abs(v - 0.5) < 0.36:
            return (0.97, 0.97, 0.97, 1)
    return (0.80, 0.12, 0.08, 1)


def repair(u, v):
    # A blue pad with a light ring and a white cross in the middle.
    x, y = u - 0.5, v - 0.5
    r = math.hypot(x, y)
    if min(u, 1 - u, v, 1 - v) < 0.04:
        return (0.95, 0.74, 0.08, 1)
    if (abs(x) < 0.07 and abs(y) < 0.25) or (abs(y) < 0.07 and abs(x) < 0.25):
        return (0.96, 0.97, 1.0, 1)
    if 0.33 < r < 0.38:
        return (0.6, 0.8, 1.0, 1)
    n = 0.9 + 0.1 * fbm(u, v, 71, 8)
    return (0.12 * n, 0.36 * n, 0.80 * n, 1)


def pool_tiles(u, v):
    grout = (u * 8) % 1.0 < 0.06 or (v * 8) % 1.0 < 0.06
    if grout:
        return (0.85, 0.88, 0.88, 1)
    n = 0.95 + 0.05 * hash2(int(u * 8), int(v * 8), 13)
    return (0.45 * n, 0.72 * n, 0.86 * n, 1)


TEXTURES = {
    "piece_grass": grass,
    "piece_road": road,
    "piece_asphalt": asphalt,
    "piece_concrete": concrete,
    "piece_planks": planks,
    "piece_hazard": hazard,
    "piece_checker": checker,
    "piece_arrow": arrow,
    "piece_repair": repair,
    "piece_pool_tiles": pool_tiles,
}

# Material: texture, metres a repeat along u and v (or None: once over uv 0..1), offset.
MATERIALS = {
    "piece_grass": ("piece_grass", (8, 8), (0, 0)),
    "piece_road": ("piece_road", (10, 10), (0, 0)),
    # The road's picture on a 10 m wide primitive, whose uv run from its middle.
    "piece_road_centred": ("piece_road", (10, 10), (0.5, 0)),
    "piece_asphalt": ("piece_asphalt", (6, 6), (0, 0)),
    "piece_concrete": ("piece_concrete", (4, 4), (0, 0)),
    "piece_planks": ("piece_planks", (4, 4), (0, 0)),
    "piece_hazard": ("piece_hazard", (2, 2), (0, 0)),
    "piece_checker": ("piece_checker", (2, 2), (0, 0)),
    "piece_pool_tiles": ("piece_pool_tiles", (4, 4), (0, 0)),
    # Pictures laid once over a board or a pad of a given size, centred: metres across, offset by half.
    "piece_arrow": ("piece_arrow", (3.0, 1.2), (0.5, 0.5)),
    "piece_repair": ("piece_repair", (6, 6), (0.5, 0.5)),
}


def main():
    for name, pixel in TEXTURES.items():
        png(name, pixel)
    for name, (texture, metres, offset) in MATERIALS.items():
        material = {"texture": f"@textures/{texture}.png", "tiling": [round(1 / metres[0], 6), round(1 / metres[1], 6)]}
        if offset != (0, 0):
            material["offset"] = list(offset)
        path = ROOT / "assets" / "materials" / f"{name}.material.json"
        path.write_text(json.dumps(material) + "\n")


if __name__ == "__main__":
    main()
