#!/usr/bin/env python3
"""Writes the scenery of Ridge Run, a short straight course, as assets/templates/ridge_run_scenery.json.

The course runs along +z on a 14 m road (|x| <= 7) over sand: the start line at z = 8, a jump from z = 70 (a 12
degree kicker to a 3 m lip, an 8 m gap and a 4 degree landing ramp from 1 m up), a longer, lower one from z = 170
(an 8 degree kicker to a 1.5 m lip, a 6 m gap and a 3 degree landing ramp from 1.2 m up), and the finish gate at
z = FINISH_Z. Past it the road runs out to z = 330, the sand to a bank at z = 600.
The level scene (assets/scenes/ridge_run.json) and the title scene instance this template; the level adds the
control hub, the cameras and the flow. Everything is made of primitive boxes, cylinders and spheres, with box
colliders where a car could touch them.
Run from the repository root: python3 scripts/make_ridge_run.py
"""
import json
import math

FINISH_Z = 262.0
ROAD_HALF = 7.0
BURIED = 0.3  # how far below the ground a climb from it starts

SAND = "#c8a872"
ROAD = "#4c4c54"
RAMP = "#d07a2c"
LANDING = "#b8602a"


def solid(name, position, size, colour, rotation=None, layer=0, primitive="Box"):
    node = {"name": name, "position": [round(v, 4) for v in position]}
    if rotation:
        node["rotation"] = rotation
    if layer:
        node["layer"] = layer
    node["components"] = [
        {"type": "BoxCollider", "size": size},
        {"type": "MeshRenderer", "primitive": primitive, "size": size, "_Color": colour},
    ]
    return node


def painted(name, position, size, colour, primitive="Box"):
    # Drawn only: road paint and decoration nothing should collide with.
    return {"name": name, "position": [round(v, 4) for v in position],
            "components": [{"type": "MeshRenderer", "primitive": primitive, "size": size, "_Color": colour}]}


def slope(name, foot_z, foot_y, degrees, length, width, colour, thickness=1.0):
    """A slab whose top surface starts at (foot_z, foot_y) and climbs (degrees > 0) or falls towards +z.

    A climb from the ground starts a little below it, so the slab's front edge is buried: a wheel's ray that
    met the edge itself would read the front face as a wall and crash the car."""
    a = math.radians(degrees)
    # The top surface's centre, then half the thickness down along the slab's normal.
    top_z = foot_z + length / 2 * math.cos(a)
    top_y = foot_y + length / 2 * math.sin(a)
    normal_y, normal_z = math.cos(a), -math.sin(a)
    centre = [0.0, top_y - normal_y * thickness / 2, top_z - normal_z * thickness / 2]
    return solid(name, centre, [width, thickness, round(length, 4)], colour, rotation=[-degrees, 0, 0], layer=3)


def climb(name, foot_z, degrees, rise, width, colour):
    """A slab from the ground at foot_z up to rise metres, its front edge buried."""
    a = math.radians(degrees)
    return slope(name, foot_z - BURIED / math.tan(a), -BURIED, degrees, (rise + BURIED) / math.sin(a), width, colour)


def jump(name, foot_z, degrees, lip, gap, landing_degrees, landing_top):
    """A kicker from the ground to a lip, a gap, then a landing ramp from landing_top down to the ground."""
    lip_z = foot_z + lip / math.tan(math.radians(degrees))
    landing = landing_top / math.sin(math.radians(landing_degrees))
    return [
        climb(name + " Kicker", foot_z, degrees, lip, 10, RAMP),
        slope(name + " Landing", lip_z + gap, landing_top, -landing_degrees, landing, 10, LANDING),
    ]


