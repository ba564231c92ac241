#!/usr/bin/env python3
"""Writes Lagoon Crossing (assets/scenes/lagoon_crossing.json), the level across water: a jump over a pool,
a river crossed by its bridge, a second river crossed on a sliding raft (the moving platform), a road along a
lagoon of pools and a last jump over a pool to the finish.

The way (world axes, metres; a heading of 0 faces +z, 90 faces +x):
- the start gate at (0, 0, -30), road north along x = 0 and a right turn at z = 55 to head east along z = 80;
- checkpoint 1 at x = 60, then the pool jump: the jump ramp's lip at the west edge of the pool at (120, 0, 80),
  the landing ramp 10 m on, its deck floating on the water;
- a left turn at x = 175 to head north along x = 200; checkpoint 2 at z = 125, the bridge over the river at
  z = 160, checkpoint 3 at z = 245, the raft over the river at z = 280 (it slides 8 m along the river and back,
  and always spans the road: it is 30 m long);
- a left turn at z = 335 to head west along z = 360, between the pools of the lagoon, checkpoint 4 at x = 60;
- a right turn at x = -55 to head north along x = -80, checkpoint 5 at z = 400, the last jump over a pool
  turned across the road at (-80, 0, 480), and the finish gate at z = 540.
A car that falls into a pool or a river stalls there and drowns; the Respawn button returns it to the last
checkpoint with its engine running.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_level_lagoon_crossing.py
"""
import math
import random

import level_scene
import scene_json
from course_layout import distance_to_line, road, turn
from level_scene import forward, inline_piece, piece

NAME, NEXT = "Lagoon Crossing", "Spike Gauntlet"
TILE = 40
XS = range(-120, 241, TILE)   # the ground's tile centres
ZS = range(-40, 601, TILE)
RIVER_ZS = (160, 280)
BRIDGE_X = 200
RAFT_Z = 280
LAGOON_WATER = "materials/lagoon_water.material.json"  # the water shader in the lagoon's blue-green
# The pools in place of ground tiles: those of the two jumps (the second turned across the road) and the lagoon.
JUMP_POOLS = {(120, 80): 0, (-80, 480): 90}
LAGOON_POOLS = [(40, 320), (120, 320), (80, 400), (160, 400), (0, 440)]


def tinted(node):
    """The node tree with its water surfaces in the lagoon's water."""
    for child in node.get("children", []):
        if child.get("name") == "Water Surface":
            for c in child["components"]:
                if c["type"] == "MeshRenderer":
                    c["material"] = "@" + LAGOON_WATER
        tinted(child)
    return node


def write_water_material():
    (scene_json.ASSETS / LAGOON_WATER).write_text(
        '{"blendMode": "Transparent", "shader": "Water", "colors": {"_Color": [0.08, 0.56, 0.58, 0.5]}}\n')


def water_tile(name, position, yaw=0):
    node = tinted(inline_piece(name, position, yaw, label=f"{name.replace('_', ' ').title()} {position[0]} {position[2]}"))
    if name == "pool" and yaw:
        # A current in world axes: turned with the pool, it still runs towards the pool's exit ramp.
        h = math.radians(yaw)
        for child in node["children"]:
            for c in child.get("components", []):
                if c["type"] == "WaterScript":
                    c["flow"] = [round(-1.5 * math.sin(h), 6), 0, round(-1.5 * math.cos(h), 6)]
    return node


def pool_jump(pool_at, heading, label):
    """The jump ramp's lip at the pool's near edge and the landing ramp 10 m on, its deck floating on the
    water (the RWD Car at the speed it has from the run-up flies some 14 m)."""
    f = forward(heading)
    near, far = 8.0, 2.0
    lip_run = 2.5 / math.tan(math.radians(15))
    foot = [round(pool_at[0] - f[0] * (near + lip_run), 3), 0, round(pool_at[2] - f[2] * (near + lip_run), 3)]
    landing = [round(pool_at[0] + f[0] * far, 3), 0, round(pool_at[2] + f[2] * far, 3)]
    return [piece("jump_ramp", foot, heading, label=f"{label} Ramp"),
            piece("landing_ramp", landing, heading, label=f"{label} Landing")], foot, landing


def raft():
    """The moving platform stretched to 30 m along the river and 20 m across it, sliding 8 m: the 22 m of the
    river it always spans are centred on the road. Its deck lies level with the banks' tops and ends where
    they begin, so a wheel rolls on and off it without meeting an edge."""
    node = inline_piece("moving_platform", [BRIDGE_X - 4, 0, RAFT_Z], label="Raft")
    node["scale"] = [2.5, 1, 20 / 12]
    for c in node["components"]:
        if c["type"] == "PlatformMover":
            c["travel"], c["period"] = [8, 0, 0], 8
    return node


