#!/usr/bin/env python3
"""Writes Drift Harbour (assets/scenes/drift_harbour.json): a course of banked turns and hairpins on the quays of
an evening harbour, with a drift field, a wide square of asphalt with cone islands where a slide round the
cones scores as a drift.

Where things are (world axes, metres; y up, a heading of 0 faces +z and 90 faces +x):
- the car starts at (0, 1, -18) facing +z, before the start gate at z = -5, on the quay east of the water
  (west of x = WEST_QUAY);
- the road runs north, round a banked hairpin (two banked quarter turns) between z = 90 and 150, back south
  along x = 80 and left onto the drift field;
- the drift field: asphalt over DRIFT_FIELD (x from 120 to 240, z from -40 to 80), two cone islands round
  a tree each, checkpoints on the road just before it (x = 115) and just after it (z = -50), the road south
  from (220, 0, -40);
- then round banked turns and a hairpin of flat curves in the east, west along the south quay (the water
  south of z = SOUTH_QUAY) and north along x = 0 to the finish gate at (0, 0, -220).
The road is laid by a turtle (Course) that places the pieces end to end, so a change to one segment moves
everything after it.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_level_drift_harbour.py
"""
import math

import level_scene
from course_path import rotate
from level_scene import piece

STRAIGHT = 20.0       # road_straight's length
CURVE_RADIUS = 25.0   # road_curve's
BANK_RADIUS = 30.0    # banked_turn's
TILE = 40.0
SPAWN = [0, 1, -18]
# The drift field's asphalt: x0, x1, z0, z1.
DRIFT_FIELD = (120.0, 240.0, -40.0, 80.0)  # on the quay tiles' grid
WEST_QUAY = -40.0     # the water lies west of this x
SOUTH_QUAY = -360.0   # and south of this z

# Shipping line colours for the container stacks.
CONTAINER_COLOURS = ["#b8452e", "#2f5f8a", "#3f7a4a", "#c8a032", "#8a8f96", "#7a3a6a"]



class Course:
    """Lays road pieces end to end from a point and heading, keeping where the road has got to."""

    def __init__(self, x, z, heading):
        self.x, self.z, self.heading = x, z, heading
        self.nodes = []
        self.count = 0

    def _label(self, kind):
        self.count += 1
        return f"{kind} {self.count}"

    def _move(self, local_x, local_z, turn):
        dx, dz = rotate(local_x, local_z, self.heading)
        self.x, self.z = self.x + dx, self.z + dz
        self.heading = (self.heading + turn) % 360

    def straight(self, pieces=1):
        for _ in range(pieces):
            self.nodes.append(piece("road_straight", self.at(), self.heading, self._label("Road")))
            self._move(0, STRAIGHT, 0)

    def turn(self, name, radius, width, right):
        """A quarter turn with an arrow sign straight ahead of its way in, just outside the bend; a left turn is
        a right-turn piece driven from its far end."""
        ahead = math.sqrt((radius + width / 2 + 3) ** 2 - radius ** 2)
        self.nodes.append(piece("arrow_sign" if right else "arrow_sign_left", self.at(ahead=ahead), self.heading,
                                self._label("Arrow")))
        if right:
            self.nodes.append(piece(name, self.at(), self.heading, self._label(name.title().replace("_", " "))))
            self._move(radius, radius, 90)
            return
        yaw = (self.heading + 90) % 360
        self._move(-radius, radius, -90)
        # The piece's origin is where a left turn ends: its far end (radius right and ahead of it) is here.
        self.nodes.append(piece(name, self.at(), yaw, self._label(name.title().replace("_", " "))))

    def banked(self, right):
        self.turn("banked_turn", BANK_RADIUS, 12.0, right)

    def curve(self, right):
        self.turn("road_curve", CURVE_RADIUS, 10.0, right)

    def jump_to(self, x, z, heading):
        self.x, self.z, self.heading = x, z, heading

    def at(self, ahead=0.0, right=0.0, y=0.0):
        dx, dz = rotate(right, ahead, self.heading)
        return [round(self.x + dx, 3), y, round(self.z + dz, 3)]