def finish_gate():
    nodes = [
        solid("Finish Post West", [-10.5, 3.5, FINISH_Z], [1, 7, 1], "#e8e8e8"),
        solid("Finish Post East", [10.5, 3.5, FINISH_Z], [1, 7, 1], "#e8e8e8"),
    ]
    # A chequered banner across the top and a chequered line on the road.
    for i in range(11):
        x = -10 + i * 2
        nodes.append(painted(f"Banner {i}", [x, 6.6, FINISH_Z], [2, 1.2, 0.4], "#111111" if i % 2 else "#f4f4f4"))
    for i in range(7):
        for row in range(2):
            x = -6 + i * 2
            dark = (i + row) % 2 == 0
            nodes.append(painted(f"Finish Line {i}-{row}", [x, 0.03, FINISH_Z - 0.5 + row], [2, 0.02, 1],
                                 "#111111" if dark else "#f4f4f4"))
    return nodes


def road():
    nodes = [painted("Road", [0, 0.01, 160], [2 * ROAD_HALF, 0.02, 340], ROAD),
             painted("Start Line", [0, 0.03, 8], [2 * ROAD_HALF, 0.02, 0.6], "#f4f4f4")]
    # Red and white kerb paint along both edges, 5 m a stripe.
    for k, z in enumerate(range(-5, 330, 5)):
        colour = "#c83232" if k % 2 else "#ececec"
        for side, x in (("W", -ROAD_HALF), ("E", ROAD_HALF)):
            nodes.append(painted(f"Kerb {side}{k}", [x, 0.03, z + 2.5], [0.8, 0.02, 5], colour))
    return nodes


def trees():
    nodes = []
    spots = [(-22, 30), (25, 48), (-30, 95), (20, 120), (-18, 150), (32, 175), (-26, 210), (24, 235),
             (-34, 280), (28, 300), (-20, 320), (40, 80)]
    for i, (x, z) in enumerate(spots):
        nodes.append({"name": f"Tree {i}", "position": [x, 0, z], "children": [
            {"name": "Trunk", "position": [0, 2, 0], "components": [
                {"type": "BoxCollider", "size": [0.8, 4, 0.8]},
                {"type": "MeshRenderer", "primitive": "Cylinder", "size": [0.8, 4, 0.8], "_Color": "#6a4a2a"}]},
            {"name": "Crown", "position": [0, 5.5, 0], "components": [
                {"type": "MeshRenderer", "primitive": "Sphere", "size": [5, 5, 5], "_Color": "#3e7a3a"}]}]})
    return nodes


def rocks():
    spots = [(-14, 60, 20, 2.0), (15, 140, 35, 2.6), (-16, 230, 10, 1.6), (18, 270, 50, 3.0), (-40, 170, 70, 4.0)]
    return [solid(f"Rock {i}", [x, s * 0.35, z], [s, s * 0.8, s * 1.2], "#8a8478", rotation=[8, yaw, 4])
            for i, (x, z, yaw, s) in enumerate(spots)]


def scenery():
    children = [solid("Ground", [0, -0.5, 280], [260, 1, 700], SAND)]
    # The first jump clears at the speed a car has from the start at full throttle (about 19 m/s); the second,
    # lower and with a longer landing, at the speed it has by then (about 27 m/s).
    children += road() + jump("Jump", 70.0, 12, 3.0, 8.0, 4, 1.0) + jump("Long Jump", 170.0, 8, 1.5, 6.0, 3, 1.2)
    children += finish_gate() + trees() + rocks()
    children.append(solid("Run-off Bank", [0, 1.5, 600], [80, 3, 4], "#8a6a4a"))
    return {"template": "Ridge Run Scenery", "root": {"name": "Ridge Run Scenery", "children": children}}


def main():
    path = "assets/templates/ridge_run_scenery.json"
    doc = scenery()
    root = doc["root"]
    # One node a line, so a change to the course reads as a change to a few lines.
    lines = [json.dumps(child, separators=(", ", ": ")) for child in root["children"]]
    with open(path, "w") as f:
        f.write("// Made by scripts/make_ridge_run.py; edit that and run it again.\n")
        f.write('{"template": "%s", "root": {"name": "%s", "children": [\n  ' % (doc["template"], root["name"]))
        f.write(",\n  ".join(lines))
        f.write("\n]}}\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
