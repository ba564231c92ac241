#!/usr/bin/env python3
"""Writes Hill Country (assets/scenes/hill_country.json): a road winding up and over green rolling hills, its
crests humped so that a car driven over them at speed lifts off, and long descents between them, under a
clear midday sky.

The ground is the terrain_hill_country piece (a 520 m heightfield centred on the origin, its collider its
triangle mesh) inside a field of ground tiles, with bigger hills (the far_hills piece, scaled up) round
the horizon. The road and its heights come from scripts/hill_country_terrain.py: it starts at (0, 0, -250) in
the south, heading north, and ends at (175, 0, 250); the start gate stands 20 m along it, the finish gate 20 m
before its end, checkpoints every CHECKPOINT_EVERY metres between. Trees and rocks stand on the hillsides
away from the road.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_level_hill_country.py
"""
import math

import hill_country_terrain as hc
import level_scene
from level_scene import piece

TILE = 40.0
CHECKPOINT_EVERY = 400.0
CLEAR = hc.ROAD_HALF + hc.SHOULDER + 4  # no tree or rock nearer the road's middle than this


def ground():
    """The terrain, ground tiles round it out to the haze, and big hills on the horizon."""
    half, far = hc.SIZE / 2, 1600.0
    nodes = [piece("terrain_hill_country", [0, 0, 0])]
    for label, x0, x1, z0, z1 in (("West", -far, -half, -far, far), ("East", half, far, -far, far),
                                  ("South", -half, half, -far, -half), ("North", -half, half, half, far)):
        nodes.append(piece("ground_tile", [(x0 + x1) / 2, 0, (z0 + z1) / 2], label=f"Field {label}",
                           scale=[(x1 - x0) / TILE, 1, (z1 - z0) / TILE]))
    for k, (x, z, s, yaw) in enumerate(((-520, 120, 6, 0), (-480, -380, 5, 90), (80, -560, 7, 30), (560, -200, 6, 200),
                                        (540, 320, 5, 120), (120, 600, 7, 60), (-300, 560, 6, 160))):
        nodes.append(piece("far_hills", [x, 0, z], yaw, f"Far Hills {k}", [s, s, s]))
    return nodes


def _random(seed):
    # A small fixed sequence in 0..1, so the scenery stands in the same places every time the script runs.
    state = seed
    while True:
        state = (state * 1103515245 + 12345) % 2147483648
        yield state / 2147483648


def _road_distance(x, z):
    return min(math.hypot(x - rx, z - rz) for rx, rz in hc.ROAD[::3])


def scenery(heights):
    """Trees in loose groves on the hillsides and rocks among them, none near the road."""
    nodes = []
    rand = _random(7)
    groves = [(-200, -150), (-90, -210), (60, -170), (150, -150), (-210, 0), (-60, -80), (100, -40), (230, 40),
              (0, 30), (-200, 120), (-40, 160), (80, 110), (150, 100), (-180, 230), (20, 250), (220, 230),
              (-120, 60), (60, 30)]
    for g, (gx, gz) in enumerate(groves):
        for k in range(9):
            x = gx + (next(rand) - 0.5) * 60
            z = gz + (next(rand) - 0.5) * 60
            if abs(x) > hc.SIZE / 2 - 5 or abs(z) > hc.SIZE / 2 - 5 or _road_distance(x, z) < CLEAR:
                continue
            s = round(0.8 + next(rand) * 0.7, 2)
            nodes.append(piece("tree", [round(x, 2), round(hc.height_at(heights, x, z) - 0.1, 3), round(z, 2)],
                               round(next(rand) * 360), f"Tree {g} {k}", [s, s, s]))
    for k in range(40):
        x = (next(rand) - 0.5) * (hc.SIZE - 20)
        z = (next(rand) - 0.5) * (hc.SIZE - 20)
        if _road_distance(x, z) < CLEAR:
            continue
        s = round(0.6 + next(rand) * 1.4, 2)
        nodes.append(piece("rock", [round(x, 2), round(hc.height_at(heights, x, z) - 0.3 * s, 3), round(z, 2)],
                           round(next(rand) * 360), f"Rock {k}", [s, s, s]))
    return nodes


def gate_at(name, s, label=None):
    (x, y, z), heading = hc.road_at(s)
    return piece(name, [round(x, 3), round(y, 3), round(z, 3)], round(heading, 2), label)


def turns(heights):
    """Arrow signs on the outside of the sharp bends, facing the way in: where the road turns more than 40
    degrees over the next 60 m."""
    nodes = []
    s, last = 60.0, -200.0
    while s < hc.LENGTH - 100:
        _, h0 = hc.road_at(s)
        _, h1 = hc.road_at(s + 60)
        turn = (h1 - h0 + 180) % 360 - 180
        if abs(turn) > 40 and s - last > 150:
            (x, y, z), heading = hc.road_at(s + 30)
            side = 1 if turn < 0 else -1  # the outside of the bend
            h = math.radians(heading)
            ox, oz = math.cos(h) * side * (hc.ROAD_HALF + 4), -math.sin(h) * side * (hc.ROAD_HALF + 4)
            # The board faces back down the road, its chevrons pointing the way it bends.
            nodes.append(piece("arrow_sign" if turn > 0 else "arrow_sign_left",
                               [round(x + ox, 2), round(hc.height_at(heights, x + ox, z + oz) - 0.1, 2), round(z + oz, 2)],
                               round(heading, 1), f"Arrow {len(nodes)}"))
            last = s
        s += 10
    return nodes


def main():
    heights, _ = hc.height_grid()
    nodes = ground() + scenery(heights) + turns(heights)
    nodes.append(gate_at("start_gate", 20.0))
    s = CHECKPOINT_EVERY
    while s < hc.LENGTH - 200:
        nodes.append(gate_at("checkpoint", s, f"Checkpoint {int(s)}"))
        s += CHECKPOINT_EVERY
    (fx, fy, fz), fheading = hc.road_at(hc.LENGTH - 20)
    environment = {
        # High summer noon: a white sun high in the south-east, a deep blue sky, little haze, a long view.
        "sunColor": [1.0, 0.97, 0.9, 1], "sunSize": 2.2,
        "ambientSky": [0.46, 0.54, 0.66, 1], "ambientGround": [0.3, 0.32, 0.22, 1],
        "skyZenith": [0.16, 0.4, 0.86, 1], "skyHorizon": [0.7, 0.84, 0.96, 1], "skyGround": [0.6, 0.7, 0.6, 1],
        "fogStart": 220, "fogEnd": 1500}
    (sx, sy, sz), sheading = hc.road_at(6.0)
    scene = level_scene.level_scene("Hill Country", "Grand Tour", [sx, round(sy + 1, 2), sz], round(sheading, 1),
                                    nodes, ([round(fx, 3), round(fy, 3), round(fz, 3)], round(fheading, 2)),
                                    sun=[62, 330], environment=environment, far_clip=1600)
    level_scene.write_level("hill_country", scene, [
        "Hill Country: a road winding up and over green rolling hills, with humped crests that lift the car,",
        "under a clear midday sky."], "make_level_hill_country.py")


if __name__ == "__main__":
    main()