def ground():
    """Paving under the course, the drift field's asphalt, open water west and south of the quays, and a far
    shore of fields beyond the water."""
    nodes = []
    x0, x1, z0, z1 = DRIFT_FIELD
    east, north = 400.0, 200.0
    for ix in range(int((east - WEST_QUAY) / TILE)):
        for iz in range(int((north - SOUTH_QUAY) / TILE)):
            x = WEST_QUAY + TILE / 2 + ix * TILE
            z = SOUTH_QUAY + TILE / 2 + iz * TILE
            if x0 <= x <= x1 and z0 <= z <= z1:
                continue
            nodes.append(piece("paving_tile", [x, 0, z], label=f"Quay {ix} {iz}"))
    nodes.append(piece("asphalt_tile", [(x0 + x1) / 2, 0, (z0 + z1) / 2], label="Drift Field",
                       scale=[(x1 - x0) / TILE, 1, (z1 - z0) / TILE]))
    # Water: a strip west of the quay and one south of it, out to the far shore 300 m away.
    across = 300.0
    nodes.append(piece("harbour_water", [WEST_QUAY - across / 2, 0, (SOUTH_QUAY - across + north) / 2],
                       label="West Water", scale=[across / TILE, 1, (north - SOUTH_QUAY + across) / TILE]))
    nodes.append(piece("harbour_water", [(WEST_QUAY + east) / 2, 0, SOUTH_QUAY - across / 2],
                       label="South Water", scale=[(east - WEST_QUAY) / TILE, 1, across / TILE]))
    # Beyond the water and round the yard's other sides: grass out to the haze.
    far = 1400.0
    for label, ax, bx, az, bz in (("Far West", -far, WEST_QUAY - across, -far, far),
                                  ("Far South", WEST_QUAY - across, far, -far, SOUTH_QUAY - across),
                                  ("East Fields", east, far, SOUTH_QUAY - across, far),
                                  ("North Fields", WEST_QUAY - across, east, north, far)):
        nodes.append(piece("ground_tile", [(ax + bx) / 2, 0, (az + bz) / 2], label=label,
                           scale=[(bx - ax) / TILE, 1, (bz - az) / TILE]))
    return nodes


def quay_wall(label, start, end):
    """The concrete face of the quay above the water along a line at y = 0, drawn only (the water's bed and the
    paving's collider hold a car)."""
    (ax, az), (bx, bz) = start, end
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az))
    return {"name": label, "position": [(ax + bx) / 2, -3.0, (az + bz) / 2], "rotation": [0, round(yaw, 3), 0],
            "components": [{"type": "MeshRenderer", "primitive": "Box", "size": [0.6, 6.0, length],
                            "material": "@materials/piece_concrete.material.json"}]}


def barrier_line(label, start, end, gap=0.3):
    """Barriers end to end from start to end (x, z)."""
    (ax, az), (bx, bz) = start, end
    length = math.hypot(bx - ax, bz - az)
    yaw = math.degrees(math.atan2(bx - ax, bz - az)) - 90  # a barrier runs along its x
    count = max(1, round(length / (4.0 + gap)))
    return [piece("barrier", [round(ax + (bx - ax) * (k + 0.5) / count, 3), 0, round(az + (bz - az) * (k + 0.5) / count, 3)],
                  round(yaw, 3), f"{label} {k}") for k in range(count)]


def container(label, position, yaw, colour):
    box = level_scene.inline_piece("container", position, yaw, label)
    body = next(c for c in box["children"] if c["name"] == "Body")
    next(c for c in body["components"] if c["type"] == "MeshRenderer")["_Color"] = colour
    return box


