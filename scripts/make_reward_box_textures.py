#!/usr/bin/env python3
"""Draws the reward box's pictures under assets/textures/reward_box/ with the standard library only.

chest.png (256 x 224): a wooden treasure chest, front view, a domed lid over a box of planks, gold bands and a
lock plate, on a transparent ground. rays.png (512 x 512): a sunburst of sixteen warm rays fading out towards
the edge, which the box spins behind the chest.
Run from the repository root: python3 scripts/make_reward_box_textures.py
"""
import math
import pathlib

import png_image

OUT = pathlib.Path("assets/textures/reward_box")

WOOD = (150, 88, 42)
WOOD_DARK = (104, 58, 26)
GOLD = (238, 190, 60)
GOLD_DARK = (176, 126, 30)
OUTLINE = (58, 32, 14)


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def chest(x, y):
    """RGBA of the chest at picture point (x, y), y down, in pixels of a 256 x 224 picture."""
    left, right, lid_top, seam, bottom = 22, 234, 30, 104, 206
    centre = (left + right) / 2
    half = (right - left) / 2
    # The lid: a dome whose top edge is an ellipse over the seam.
    dome = seam - (seam - lid_top) * math.sqrt(max(0.0, 1 - ((x - centre) / half) ** 2))
    inside_lid = left <= x <= right and dome <= y <= seam
    inside_box = left <= x <= right and seam < y <= bottom
    if not (inside_lid or inside_box):
        return (0, 0, 0, 0)
    edge = min(x - left, right - x, y - (dome if inside_lid else seam - 6), bottom - y)
    if edge < 4:
        return OUTLINE + (255,)
    colour = WOOD
    if inside_box and int((y - seam) / 25) % 2 == 1:
        colour = mix(WOOD, WOOD_DARK, 0.35)  # planks
    if inside_lid:
        colour = mix(WOOD, (190, 120, 60), (seam - y) / (seam - lid_top) * 0.6)  # light on the dome
    if abs(y - seam) < 7:
        colour = GOLD if abs(y - seam) < 5 else GOLD_DARK  # the band along the seam
    for band in (left + 34, right - 34):
        if abs(x - band) < 10:
            colour = GOLD if abs(x - band) < 7 else GOLD_DARK
    # The lock plate, with its keyhole.
    if abs(x - centre) < 20 and seam - 12 < y < seam + 36:
        colour = GOLD if abs(x - centre) < 17 and seam - 9 < y < seam + 33 else GOLD_DARK
        if math.hypot(x - centre, y - (seam + 8)) < 5 or (abs(x - centre) < 2.5 and seam + 8 < y < seam + 22):
            colour = OUTLINE
    return colour + (255,)


def rays(x, y, size=512):
    dx, dy = x - size / 2, y - size / 2
    r = math.hypot(dx, dy) / (size / 2)
    if r >= 1:
        return (0, 0, 0, 0)
    angle = math.atan2(dy, dx)
    ray = 0.5 + 0.5 * math.cos(angle * 16)
    strength = (ray ** 3) * (1 - r) ** 1.5
    glow = max(0.0, 1 - r * 1.6) ** 2
    alpha = min(1.0, strength * 0.9 + glow * 0.8)
    colour = mix((255, 160, 40), (255, 244, 190), min(1.0, glow + ray * 0.3))
    return colour + (round(alpha * 255),)


def draw(path, width, height, pixel):
    rows = [bytearray(b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(width))) for y in range(height)]
    png_image.write(path, width, height, 4, rows)


OUT.mkdir(parents=True, exist_ok=True)
draw(OUT / "chest.png", 256, 224, chest)
draw(OUT / "rays.png", 512, 512, rays)
