#!/usr/bin/env python3
"""Writes Canyon Leap (assets/scenes/canyon_leap.json): big air over a desert canyon at sunset.

The road runs over sand from the start gate at z = 0, round a curve and a banked turn to a checkpoint, then
straight up a run-up to the signature jump: a jump ramp twice the usual size (a 5 m lip) at the canyon's south
rim, the canyon itself (18 m across and 20 m deep, a river along its floor, from one side of the world to the
other) and a landing ramp twice the usual size on the north rim. A car that falls in drops below the hub's
fall limit and comes back at the checkpoint before the jump.

At the jump:
- a show volume ("Jump Show Volume") round the ramp, the gap and the landing: while the car is inside it, the
  jump's own state machine ("Jump Camera Flow") switches the chase camera off and the show volume hands the
  view to a camera down the canyon ("Jump Camera") that films the leap; leaving it, the chase camera comes
  back on and the show volume gives the view back;
- aim markers: a target on the landing ramp (the aim) and distance boards beside it ("Landing Marker 20 m" and
  on), hidden by a Hiddens component until the car lands: the landing volume, lying just over the landing
  ramp, has the flow switch the target's ring off, which Hiddens takes as the finish: the target goes and the
  boards show.
After the canyon the road winds on past two kickers and a second, normal-sized jump to the finish gate.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_level_canyon_leap.py
"""
import math
import random

from course_path import Path, arrow, clear_of, ground, kicker, turn_barriers
from level_scene import VEHICLE_LAYER_MASK, level_scene, piece, write_level

SPAWN = [0, 1.0, -15]
BIG = 2.0                       # the signature jump's pieces, scaled
BIG_JUMP_LENGTH = 9.3 * BIG     # from the ramp's foot to its lip
CANYON_WIDTH = 9.0 * BIG        # from the lip to the landing ramp's deck, as the pieces pair
CANYON_DEPTH = 20.0
LANDING_DECK = 2.0 * BIG        # the landing ramp's flat deck
LANDING_LENGTH = 19.8 * BIG
LANDING_HEIGHT = 2.5 * BIG
LANDING_SLOPE = math.radians(8)
FALL_LIMIT = -8.0               # below the rims, above the river


def look_at(camera, target):
    """[pitch, yaw, 0] that turns a camera at `camera` to look at `target` (pitch > 0 looks down)."""
    dx, dy, dz = (t - c for t, c in zip(target, camera))
    return [round(-math.degrees(math.atan2(dy, math.hypot(dx, dz))), 2), round(math.degrees(math.atan2(dx, dz)), 2), 0]


def box(name, position, size, color, material="@materials/piece_sand.material.json", collide=True, node_id=None):
    components = [{"type": "MeshRenderer", "primitive": "Box", "size": size, "material": material, "_Color": color}]
    if collide:
        components.insert(0, {"type": "BoxCollider", "size": size})
    n = {"name": name, "position": [round(v, 3) for v in position], "components": components}
    if node_id:
        n["id"] = node_id
    return n


def canyon(x_range, rim_south):
    """The canyon's walls, floor and river, along x right across the world."""
    rim_north = rim_south + CANYON_WIDTH
    west, east = x_range
    length = east - west
    middle = (west + east) / 2
    wall = [0.62, 0.38, 0.26, 1]
    nodes = [box("Canyon Wall South", [middle, -CANYON_DEPTH / 2, rim_south - 1], [length, CANYON_DEPTH, 2], wall),
             box("Canyon Wall North", [middle, -CANYON_DEPTH / 2, rim_north + 1], [length, CANYON_DEPTH, 2], wall)]
    # The river's tiles along the floor near the course, plain sand beyond them.
    floor_z = (rim_south + rim_north) / 2
    for k, x in enumerate(range(-200, 201, 40)):
        nodes.append(piece("river", [x, -CANYON_DEPTH, floor_z], label=f"Canyon River {k}"))
    for side, x0, x1 in (("West", west, -220), ("East", 220, east)):
        nodes.append(box(f"Canyon Floor {side}", [(x0 + x1) / 2, -CANYON_DEPTH - 0.5, floor_z], [x1 - x0, 1, CANYON_WIDTH],
                         [0.55, 0.36, 0.24, 1]))
    return nodes