def container_stack(label, x, z, yaw, columns, tiers, seed):
    """Containers side by side (across their length) and stacked up to `tiers` high."""
    nodes = []
    for c in range(columns):
        height = 1 + (seed * 7 + c * 3) % tiers
        for t in range(height):
            dx, dz = rotate((c - (columns - 1) / 2) * 2.8, 0, yaw)
            colour = CONTAINER_COLOURS[(seed + c * 2 + t * 5) % len(CONTAINER_COLOURS)]
            nodes.append(container(f"{label} {c} {t}", [round(x + dx, 3), round(t * 2.62, 3), round(z + dz, 3)],
                                   yaw, colour))
    return nodes


def crane(label, x, z, yaw):
    """A quay crane of boxes: two legs astride the quay edge and a boom out over the water."""
    def part(name, local, size, colour="#d0a030"):
        dx, dz = rotate(local[0], local[2], yaw)
        return {"name": f"{label} {name}", "position": [round(x + dx, 3), local[1], round(z + dz, 3)],
                "rotation": [0, yaw, 0],
                "components": [{"type": "BoxCollider", "size": size},
                               {"type": "MeshRenderer", "primitive": "Box", "size": size, "_Color": colour}]}
    return [part("Leg Left Front", [-6, 11, -5], [1.2, 22, 1.2]), part("Leg Right Front", [6, 11, -5], [1.2, 22, 1.2]),
            part("Leg Left Back", [-6, 11, 5], [1.2, 22, 1.2]), part("Leg Right Back", [6, 11, 5], [1.2, 22, 1.2]),
            part("Beam", [0, 22.5, 0], [14, 2, 12]), part("Boom", [0, 24, -14], [3, 1.5, 50]),
            part("Cab", [0, 20.5, -6], [3, 2.5, 3], "#e8e8e8")]


def warehouse(label, x, z, size, colour):
    """A shed of the harbour's yards: walls of one colour under a darker roof, colliding as one box."""
    w, h, d = size
    return {"name": label, "position": [x, h / 2, z], "components": [
        {"type": "BoxCollider", "size": [w, h, d]},
        {"type": "MeshRenderer", "primitive": "Box", "size": [w, h, d], "_Color": colour}],
        "children": [{"name": "Roof", "position": [0, h / 2 + 0.3, 0], "components": [
            {"type": "MeshRenderer", "primitive": "Box", "size": [w + 1, 0.6, d + 1], "_Color": "#4a4e56"}]}]}


def drift_field():
    """Cones round two islands on the asphalt, and a painted ring round each (cones the car knocks away)."""
    nodes = []
    for name, (cx, cz), radius in (("North Island", (165.0, 35.0), 4.0), ("South Island", (205.0, -5.0), 4.0)):
        for k in range(12):
            a = 2 * math.pi * k / 12
            nodes.append(piece("cone", [round(cx + radius * math.cos(a), 3), 0, round(cz + radius * math.sin(a), 3)],
                               label=f"{name} Cone {k}"))
        nodes.append(piece("tree", [cx, 0, cz], label=f"{name} Tree"))
    x0, x1, z0, z1 = DRIFT_FIELD
    # Cones along the field's edges where no road leaves it.
    for k in range(int((x1 - x0) / 10) + 1):
        x = x0 + k * 10
        nodes.append(piece("cone", [x, 0, z1 - 1], label=f"Field North Cone {k}"))
    return nodes


def course():
    c = Course(0.0, -10.0, 0.0)
    c.straight(5)                       # north along the west quay
    c.banked(right=True)
    c.straight(1)
    c.banked(right=True)                # the banked hairpin, back south
    c.straight(3)
    c.curve(right=False)                # east, onto the drift field
    field_entry = c.at()
    c.straight(1)
    # Across the drift field: the way round its islands is the driver's; the road goes on at its south edge.
    c.jump_to(220.0, DRIFT_FIELD[2], 180.0)
    field_exit = c.at()
    c.straight(3)
    c.banked(right=False)               # east
    c.straight(2)
    c.curve(right=True)                 # the flat hairpin, back west
    c.curve(right=True)
    c.straight(2)
    c.banked(right=False)               # south
    c.straight(3)
    c.banked(right=True)                # west along the south quay
    c.straight(8)
    c.banked(right=True)                # north
    c.straight(2)
    finish = c.at(ahead=10)
    c.straight(1)
    return c, field_entry, field_exit, finish


