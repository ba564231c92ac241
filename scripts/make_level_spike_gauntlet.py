#!/usr/bin/env python3
"""Writes Spike Gauntlet (assets/scenes/spike_gauntlet.json), the level of spike strips between repair pads,
through an industrial yard at dusk: grey concrete, warehouses, stacked containers and hazard stripes.

The way (world axes, metres; a heading of 0 faces +z, 90 faces +x) runs on a 10 m road in three legs, each a
slalom of strips that a good line misses (a strip covers 6 m of the road's 10 on one side), then a row of
strips across the whole road between walls of barriers, which pops the tyres of every car, then a repair pad
that mends them:
- the start gate at (0, 0, -30), north along x = 0: slalom strips at z = 30 to 111, the first row at
  z = 150, the first repair pad at z = 190, checkpoint 1 at z = 250, a right turn at z = 340;
- east along z = 365: checkpoint 2 at x = 50, slalom at x = 95 to 176, the second row at x = 215, the second
  pad at x = 255, a left turn at x = 275;
- north along x = 300: checkpoint 3 at z = 420, slalom at z = 460 to 541, the third row at z = 580, the third
  pad at z = 620 and the finish gate at z = 660.
A car that misses a pad drives on with popped tyres (less grip, riding lower) to the next one.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_level_spike_gauntlet.py
"""
import random

import level_scene
from course_layout import along, distance_to_line, road, turn
from level_scene import forward, inline_piece, piece

NAME, NEXT = "Spike Gauntlet", "Drift Harbour"
TILE = 40
XS = range(-80, 401, TILE)
ZS = range(-40, 721, TILE)
CONCRETE = "@materials/piece_concrete.material.json"
HAZARD = "@materials/piece_hazard.material.json"
YARD = "#9a9a9e"  # tints the concrete ground a little darker than the road's kerbs


def concrete_tile(position, label, scale=None):
    """A ground tile paved in concrete."""
    node = inline_piece("ground_tile", position, label=label)
    for c in node["components"]:
        if c["type"] == "MeshRenderer":
            c["material"], c["_Color"] = CONCRETE, YARD
    if scale:
        node["scale"] = scale
    return node


def box(name, position, size, colour=None, material=None, yaw=0, solid=True):
    renderer = {"type": "MeshRenderer", "primitive": "Box", "size": size}
    if material:
        renderer["material"] = material
    if colour:
        renderer["_Color"] = colour
    node = {"name": name, "position": [round(v, 3) for v in position], "components": [renderer]}
    if solid:
        node["components"].insert(0, {"type": "BoxCollider", "size": size})
    if yaw:
        node["rotation"] = [0, yaw, 0]
    return node


def leg(start, heading, label, length):
    """A leg of the gauntlet from start along heading: a slalom of four strips from 70 m on, alternately on
    the left and the right of the road, a row of two strips across the whole road at 150 m between walls of
    barriers, and a repair pad at 190 m. Returns the nodes and the leg's end."""
    f = forward(heading)
    right = [f[2], 0, -f[0]]

    def at(distance, offset):
        p = along(start, heading, distance)
        return [round(p[0] + right[0] * offset, 3), 0, round(p[2] + right[2] * offset, 3)]

    nodes, end = road(start, heading, length, f"{label} Road")
    for k, distance in enumerate((70, 97, 124, 151)):
        side = -1 if k % 2 == 0 else 1
        nodes.append(piece("spike_strip", at(distance, side * 2), heading, label=f"{label} Slalom Strip {k}"))
        # A hazard board on the road's edge beside each strip.
        board = at(distance + 1.5, side * 5.6)
        nodes.append(box(f"{label} Slalom Board {k}", [board[0], 0.4, board[2]],
                         [0.3, 0.8, 3] if f[0] == 0 else [3, 0.8, 0.3], material=HAZARD))
    row = 190
    nodes += [piece("spike_strip", at(row, side), heading, label=f"{label} Row Strip {side}") for side in (-3, 3)]
    for side in (-1, 1):
        for k in range(-3, 4):
            nodes.append(piece("barrier", at(row + 1.5 + 4 * k, side * 6.4), heading + 90,
                               label=f"{label} Row Barrier {side} {k}"))
    nodes.append(piece("repair_pad", at(row + 40, 0), heading, label=f"{label} Repair Pad"))
    return nodes, end


