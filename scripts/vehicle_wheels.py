"""Tyres and rims for the vehicle bodies: round solids about the z axis (the axle), centred on the origin and
the same on both faces, so one mesh serves a wheel on either side whichever way its node turns it.

A tyre's tread lies exactly at its radius and its tread faces alternate two shades of rubber, so a spinning
wheel is seen to spin; the rim fills the tyre's bore.
"""
import math

from vehicle_mesh import box, hexa, lathe, shade

RUBBER = (0.09, 0.09, 0.1, 1)
TREAD = (0.06, 0.06, 0.065, 1)
TREAD_STRIPE = (0.14, 0.14, 0.15, 1)
WHITEWALL = (0.9, 0.9, 0.88, 1)
CHROME = (0.82, 0.84, 0.88, 1)
STEEL = (0.55, 0.57, 0.6, 1)
DARK_METAL = (0.18, 0.18, 0.2, 1)


def segments_for(radius):
    # Enough facets that a wheel reads round at the sizes a phone shows it.
    return 18 if radius < 0.3 else 20 if radius < 0.5 else 24 if radius < 0.8 else 32


def tyre(radius, width, bore, style="road", segments=None):
    """A tyre of outer `radius` and `width` around a rim of radius `bore`. Styles: "road", "whitewall",
    "dual" (two tyres side by side, a groove between), "slick" (flat and wide), "knobby" (lugs on the
    shoulders), "bike" (round section), "band" (a thin rubber ring: road wheels, the monowheel)."""
    n = segments or segments_for(radius)
    w, r, ri = width / 2, radius, bore
    side = r - ri
    if style == "bike":
        profile = [(ri, -0.3 * w), (ri + 0.45 * side, -w), (r - 0.2 * side, -0.75 * w), (r, -0.3 * w),
                   (r, 0.3 * w), (r - 0.2 * side, 0.75 * w), (ri + 0.45 * side, w), (ri, 0.3 * w)]
        colors = [RUBBER] * 7 + [None]
        stripes = [None] * 8
        stripes[3] = TREAD_STRIPE
        colors[3] = TREAD
        return lathe(profile, n, colors, stripes)
    if style == "band":
        profile = [(ri, -w), (r - 0.15 * side, -w), (r, -0.8 * w), (r, 0.8 * w), (r - 0.15 * side, w), (ri, w)]
        return lathe(profile, n, [RUBBER, RUBBER, TREAD, RUBBER, RUBBER, None],
                     [None, None, TREAD_STRIPE, None, None, None])
    if style == "dual":
        profile = [(ri, -0.96 * w), (r - 0.12 * side, -w), (r, -0.9 * w), (r, -0.12 * w), (r - 0.3 * side, 0.0),
                   (r, 0.12 * w), (r, 0.9 * w), (r - 0.12 * side, w), (ri, 0.96 * w)]
        colors = [RUBBER, RUBBER, TREAD, RUBBER, RUBBER, TREAD, RUBBER, RUBBER, None]
        stripes = [None, None, TREAD_STRIPE, None, None, TREAD_STRIPE, None, None, None]
        return lathe(profile, n, colors, stripes)
    if style == "knobby":
        return knobby_tyre(radius, width, bore, n)
    shoulder = 0.06 * side if style == "slick" else 0.14 * side
    tread = 0.9 if style == "slick" else 0.78
    profile = [(ri, -0.94 * w), (ri + 0.55 * side, -w), (r - shoulder, -0.97 * w), (r, -tread * w),
               (r, tread * w), (r - shoulder, 0.97 * w), (ri + 0.55 * side, w), (ri, 0.94 * w)]
    wall = WHITEWALL if style == "whitewall" else RUBBER
    colors = [wall, RUBBER, RUBBER, TREAD, RUBBER, RUBBER, wall, None]  # the bore is hidden by the rim
    stripes = [None, None, None, None if style == "slick" else TREAD_STRIPE, None, None, None, None]
    return lathe(profile, n, colors, stripes)