def course():
    nodes, centre_line = [], []

    def lay(start, heading, length, label):
        pieces, end = road(start, heading, length, label)
        nodes.extend(pieces)
        centre_line.append((start, end))
        return end

    def bend(entry, heading, right, label):
        node, out, h = turn(entry, heading, right, label)
        nodes.append(node)
        centre_line.append((entry, out))
        return out, h

    # The start and the first pool jump.
    at = lay([0, 0, -40], 0, 95, "Start Road")
    at, h = bend(at, 0, True, "First Turn")
    jump, foot, landing = pool_jump([120, 0, 80], 90, "Pool Jump")
    lay(at, h, foot[0] - at[0], "Run-up Road")
    nodes += jump
    centre_line.append((foot, landing))
    landing_end = [landing[0] + 2 + 2.5 / math.tan(math.radians(8)), 0, 80]
    at = lay([round(landing_end[0], 3), 0, 80], 90, round(175 - landing_end[0], 3), "Landing Road")
    # North over the bridge and the raft.
    at, h = bend(at, 90, False, "Bridge Turn")
    # The roads stop at the river tiles' edges (their banks' grass lies level with a road); grass leads on to
    # the bridge and the raft.
    lay(at, 0, (RIVER_ZS[0] - TILE / 2) - at[2], "Bridge Road")
    at = lay([BRIDGE_X, 0, RIVER_ZS[0] + TILE / 2], 0, (RAFT_Z - TILE / 2) - (RIVER_ZS[0] + TILE / 2), "Raft Road")
    centre_line.append(([BRIDGE_X, 0, RIVER_ZS[0] - TILE / 2], [BRIDGE_X, 0, RAFT_Z + TILE / 2]))
    at = lay([BRIDGE_X, 0, RAFT_Z + TILE / 2], 0, 335 - (RAFT_Z + TILE / 2), "Lagoon Road")
    # West along the lagoon, then north to the last jump and the finish.
    at, h = bend(at, 0, False, "Lagoon Turn")
    at = lay(at, h, at[0] - (-55), "Shore Road")
    at, h = bend(at, h, True, "Last Turn")
    jump, foot, landing = pool_jump([-80, 0, 480], 0, "Last Jump")
    lay(at, h, foot[2] - at[2], "Last Run-up")
    nodes += jump
    centre_line.append((foot, landing))
    landing_end = landing[2] + 2 + 2.5 / math.tan(math.radians(8))
    lay([-80, 0, round(landing_end, 3)], 0, round(570 - landing_end, 3), "Finish Road")

    nodes += [
        piece("start_gate", [0, 0, -30]),
        piece("checkpoint", [60, 0, 80], 90, label="Checkpoint 1"),
        piece("checkpoint", [BRIDGE_X, 0, 125], 0, label="Checkpoint 2"),
        piece("checkpoint", [BRIDGE_X, 0, 245], 0, label="Checkpoint 3"),
        piece("checkpoint", [60, 0, 360], 270, label="Checkpoint 4"),
        piece("checkpoint", [-80, 0, 400], 0, label="Checkpoint 5"),
        piece("arrow_sign", [-3, 0, 93], 0, label="Arrow First Turn"),
        piece("arrow_sign", [-93, 0, 362], 270, label="Arrow Last Turn"),
        raft(),
    ]
    # Cones funnel the way onto the bridge and the raft.
    for z0 in (RIVER_ZS[0] - 13, RAFT_Z - 12):
        for side in (-1, 1):
            for k, dz in enumerate((-14, -9, -4)):
                half = 3.8 if z0 == RIVER_ZS[0] - 13 else 6
                nodes.append(piece("cone", [BRIDGE_X + side * (half + 0.6 * (-dz - 4) / 5), 0, z0 + dz],
                                   label=f"Cone {z0} {side} {k}"))
    return nodes, centre_line