def jump_show(path, foot, rim_south):
    """The show volume round the signature jump, its camera on the east rim, and the machine that switches the
    chase camera off while the car is inside it."""
    start = path.at(foot)
    end_z = rim_south + CANYON_WIDTH + LANDING_LENGTH
    centre_z = (start[2] + end_z) / 2
    x = start[0]
    # Down the canyon to the east, a little under its rims: the car crosses the view from the side, the river
    # far below it.
    camera_at = [x + 30, 1.5, rim_south + CANYON_WIDTH / 2]
    volume = {"name": "Jump Show Volume", "position": [x, 2, round(centre_z, 3)], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [16, 24, round(end_z - start[2], 3)]},
        {"type": "TriggerEnterForwarder", "event": "Jump Entered", "machine": "jumpFlow",
         "layerMask": VEHICLE_LAYER_MASK},
        {"type": "TriggerExitForwarder", "event": "Jump Left", "machine": "jumpFlow", "layerMask": VEHICLE_LAYER_MASK},
        {"type": "Show", "mainCamera": "cam", "camera": "jumpCam"}]}
    camera = {"id": "jumpCam", "name": "Jump Camera", "active": False, "position": camera_at,
              "rotation": look_at(camera_at, [x, 2, rim_south + CANYON_WIDTH / 2]),
              "components": [{"type": "Camera", "enabled": False, "cullingMask": -33, "clearFlags": "Skybox",
                              "farClipPlane": 900, "fieldOfView": 62}]}
    machine = {"id": "jumpFlow", "name": "Jump Camera Flow", "components": [{"type": "StateMachine",
        "startState": "Chasing", "states": [
            {"name": "Chasing", "transitions": [{"event": "Jump Entered", "to": "Filming"}]},
            {"name": "Filming", "steps": [{"type": "SetEnabled", "object": "cam", "component": "Camera", "enabled": False}],
             "transitions": [{"event": "Jump Left", "to": "Back To Chasing"}]},
            {"name": "Back To Chasing",
             "steps": [{"type": "SetEnabled", "object": "cam", "component": "Camera", "enabled": True}],
             "transitions": [{"event": "Jump Entered", "to": "Filming"}]}
        ]}]}
    return [volume, camera, machine]