def course():
    nodes, centre_line = [], []

    def lay(pieces_and_end, start):
        pieces, end = pieces_and_end
        nodes.extend(pieces)
        centre_line.append((start, end))
        return end

    def bend(entry, heading, right, label):
        node, out, h = turn(entry, heading, right, label)
        nodes.append(node)
        centre_line.append((entry, out))
        return out, h

    at = lay(leg([0, 0, -40], 0, "North", 380), [0, 0, -40])
    at, h = bend(at, 0, True, "East Turn")
    at = lay(leg(at, h, "East", 250), at)
    at, h = bend(at, h, False, "North Turn")
    lay(leg(at, h, "Last", 300), at)
    nodes += [
        piece("start_gate", [0, 0, -30]),
        piece("checkpoint", [0, 0, 250], 0, label="Checkpoint 1"),
        piece("checkpoint", [50, 0, 365], 90, label="Checkpoint 2"),
        piece("checkpoint", [300, 0, 420], 0, label="Checkpoint 3"),
        piece("arrow_sign", [-3, 0, 378], 0, label="Arrow East Turn"),
    ]
    return nodes, centre_line


def ground():
    nodes = [concrete_tile([x, 0, z], f"Yard {x} {z}") for x in XS for z in ZS]
    west, east = XS[0] - TILE / 2, XS[-1] + TILE / 2
    south, north = ZS[0] - TILE / 2, ZS[-1] + TILE / 2
    far = 1200
    for label, x0, x1, z0, z1 in (("West", -far, west, -far, far), ("East", east, far, -far, far),
                                  ("South", west, east, -far, south), ("North", west, east, north, far)):
        nodes.append(concrete_tile([(x0 + x1) / 2, 0, (z0 + z1) / 2], f"Outer Yard {label}",
                                   scale=[(x1 - x0) / TILE, 1, (z1 - z0) / TILE]))
    return nodes


def scenery(centre_line):
    """Warehouses along the way, stacks of containers, chimneys and lamp posts, clear of the road."""
    rng = random.Random(10)
    nodes = []
    container_colours = ["#8c3b2a", "#2f5d8a", "#c48a2a", "#3f6e48", "#7a7a80"]
    for x in XS:
        for z in ZS:
            p = (x + rng.uniform(-12, 12), z + rng.uniform(-12, 12))
            clear = distance_to_line(p, centre_line)
            kind = rng.random()
            yaw = rng.choice((0, 90))
            if clear > 34 and kind < 0.45:
                w, d, hgt = rng.uniform(24, 36), rng.uniform(14, 22), rng.uniform(8, 14)
                size = [w, hgt, d] if yaw == 0 else [d, hgt, w]
                nodes.append(box(f"Warehouse {x} {z}", [p[0], hgt / 2, p[1]], size, "#8e9096", CONCRETE))
                nodes.append(box(f"Warehouse Stripe {x} {z}", [p[0], 1.0, p[1]],
                                 [size[0] + 0.1, 0.6, size[2] + 0.1], material=HAZARD, solid=False))
                nodes.append(box(f"Warehouse Roof {x} {z}", [p[0], hgt + 0.3, p[1]],
                                 [size[0] + 0.6, 0.6, size[2] + 0.6], "#4a4c52"))
            elif clear > 14 and kind < 0.8:
                for level in range(rng.randint(1, 3)):
                    size = [12, 2.6, 2.4] if yaw == 0 else [2.4, 2.6, 12]
                    nodes.append(box(f"Container {x} {z} {level}", [p[0], 1.3 + 2.6 * level, p[1]], size,
                                     rng.choice(container_colours)))
            elif clear > 10:
                nodes.append(box(f"Lamp Post {x} {z}", [p[0], 4, p[1]], [0.3, 8, 0.3], "#3a3a3e"))
                nodes.append(box(f"Lamp {x} {z}", [p[0], 8.1, p[1]], [1.2, 0.3, 0.6], "#ffd890", solid=False))
    for i, (x, z) in enumerate(((-60, 120), (120, 480), (380, 260))):
        nodes.append({"name": f"Chimney {i}", "position": [x, 20, z], "components": [
            {"type": "BoxCollider", "size": [4, 40, 4]},
            {"type": "MeshRenderer", "primitive": "Cylinder", "size": [4, 40, 4], "_Color": "#6a5e58"}]})
        nodes.append(box(f"Chimney Band {i}", [x, 36, z], [4.3, 1.5, 4.3], material=HAZARD, solid=False))
    return nodes


def main():
    nodes, centre_line = course()
    scene = level_scene.level_scene(
        NAME, NEXT, spawn=[0, 1, -45], heading=0, course=ground() + nodes + scenery(centre_line),
        finish=([300, 0, 660], 0), sun=[10, 250],
        environment={"sunColor": "#ffb070", "ambientSky": "#6a5a70", "ambientGround": "#4a3c34",
                     "skyZenith": "#2c2c58", "skyHorizon": "#e0864a", "skyGround": "#5a4a48",
                     "fogStart": 70, "fogEnd": 520})
    level_scene.write_level("spike_gauntlet", scene, [
        "Spike Gauntlet: spike strips between repair pads through an industrial yard at dusk, from the start",
        "gate in three legs to the finish gate."], "make_level_spike_gauntlet.py")
    print("wrote assets/scenes/spike_gauntlet.json")


if __name__ == "__main__":
    main()