def ground():
    water = {(x, z): "pool" for x, z in LAGOON_POOLS} | {k: "pool" for k in JUMP_POOLS}
    for z in RIVER_ZS:
        for x in XS:
            water[(x, z)] = "river_bridge" if (x, z) == (BRIDGE_X, RIVER_ZS[0]) else "river"
    nodes = []
    for x in XS:
        for z in ZS:
            if (x, z) in water:
                nodes.append(water_tile(water[(x, z)], [x, 0, z], JUMP_POOLS.get((x, z), 0)))
            else:
                nodes.append(piece("ground_tile", [x, 0, z], label=f"Ground Tile {x} {z}"))
    # Out to the horizon: the rivers run on under stretched tiles, grass everywhere else.
    west, east = XS[0] - TILE / 2, XS[-1] + TILE / 2
    south, north = ZS[0] - TILE / 2, ZS[-1] + TILE / 2
    far = 1200
    for z in ZS:
        for label, x0, x1 in (("West", -far, west), ("East", east, far)):
            if z in RIVER_ZS:
                node = water_tile("river", [(x0 + x1) / 2, 0, z])
                node["name"] = f"Outer River {label} {z}"
            else:
                node = piece("ground_tile", [(x0 + x1) / 2, 0, z], label=f"Outer {label} {z}")
            node["scale"] = [(x1 - x0) / TILE, 1, 1]
            nodes.append(node)
    for label, z0, z1 in (("South", -far, south), ("North", north, far)):
        nodes.append(piece("ground_tile", [0, 0, (z0 + z1) / 2], label=f"Outer {label}",
                           scale=[2 * far / TILE, 1, (z1 - z0) / TILE]))
    return nodes, water


def palm(position, yaw, lean, label):
    """A palm of primitives: a leaning trunk (its only collider) under a crown of drooping fronds."""
    trunk_height = 7.0
    fronds = [{"name": f"Frond {k}", "position": [round(2.1 * math.sin(math.radians(60 * k)), 3), -0.5,
                                                  round(2.1 * math.cos(math.radians(60 * k)), 3)],
               "rotation": [22, 60 * k, 0],
               "components": [{"type": "MeshRenderer", "primitive": "Box", "size": [1.1, 0.12, 4.4],
                               "_Color": "#3f9440" if k % 2 else "#5aad3c"}]} for k in range(6)]
    crown = {"name": "Crown", "position": [0, trunk_height, 0], "children": fronds + [
        {"name": "Coconuts", "position": [0, -0.35, 0], "components": [
            {"type": "MeshRenderer", "primitive": "Box", "size": [0.8, 0.55, 0.8], "_Color": "#6a4a22"}]}]}
    trunk = {"name": "Trunk", "position": [0, trunk_height / 2, 0], "components": [
        {"type": "BoxCollider", "size": [0.5, trunk_height, 0.5]},
        {"type": "MeshRenderer", "primitive": "Cylinder", "size": [0.5, trunk_height, 0.5], "_Color": "#9a7a52"}]}
    return {"name": label, "position": position, "rotation": [0, yaw, lean], "children": [trunk, crown]}


def scenery(centre_line, water):
    """Palms on the tiles beside the water, pines further off, and rocks, scattered clear of the road."""
    rng = random.Random(9)
    nodes = []
    for x in XS:
        for z in ZS:
            if (x, z) in water:
                continue
            shore = any((x + dx, z + dz) in water for dx in (-TILE, 0, TILE) for dz in (-TILE, 0, TILE))
            for k in range(3):
                p = (x + rng.uniform(-18, 18), z + rng.uniform(-18, 18))
                if distance_to_line(p, centre_line) < 16:
                    continue
                at, yaw = [round(p[0], 2), 0, round(p[1], 2)], round(rng.uniform(0, 360))
                if k < 2 and shore:
                    nodes.append(palm(at, yaw, round(rng.uniform(3, 9)), f"Palm {x} {z} {k}"))
                elif k < 2:
                    nodes.append(piece("tree", at, yaw, label=f"Tree {x} {z} {k}"))
                else:
                    s = round(rng.uniform(0.7, 1.6), 2)
                    nodes.append(piece("rock", at, yaw, label=f"Rock {x} {z}", scale=[s, s, s]))
    return nodes


def main():
    write_water_material()
    nodes, centre_line = course()
    tiles, water = ground()
    scene = level_scene.level_scene(
        NAME, NEXT, spawn=[0, 1, -45], heading=0, course=tiles + nodes + scenery(centre_line, water),
        finish=([-80, 0, 540], 0), sun=[68, 35],
        environment={"sunColor": "#fff6e4", "ambientSky": "#7fb4c8", "ambientGround": "#5a6a50",
                     "skyZenith": "#1f7fd8", "skyHorizon": "#bfe8ee", "skyGround": "#9fd0d4",
                     "fogStart": 110, "fogEnd": 640})
    level_scene.write_level("lagoon_crossing", scene, [
        "Lagoon Crossing: across water, from the start gate over a pool, a bridge, a raft, along a lagoon and",
        "over a last pool to the finish gate."], "make_level_lagoon_crossing.py")
    print("wrote assets/scenes/lagoon_crossing.json")


if __name__ == "__main__":
    main()