def landing_markers(path, landing):
    """The aim (a target on the landing ramp's slope) and the distance boards along its west side, hidden
    until the car lands; and the landing volume just over the ramp that tells the flow it has."""
    nodes = []
    x, _, deck_z = path.at(landing)
    lip_z = deck_z - CANYON_WIDTH

    def slope_y(z):
        return LANDING_HEIGHT - max(0.0, z - deck_z - LANDING_DECK) * math.tan(LANDING_SLOPE)

    target_z = deck_z + LANDING_DECK + 10
    tilt = [math.degrees(LANDING_SLOPE), 0, 0]
    for k, (radius, colour, node_id) in enumerate(((3.0, "#d8322a", "aimRing"), (2.0, "#f4f0e8", "aimMiddle"),
                                                   (1.0, "#d8322a", "aimCentre"))):
        nodes.append({"id": node_id, "name": f"Aim {k}", "position": [x, round(slope_y(target_z) + 0.04 + 0.015 * k, 3),
                                                                      target_z], "rotation": tilt,
                      "components": [{"type": "MeshRenderer", "primitive": "Cylinder",
                                      "size": [2 * radius, 0.02, 2 * radius], "_Color": colour}]})
    boards = []
    for metres in (20, 30, 40, 50):
        z = lip_z + metres
        board_id = f"marker{metres}"
        boards.append(board_id)
        y = slope_y(z)
        nodes.append({"id": board_id, "name": f"Landing Marker {metres} m", "position": [x - 7.5, round(y, 3), z],
                      "children": [
                          {"name": "Post", "position": [0, 1.2, 0], "components": [
                              {"type": "MeshRenderer", "primitive": "Box", "size": [0.15, 2.4, 0.15], "_Color": "#3a3a40"}]},
                          {"name": "Board", "position": [0, 2.6, 0], "components": [
                              {"type": "MeshRenderer", "primitive": "Box", "size": [2.2, 1.0, 0.12], "_Color": "#f2b21c"}]},
                          {"name": "Words", "position": [0, 2.6, -0.08], "components": [
                              {"type": "TextMesh", "text": f"{metres} m", "characterSize": 0.2, "fontSize": 40,
                               "anchor": "MiddleCenter", "alignment": "Center", "color": "#1e1e24"}]}]})
    nodes.append({"name": "Landing Markers", "components": [
        {"type": "Hiddens", "objects": boards, "aimObjects": ["aimRing", "aimMiddle", "aimCentre"],
         "meshRenderer": "aimRing"}]})
    # Just over the landing ramp and the road past it, their tops half a metre up, which a car's body reaches as
    # its wheels touch down: a slab along the ramp's slope that reaches back over its deck to `edge` metres from
    # the rim (a nose that clips the rim and falls back is no landing), and one over the road.
    forward = {"type": "TriggerEnterForwarder", "event": "Landed", "machine": "landingFlow",
               "layerMask": VEHICLE_LAYER_MASK}
    edge = 1.5
    slope_length = LANDING_LENGTH - edge
    slope_start = deck_z + LANDING_DECK
    slope_mid = deck_z + edge + slope_length / 2
    nodes.append({"name": "Landing Volume", "rotation": tilt,
                  "position": [x, round(LANDING_HEIGHT - (slope_mid - slope_start) * math.tan(LANDING_SLOPE) - 0.5, 3),
                               round(slope_mid, 3)],
                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": [12, 2.0, slope_length]},
                                 dict(forward)]})
    nodes.append({"name": "Landing Volume Road", "position": [x, -0.5, round(deck_z + LANDING_LENGTH + 15, 3)],
                  "components": [{"type": "BoxCollider", "isTrigger": True, "size": [12, 2.0, 30]}, dict(forward)]})
    nodes.append({"id": "landingFlow", "name": "Landing Flow", "components": [{"type": "StateMachine",
        "startState": "In The Air", "states": [
            {"name": "In The Air", "transitions": [{"event": "Landed", "to": "Landed"}]},
            {"name": "Landed", "steps": [
                {"type": "SetEnabled", "object": "aimRing", "component": "MeshRenderer", "enabled": False}]}]}]})
    return nodes


def course():
    path = Path(0, -30, 0)
    path.place("start_gate", 30, label="Start Gate")
    kicker(path, 75, "Kicker 1")
    path.straight(5)
    arrow(path, False, "Arrow 1")
    turn_barriers(path, False, 25, "Curve 1")
    path.curve(False)
    path.straight(5)
    arrow(path, True, "Arrow 2")
    turn_barriers(path, True, 30, "Bank 1")
    path.banked(True)
    # The run-up: the checkpoint, then 150 m of road to the canyon's rim.
    path.place("checkpoint", 6, label="Checkpoint Before The Canyon")
    foot = 160 - BIG_JUMP_LENGTH
    path.place("jump_ramp", foot, label="Canyon Jump Ramp", scale=[BIG] * 3)
    for side in (-1, 1):
        path.place("barrier", foot - 6, side * 6, turn=90, label=f"Canyon Run-up Barrier {side}")
    path.straight(8)
    rim_south = path.z
    show = jump_show(path, foot - 160, rim_south)
    # Over the canyon: no road, no ground.
    path.place("landing_ramp", CANYON_WIDTH, label="Canyon Landing Ramp", scale=[BIG] * 3)
    for side in (-1, 1):
        for k, along in enumerate((8, 18, 28)):
            path.place("barrier", CANYON_WIDTH + along, side * 11, turn=90, label=f"Canyon Landing Barrier {side} {k}")
    path.x, path.z = path.at(CANYON_WIDTH)[0], path.at(CANYON_WIDTH)[2]
    path.length += CANYON_WIDTH
    markers = landing_markers(path, 0)
    path.straight(6)
    arrow(path, True, "Arrow 3")
    turn_barriers(path, True, 25, "Curve 2")
    path.curve(True)
    kicker(path, 35, "Kicker 2")
    kicker(path, 70, "Kicker 3")
    path.straight(7)
    arrow(path, False, "Arrow 4")
    turn_barriers(path, False, 30, "Bank 2")
    path.banked(False)
    path.place("checkpoint", 10, label="Checkpoint 2")
    path.place("jump_ramp", 70, label="Jump 2 Ramp")
    path.place("landing_ramp", 70 + 9.3 + 9.0, label="Jump 2 Landing")
    path.straight(8)
    arrow(path, False, "Arrow 5")
    turn_barriers(path, False, 25, "Curve 3")
    path.curve(False)
    path.straight(8)
    arrow(path, False, "Arrow 6")
    turn_barriers(path, False, 30, "Bank 3")
    path.banked(False)
    path.straight(5)
    finish = (path.at(50), path.heading)
    path.straight(4)  # road on past the finish gate, and a row of barriers where it ends
    for k, right in enumerate((-4, 0, 4)):
        path.place("barrier", 1, right, turn=0, label=f"Road End Barrier {k}")
    return path, finish, rim_south, show + markers


