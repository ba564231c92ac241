#!/usr/bin/env python3
"""Writes Grand Tour (assets/scenes/grand_tour.json), the last level: one long course through the other levels'
themes, a section each, with a checkpoint between sections, in late-afternoon light.

The course, in driving order (the car starts at (0, 1, 0) facing +z):
1. the long straight to the big jump: a 15-degree jump ramp at z = 100 and its landing ramp beyond the gap;
2. a banked right turn (to heading +x) and the spike strip across the road between barriers, with the repair
   pad 50 m on;
3. a banked left turn (back to +z) onto the harbour square, a paved field with a slalom of cones down its
   left half to drift round and a clear way down its right half;
4. a right and a left curve to the river, crossed on its plank bridge;
5. the climb over the hill terrain, past the big hill's shoulder;
6. a last jump, 100 m on from the hills, and the finish gate.
The course is laid by a turtle that walks the pieces end to end, so a section's length can change without
moving the others by hand. Ground tiles (scaled) lie under everything but the river and the hills.

Run from the repository root: python3 scripts/make_level_grand_tour.py
"""
import math
import random

import level_scene
from course_path import rotate
from level_scene import piece

NAME = "Grand Tour"
SLUG = "grand_tour"
SPAWN = [0, 1, 0]
ROAD = 20.0          # a straight road piece's length
TILE = 40.0          # a ground tile's side
JUMP_TO_LANDING = 18.3  # from the jump ramp's foot to the landing ramp's deck (lip + 9 m)
JUMP_LENGTH = 40.0   # from the jump ramp's foot to past the landing ramp's foot