def knobby_tyre(radius, width, bore, n):
    # A carcass whose middle band is at the full radius, with lugs standing up to it on alternate sides.
    w, r, ri = width / 2, radius, bore
    low = r - 0.07 * (r - ri)
    profile = [(ri, -0.94 * w), (ri + 0.5 * (r - ri), -w), (low, -0.92 * w), (low, -0.3 * w), (r, -0.22 * w),
               (r, 0.22 * w), (low, 0.3 * w), (low, 0.92 * w), (ri + 0.5 * (r - ri), w), (ri, 0.94 * w)]
    colors = [RUBBER, RUBBER, RUBBER, RUBBER, TREAD, RUBBER, RUBBER, RUBBER, RUBBER, None]
    m = lathe(profile, n, colors, [None, None, None, None, TREAD_STRIPE, None, None, None, None, None])
    for s in range(n):
        t0 = 2 * math.pi * (s + 0.12) / n
        t1 = 2 * math.pi * (s + 0.88) / n
        z0, z1 = (-w, -0.26 * w) if s % 2 else (0.26 * w, w)
        corners = []
        for i in range(8):
            t = t1 if i & 1 else t0
            rr = r if i & 2 else low - 0.01
            corners.append((rr * math.cos(t), rr * math.sin(t), z1 if i & 4 else z0))
        m.add(hexa(corners, {"-x": RUBBER, "+x": RUBBER, "+y": TREAD, "-z": RUBBER, "+z": RUBBER}))
    return m


def rim(radius, width, style="spokes", color=CHROME, spokes=5, segments=None):
    """A rim of outer `radius` (a little over its tyre's bore, so no gap shows) and `width`. Styles: "spokes"
    (a dark dish behind bright spokes), "steel" (a plain pressed disc with a hub), "dish" (deep truck wheel
    with lug nuts), "ring" (a bare hoop: the monowheel)."""
    n = segments or 16
    r, w = radius, width / 2
    if style == "ring":
        profile = [(0.86 * r, -w), (r, -w), (r, w), (0.86 * r, w)]
        return lathe(profile, n, color)
    hub = 0.22 * r
    if style == "dish":
        profile = [(0.0, -0.8 * w), (hub, -0.8 * w), (hub * 1.4, -0.55 * w), (0.8 * r, -0.5 * w), (0.9 * r, -0.85 * w),
                   (r, -w), (r, w), (0.9 * r, 0.85 * w), (0.8 * r, 0.5 * w), (hub * 1.4, 0.55 * w), (hub, 0.8 * w),
                   (0.0, 0.8 * w)]
        dish = shade(color, 0.75)
        colors = [color, dish, dish, color, color, None, color, color, dish, dish, color, None]
        m = lathe(profile, n, colors)
        for s in range(spokes):  # lug nuts on both faces
            t = 2 * math.pi * s / spokes
            cx, cy = 0.4 * r * math.cos(t), 0.4 * r * math.sin(t)
            for face in (-1, 1):
                z = face * 0.54 * w
                m.add(box((cx - 0.018, cy - 0.018, min(z, z + face * 0.04)),
                          (cx + 0.018, cy + 0.018, max(z, z + face * 0.04)), CHROME))
        return m
    face = 0.45 * w if style == "spokes" else 0.6 * w
    profile = [(0.0, -0.7 * w), (hub, -0.7 * w), (hub * 1.3, -face), (0.86 * r, -face), (0.93 * r, -0.9 * w),
               (r, -w), (r, w), (0.93 * r, 0.9 * w), (0.86 * r, face), (hub * 1.3, face), (hub, 0.7 * w),
               (0.0, 0.7 * w)]
    dish = DARK_METAL if style == "spokes" else shade(color, 0.8)
    colors = [color, color, dish, color, color, None, color, color, dish, color, color, None]  # the lip is in the tyre
    m = lathe(profile, n, colors)
    if style == "spokes":
        for s in range(spokes):
            spoke = box((hub * 0.9, -0.045 * r, -0.62 * w), (0.9 * r, 0.045 * r, 0.62 * w), color)
            m.add(spoke.rotated("z", 360.0 * s / spokes))
    return m


def tank_road_wheel(radius, width, color):
    """A tank's road wheel without its rubber band: a disc with a raised hub, same on both faces."""
    w, r = width / 2, radius
    profile = [(0.0, -0.9 * w), (0.25 * r, -0.9 * w), (0.3 * r, -0.6 * w), (r, -0.6 * w), (r, 0.6 * w),
               (0.3 * r, 0.6 * w), (0.25 * r, 0.9 * w), (0.0, 0.9 * w)]
    hub = shade(color, 0.7)
    return lathe(profile, 16, [hub, hub, color, color, color, hub, hub, None])