def scenery():
    nodes = []
    nodes.append(piece("start_gate", [0, 0, -5]))
    # The quay edges: the wall face over the water, barriers along it.
    east, north = 400.0, 200.0
    nodes.append(quay_wall("West Quay Wall", (WEST_QUAY, SOUTH_QUAY), (WEST_QUAY, north)))
    nodes.append(quay_wall("South Quay Wall", (WEST_QUAY, SOUTH_QUAY), (east, SOUTH_QUAY)))
    nodes += barrier_line("West Quay Barrier", (WEST_QUAY + 1.5, SOUTH_QUAY + 2), (WEST_QUAY + 1.5, north - 2))
    nodes += barrier_line("South Quay Barrier", (WEST_QUAY + 2, SOUTH_QUAY + 1.5), (east - 2, SOUTH_QUAY + 1.5))
    # Cranes on the quays, booms over the water.
    nodes += crane("West Crane", WEST_QUAY + 4, 40, 90)
    nodes += crane("West Crane 2", WEST_QUAY + 4, -140, 90)
    nodes += crane("South Crane", 120, SOUTH_QUAY + 4, 0)
    nodes += crane("South Crane 2", 300, SOUTH_QUAY + 4, 0)
    # Container stacks in the yards between the roads.
    nodes += container_stack("Stack A", 45, 60, 0, 4, 3, 1)
    nodes += container_stack("Stack B", 45, 20, 0, 4, 2, 2)
    nodes += container_stack("Stack C", 130, -100, 90, 3, 3, 3)
    nodes += container_stack("Stack D", 300, -30, 0, 5, 3, 4)
    nodes += container_stack("Stack E", 110, -240, 90, 4, 2, 5)
    nodes += container_stack("Stack F", 330, -240, 0, 4, 3, 6)
    nodes += container_stack("Stack G", -20, -200, 0, 3, 2, 7)
    nodes += container_stack("Stack H", 130, -180, 0, 4, 3, 8)
    nodes += container_stack("Stack I", 300, -320, 90, 5, 2, 9)
    nodes += container_stack("Stack J", -15, -100, 0, 3, 3, 10)
    nodes += [warehouse("Warehouse North", 150, 165, [50, 10, 20], "#8a9aa8"),
              warehouse("Warehouse East", 360, 100, [24, 12, 60], "#a89070"),
              warehouse("Warehouse South", -10, -320, [40, 10, 20], "#7a8a7a")]
    nodes += drift_field()
    return nodes


def main():
    c, field_entry, field_exit, finish = course()
    nodes = ground() + c.nodes + scenery()
    nodes.append(piece("checkpoint", [field_entry[0] + 10, 0, field_entry[2]], 90, "Checkpoint Field"))
    nodes.append(piece("checkpoint", [field_exit[0], 0, field_exit[2] - 10], 180, "Checkpoint South"))
    environment = {
        # A low evening sun over the water in the west: warm light, long shadows, a hazy orange horizon.
        "sunColor": [1.0, 0.74, 0.5, 1], "sunSize": 3.2,
        "ambientSky": [0.36, 0.4, 0.52, 1], "ambientGround": [0.28, 0.24, 0.22, 1],
        "skyZenith": [0.2, 0.28, 0.48, 1], "skyHorizon": [0.86, 0.66, 0.52, 1], "skyGround": [0.5, 0.5, 0.54, 1],
        "fogStart": 60, "fogEnd": 600}
    scene = level_scene.level_scene("Drift Harbour", "Hill Country", SPAWN, 0, nodes, (finish, c.heading),
                                    sun=[12, 110], environment=environment)
    level_scene.write_level("drift_harbour", scene, [
        "Drift Harbour: banked turns and hairpins on the quays of an evening harbour, and a drift field where a",
        "slide round the cone islands scores as a drift."], "make_level_drift_harbour.py")


if __name__ == "__main__":
    main()