def scenery(path, rim_south):
    """Rocks and a few dry trees on the sand, none nearer the road's middle than 14 m nor the canyon's rims
    than 6 m; and mesas (rocks scaled up) out towards the haze."""
    rng = random.Random(11)
    west, east, south, north = path.bounds(120)
    nodes = []
    count = 0
    while count < 60:
        x, z = rng.uniform(west, east), rng.uniform(south, north)
        if not clear_of(path.points, x, z, 14) or rim_south - 8 < z < rim_south + CANYON_WIDTH + 8:
            continue
        if count % 3 == 0:
            nodes.append(piece("tree", [round(x, 2), 0, round(z, 2)], label=f"Tree {count}",
                               scale=[round(rng.uniform(0.7, 1.1), 2)] * 3))
        else:
            s = round(rng.uniform(1.0, 3.5), 2)
            nodes.append(piece("rock", [round(x, 2), 0, round(z, 2)], rng.randrange(360), label=f"Rock {count}",
                               scale=[s, s, s]))
        count += 1
    cx, cz = (west + east) / 2, (south + north) / 2
    for k in range(14):
        a = 2 * math.pi * k / 14 + rng.uniform(-0.15, 0.15)
        d = rng.uniform(420, 560)
        x, z = cx + d * math.sin(a), cz + d * math.cos(a)
        if rim_south - 40 < z < rim_south + CANYON_WIDTH + 40:
            continue
        s = round(rng.uniform(14, 26), 1)
        nodes.append(piece("rock", [round(x, 1), -2, round(z, 1)], rng.randrange(360), label=f"Mesa {k}",
                           scale=[s, s, s]))
    return nodes


SUNSET = {"sunColor": [1.0, 0.72, 0.46, 1], "sunSize": 3.5, "ambientSky": [0.50, 0.40, 0.42, 1],
          "ambientGround": [0.40, 0.26, 0.16, 1], "skyZenith": [0.28, 0.30, 0.52, 1],
          "skyHorizon": [0.98, 0.64, 0.38, 1], "skyGround": [0.80, 0.52, 0.34, 1],
          "fogStart": 70, "fogEnd": 700}


def main():
    path, finish, rim_south, jump = course()
    bounds = path.bounds(160)
    nodes = ground(bounds, name="ground_tile_sand", cut=(rim_south, rim_south + CANYON_WIDTH))
    nodes += canyon((bounds[0] - 1500, bounds[1] + 1500), rim_south)
    nodes += path.nodes + jump + scenery(path, rim_south)
    # The sun low in the west behind the driver's left shoulder on the run-up, so the jump is filmed into it.
    scene = level_scene("Canyon Leap", "Lagoon Crossing", SPAWN, 0, nodes, finish, sun=[12, 70],
                        environment=SUNSET, far_clip=1000)
    hub = scene["nodes"][0]["components"][0]
    hub["fallLimit"] = FALL_LIMIT
    write_level("canyon_leap", scene,
                ["Canyon Leap: big air over a desert canyon at sunset; the signature jump films itself and its",
                 "landing reveals the distance boards.",
                 f"About {path.length:.0f} m of road from the start gate at z = 0 to the finish gate at "
                 f"({finish[0][0]:.0f}, {finish[0][2]:.0f}); the canyon's south rim at z = {rim_south:.0f}."],
                "make_level_canyon_leap.py")
    print(f"road {path.length:.0f} m, finish at {finish}, rim at {rim_south}, bounds {path.bounds(0)}")


if __name__ == "__main__":
    main()