class Turtle:
    """Walks the course: a point on the road's middle line and the heading the road runs there."""

    def __init__(self, x, z, heading):
        self.x, self.z, self.heading = x, z, heading
        self.nodes = []

    def at(self, ahead=0.0, right=0.0):
        dx, dz = rotate(right, ahead, self.heading)
        return [round(self.x + dx, 3), 0, round(self.z + dz, 3)]

    def advance(self, metres):
        self.x, self.z = self.at(metres)[0], self.at(metres)[2]

    def put(self, name, ahead=0.0, right=0.0, turn=0, label=None, scale=None, y=0.0):
        position = self.at(ahead, right)
        position[1] = y
        self.nodes.append(piece(name, position, (self.heading + turn) % 360, label, scale))

    def straight(self, count, label):
        for i in range(count):
            self.put("road_straight", label=f"{label} Road {i + 1}")
            self.advance(ROAD)

    def turn_right(self, name, label, end):
        """A quarter turn piece (ending `end` metres right and ahead of its start) as it is made: to the right."""
        self.put(name, label=label)
        self.x, self.z = self.at(end, end)[0], self.at(end, end)[2]
        self.heading = (self.heading + 90) % 360

    def turn_left(self, name, label, end, barrier_radius=None):
        """The same piece driven from its far end: a quarter turn to the left, with barriers round its outside
        at barrier_radius metres from its centre when given."""
        if barrier_radius:
            for i, a in enumerate(range(8, 90, 11)):
                r = math.radians(a)
                self.put("barrier", barrier_radius * math.sin(r), barrier_radius * math.cos(r) - end, turn=90 - a,
                         label=f"{label} Barrier {i}")
        self.x, self.z = self.at(end, -end)[0], self.at(end, -end)[2]
        self.heading = (self.heading - 90) % 360
        self.put(name, turn=180, label=label)
        # The piece was placed with its own start here; what is driven ends here.

    def sign(self, ahead, right, label):
        """An arrow sign beside the road facing the driver, its chevrons pointing right (there is no left one:
        a left turn gets barriers round its outside instead)."""
        self.put("arrow_sign", ahead, right, label=label)

    def barriers(self, start, length, right, label):
        """A line of barriers along the road's side from `start` metres ahead."""
        for i in range(int(length // 4.5) + 1):
            self.put("barrier", start + 2 + i * 4.5, right, turn=90, label=f"{label} {i}")


def course():
    t = Turtle(0.0, -40.0, 0)
    marks = {}
    # The car starts on the road 10 m before the gate, 100 m from the big jump: full throttle from there lands
    # on the landing ramp's slope.
    t.straight(2, "Spawn")
    t.put("start_gate", 10, label="Start Gate")
    # 1. The long straight and the big jump.
    t.straight(5, "Start")
    marks["jump"] = t.at()
    t.put("jump_ramp", label="Big Jump")
    t.put("landing_ramp", JUMP_TO_LANDING, label="Big Jump Landing")
    t.barriers(-14, 12, -7, "Jump Run-in Barrier West")
    t.barriers(-14, 12, 7, "Jump Run-in Barrier East")
    t.advance(JUMP_LENGTH)
    t.straight(3, "After The Jump")
    t.put("checkpoint", -40, label="Checkpoint 1")
    t.sign(-14, -9, "Arrow Before The Banked Turn")
    # 2. The banked right turn, the spike strip and the repair pad.
    t.turn_right("banked_turn", "Banked Turn Right", 30)
    t.straight(2, "Spike Run-in")
    t.put("spike_strip", -4, label="Spike Strip", scale=[10.4 / 6, 1, 1])
    t.barriers(-24, 20, -5.6, "Spike Barrier West")
    t.barriers(-24, 20, 5.6, "Spike Barrier East")
    marks["spikes"] = t.at(-4)
    t.straight(3, "Spike Run-out")
    t.put("repair_pad", -12, label="Repair Pad")
    marks["repair"] = t.at(-12)
    for i, ahead in enumerate((-24, -20, -16)):
        for side in (-1, 1):
            t.put("cone", ahead, side * 4.8, label=f"Repair Cone {i} {side}")
    t.put("checkpoint", 0, label="Checkpoint 2")
    t.straight(1, "Before The Square")
    # 3. The banked left turn onto the harbour square: a paved field with a slalom of cones.
    t.turn_left("banked_turn", "Banked Turn Left", 30)
    t.straight(1, "Square Entry")
    marks["square"] = t.at()
    t.put("road_straight", label="Harbour Square", scale=[4, 1, 6])
    # The slalom down the square's left half, clear of the way straight through on its right half (a wheel
    # that rolls onto a cone's side crashes the car).
    for i in range(6):
        t.put("cone", 16 + i * 18, -10, label=f"Slalom Cone {i}")
    for side in (-1, 1):
        for i in range(7):
            t.put("barrier", 6 + i * 18, side * 21, turn=90, label=f"Square Edge {side} {i}")
    t.advance(120)
    t.put("checkpoint", 4, label="Checkpoint 3")
    t.straight(1, "Square Exit")
    t.sign(-6, -9, "Arrow Before The Curve Right")
    # 4. A right and a left curve to the river, crossed on its bridge.
    t.turn_right("road_curve", "Curve Right", 25)
    t.straight(1, "Between The Curves")
    t.turn_left("road_curve", "Curve Left", 25, barrier_radius=31.5)
    t.straight(2, "River Run-in")
    marks["river"] = t.at(20)  # the bridge's middle, the river tile's centre
    # The road runs on over the river tile's flat grass up to the bridge's ends (13 m either side of its middle),
    # 3 cm up: that grass lies at y = 0, not lower as a ground tile's does.
    t.put("road_straight", label="Bridge Approach South", scale=[1, 1, 0.35], y=0.03)
    t.put("road_straight", 33, label="Bridge Approach North", scale=[1, 1, 0.35], y=0.03)
    t.advance(TILE)
    t.straight(1, "River Run-out")
    t.put("checkpoint", -10, label="Checkpoint 4")
    # 5. The hill terrain, its big hill's shoulder on the road's line.
    marks["hills"] = t.at(40, 20)  # its centre: the road runs 20 m left of it
    t.advance(2 * TILE)
    t.straight(2, "After The Hills")
    t.put("checkpoint", -10, label="Checkpoint 5")
    # 6. The last jump and the finish.
    t.straight(3, "Last Run-in")
    marks["last jump"] = t.at()
    t.put("jump_ramp", label="Last Jump", scale=[1.25, 1, 1])  # as wide as the road: no edge to clip at speed
    t.put("landing_ramp", JUMP_TO_LANDING, label="Last Jump Landing")
    t.advance(JUMP_LENGTH)
    t.straight(2, "Finish Straight")
    finish = t.at(-12)
    t.straight(2, "Run-out")
    return t, marks, (finish, t.heading)


def ground(marks, extent):
    """Scaled ground tiles over the field but the river's row and the hills' square, the river's tiles right
    across, and wide fields beyond to the haze."""
    x0, x1, z0, z1 = extent
    rx, _, rz = marks["river"]
    hx, _, hz = marks["hills"]
    nodes = []

    def field(label, xa, xb, za, zb):
        if xb - xa > 0.01 and zb - za > 0.01:
            nodes.append(piece("ground_tile", [(xa + xb) / 2, 0, (za + zb) / 2], label=label,
                               scale=[round((xb - xa) / TILE, 4), 1, round((zb - za) / TILE, 4)]))

    # The tiles reach a metre under the river's and the hills' flat edges, so no crack shows where they meet.
    river_south, river_north = rz - TILE / 2 + 1, rz + TILE / 2 - 1
    hills_west, hills_east = hx - TILE + 1, hx + TILE - 1
    hills_south, hills_north = hz - TILE + 1, hz + TILE - 1
    field("Ground South", x0, x1, z0, river_south)
    field("Ground Beside The Hills West", x0, hills_west, river_north, hills_north)
    field("Ground Beside The Hills East", hills_east, x1, river_north, hills_north)
    field("Ground Before The Hills", hills_west, hills_east, river_north, hills_south)
    field("Ground North", x0, x1, hills_north, z1)
    nodes.append(piece("terrain_hills", [hx, 0, hz], label="Hill Terrain"))
    nodes.append(piece("river_bridge", [rx, 0, rz], label="River Bridge"))
    # River tiles to each side along x, the near ones one by one and the far ones stretched, out past the field.
    for k in range(1, 6):
        for side in (-1, 1):
            nodes.append(piece("river", [rx + side * k * TILE, 0, rz], label=f"River {side * k}"))
    far = 1200
    for side in (-1, 1):
        nodes.append(piece("river", [rx + side * (5.5 * TILE + far / 2), 0, rz], label=f"River Far {side}",
                           scale=[far / TILE, 1, 1]))
    field("Outer Field West", -far, x0, river_north, far)
    field("Outer Field West South", -far, x0, -far, river_south)
    field("Outer Field East", x1, far, river_north, far)
    field("Outer Field East South", x1, far, -far, river_south)
    field("Outer Field South", x0, x1, -far, z0)
    field("Outer Field North", x0, x1, z1, far)
    return nodes


def scenery(course_nodes, marks):
    """Trees and rocks along both sides of the road, a few metres off it, and none on the course's pieces, in
    the river or on the hills' line."""
    rng = random.Random(13)
    taken = [n["position"] for n in course_nodes]
    rx, _, rz = marks["river"]
    sx, _, sz = marks["square"]

    def clear(x, z):
        if any(math.hypot(x - p[0], z - p[2]) < 14 for p in taken):
            return False
        if abs(z - rz) < 24:
            return False
        return not (sx - 26 < x < sx + 26 and sz - 6 < z < sz + 126)

    nodes = []
    roads = [n for n in course_nodes if n["instance"].endswith(("road_straight.json", "road_curve.json",
                                                                "banked_turn.json"))]
    for i, road in enumerate(roads):
        x, _, z = road["position"]
        for side in (-1, 1):
            kind = "rock" if rng.random() < 0.25 else "tree"
            dx, dz = rotate(side * rng.uniform(16, 30), rng.uniform(0, 20), road.get("rotation", [0, 0, 0])[1])
            tx, tz = round(x + dx, 1), round(z + dz, 1)
            if not clear(tx, tz):
                continue
            size = round(rng.uniform(0.8, 1.5), 2) if kind == "rock" else None
            nodes.append(piece(kind, [tx, 0, tz], rng.randrange(0, 360, 15), label=f"{kind.title()} {i} {side}",
                               scale=[size, size, size] if size else None))
            taken.append([tx, 0, tz])
    return nodes


def horizon(extent):
    """Woods and big hills out in the fields, so that no view ends in a bare plain: clumps of trees some way off
    the course and hill terrain scaled up on the far fields (5 cm up, clear of the tiles' grass)."""
    x0, x1, z0, z1 = extent
    rng = random.Random(29)
    nodes = []
    clumps = [(x0 + 20, 60), (x0 + 30, 260), (x0 + 10, 700), (x1 - 20, 120), (x1 - 30, 380), (x1 - 10, 760),
              (90, 420), (120, 640), (330, 300), (20, 900), (300, 960), (-60, -80)]
    for c, (cx, cz) in enumerate(clumps):
        for i in range(9):
            x, z = round(cx + rng.uniform(-22, 22), 1), round(cz + rng.uniform(-22, 22), 1)
            s = round(rng.uniform(0.9, 1.6), 2)
            nodes.append(piece("tree", [x, 0, z], rng.randrange(0, 360, 15), label=f"Wood {c} Tree {i}",
                               scale=[s, s, s]))
    hills = [(x0 - 260, 200, 4), (x0 - 200, 700, 3), (x1 + 240, 100, 4), (x1 + 300, 820, 5), (150, z1 + 200, 4),
             (-200, z0 - 250, 3), (500, z0 - 300, 4)]
    for i, (x, z, s) in enumerate(hills):
        nodes.append({**piece("far_hills", [x, 0.05, z], (i * 70) % 360, label=f"Far Hills {i}",
                              scale=[s, s * 0.8, s])})
    return nodes


def main():
    t, marks, finish = course()
    xs = [n["position"][0] for n in t.nodes]
    zs = [n["position"][2] for n in t.nodes]
    extent = (min(xs) - 100, max(xs) + 100, min(zs) - 80, max(zs) + 100)
    nodes = ground(marks, extent) + t.nodes + scenery(t.nodes, marks) + horizon(extent)
    # Late afternoon: a low sun from ahead and to the left of the start, warm light, a gold horizon.
    environment = {"sunColor": [1.0, 0.8, 0.55, 1], "sunSize": 3.2,
                   "ambientSky": [0.46, 0.42, 0.46, 1], "ambientGround": [0.34, 0.26, 0.18, 1],
                   "skyZenith": [0.26, 0.36, 0.62, 1], "skyHorizon": [0.98, 0.76, 0.5, 1],
                   "skyGround": [0.7, 0.58, 0.44, 1], "fogStart": 120, "fogEnd": 800}
    scene = level_scene.level_scene(NAME, "Proving Ground", SPAWN, 0, nodes, finish, sun=[16, 200],
                                    environment=environment, far_clip=1000)
    level_scene.write_level(SLUG, scene, [
        "Grand Tour, the last level: the big jump, the spike strip and repair pad, the harbour square's",
        "slalom, the river bridge, the hills and a last jump, with checkpoints between them, in late-afternoon",
        "light."], "make_level_grand_tour.py")
    for name, at in marks.items():
        print(f"{name:10s} {at}")
    print("finish", finish)


if __name__ == "__main__":
    main()
