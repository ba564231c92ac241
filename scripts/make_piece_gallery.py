#!/usr/bin/env python3
"""Writes the Piece Gallery (assets/scenes/piece_gallery.json): every level piece of assets/templates/pieces/
laid out on a field of ground tiles, with a short circuit to drive (start gate, straight road, banked turn,
checkpoint, curved road, finish gate) and the other pieces beside it in rows.

Where things are (world axes, metres; the README's table of pieces gives a --spawn for each):
- the car starts at (0, 1, -25) facing +z, before the start gate at z = -10;
- the circuit: road from z = -10 to 30 along x = 0, the banked turn to (30, 0, 60) heading +x, road to x = 50
  through the checkpoint, the curved road to (75, 0, 35) heading -z, road to the finish gate at z = 10;
- the stunt row along x = -25: jump ramp (z = -20) and landing ramp (z = -0.67), kicker (z = 50), half-pipe
  (z = 80 to 110), spike strip (z = 135) and repair pad (z = 150), moving platform (z = 180);
- in place of ground tiles: the pool at (-100, 0, 20), the hill terrain at (-80, 0, 120) and a river right
  across the field at z = 260, its bridge at x = -20;
- the scenery row along x = 100: trees, rocks, cones, barriers, an arrow sign.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_piece_gallery.py
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
PIECES = "templates/pieces/"
TILE = 40
TILE_XS = [-100, -60, -20, 20, 60, 100]
TILE_ZS = [-20, 20, 60, 100, 140, 180, 220, 260, 300]
RIVER_Z = 260
STUNT_X = -25


def piece(name, position, yaw=0, label=None, scale=None):
    n = {"instance": PIECES + name + ".json", "position": position}
    if yaw:
        n["rotation"] = [0, yaw, 0]
    if label:
        n["name"] = label
    if scale:
        n["scale"] = scale
    return n


def main():
    nodes = []
    # The control hub, touch controls, cameras and display, as on the Proving Ground.
    nodes += [
        {"id": "hub", "name": "Control Hub", "components": [
            {"type": "ControlScript", "vehicles": ["@templates/rwd_car.json"], "mainCam": "cam",
             "spawnPointSet": [0, 1, -25], "spawnRotation": [0, 0, 1],
             "tireMarkObject": "@templates/skid_mark.json", "tireMarkLengthSet": 100, "tireMarkQualitySet": 10,
             "tireMarkTimeSet": 10000},
            {"type": "DriverControls"}]},
        {"name": "Touch Controls", "layer": 5, "children": [
            {"name": "Steering", "components": [{"type": "TouchSteer", "areaMin": [0.03, 0.57], "areaMax": [0.35, 0.69], "label": "Steer"}]},
            {"name": "Lean Stick", "components": [{"type": "TouchStick", "areaMin": [0.04, 0.27], "areaMax": [0.19, 0.54], "label": "Lean"}]},
            {"name": "Brake Pedal", "components": [{"type": "TouchPedal", "axis": "Brake", "areaMin": [0.7, 0.72], "areaMax": [0.81, 0.95], "label": "Brake"}]},
            {"name": "Accel Pedal", "components": [{"type": "TouchPedal", "axis": "Accel", "areaMin": [0.84, 0.62], "areaMax": [0.96, 0.95], "label": "Accel"}]},
            {"name": "PumpButton", "components": [{"type": "TouchButton", "areaMin": [0.86, 0.4], "areaMax": [0.96, 0.56], "label": "Pump"}]}]},
        {"id": "cam", "name": "Main Camera", "position": [0, 10, -37], "rotation": [20, 0, 0], "tag": "MainCamera",
         "components": [{"type": "Camera", "cullingMask": -33, "clearFlags": "Skybox", "farClipPlane": 800},
                        {"type": "CameraScript"},
                        {"type": "RigidBody", "isKinematic": True, "useGravity": False},
                        {"type": "BoxCollider", "isTrigger": True, "center": [0, 0, 3], "size": [1, 1, 6]},
                        {"type": "CameraScript2", "enabled": False}]},
        {"name": "Vehicle Watcher", "components": [{"type": "VehicleWatcher", "hub": "hub", "followers": ["cam", "hud"]}]},
        {"instance": "templates/hud.json", "id": "hud"},
        # A late-morning sun over the driver's right shoulder, a clear sky and a light haze.
        {"name": "Sun", "rotation": [48, 25, 0], "components": [
            {"type": "Environment", "fogStart": 90, "fogEnd": 700}]},
    ]

    # Ground tiles, but where a tile piece stands in for one: the pool, the hill terrain (four tiles' worth)
    # and a river right across the field. Beyond the tiles, wide fields run out to the haze.
    tile_pieces = {(-100, 20): "pool", (-80, 120): "terrain_hills"}
    covered = {(-100, 100), (-100, 140), (-60, 100), (-60, 140)}
    for x in TILE_XS:
        tile_pieces[(x, RIVER_Z)] = "river_bridge" if x == -20 else "river"
    for x in TILE_XS:
        for z in TILE_ZS:
            if (x, z) not in covered and (x, z) not in tile_pieces:
                nodes.append(piece("ground_tile", [x, 0, z], label=f"Ground Tile {x} {z}"))
    nodes += [piece(name, [x, 0, z]) for (x, z), name in tile_pieces.items()]
    west, east, south, north = TILE_XS[0] - TILE / 2, TILE_XS[-1] + TILE / 2, TILE_ZS[0] - TILE / 2, TILE_ZS[-1] + TILE / 2
    far = 1000
    for label, x0, x1, z0, z1 in (("West", -far, west, -far, far), ("East", east, far, -far, far),
                                  ("South", west, east, -far, south), ("North", west, east, north, far)):
        nodes.append(piece("ground_tile", [(x0 + x1) / 2, 0, (z0 + z1) / 2], label=f"Outer Field {label}",
                           scale=[(x1 - x0) / TILE, 1, (z1 - z0) / TILE]))

    # The circuit.
    nodes += [
        piece("start_gate", [0, 0, -10]),
        piece("road_straight", [0, 0, -10], label="Road 1"),
        piece("road_straight", [0, 0, 10], label="Road 2"),
        piece("banked_turn", [0, 0, 30]),
        piece("road_straight", [30, 0, 60], 90, label="Road 3"),
        piece("checkpoint", [40, 0, 60], 90),
        piece("road_curve", [50, 0, 60], 90),
        piece("road_straight", [75, 0, 35], 180, label="Road 4"),
        piece("finish_gate", [75, 0, 10], 180),
        piece("arrow_sign", [-8, 0, 24], 0, label="Arrow Before The Turn"),
        piece("arrow_sign", [84, 0, 58], 90, label="Arrow Before The Curve"),
    ]
    # Barriers round the outside of the banked turn's exit and cones along the first straight.
    nodes += [piece("barrier", [x, 0, 71.5], label=f"Barrier {i}") for i, x in enumerate((24, 28.5, 33, 37.5))]
    nodes += [piece("cone", [side * 5.6, 0, z], label=f"Cone {side} {z}") for side in (-1, 1) for z in (-4, 2, 8, 14, 20)]

    # The stunt row, along x = -25.
    nodes += [
        piece("jump_ramp", [STUNT_X, 0, -20]),
        piece("landing_ramp", [STUNT_X, 0, -1.67]),
        piece("kicker", [STUNT_X, 0, 50]),
        piece("half_pipe", [STUNT_X, 0, 80]),
        piece("spike_strip", [STUNT_X, 0, 135]),
        piece("repair_pad", [STUNT_X, 0, 150]),
        piece("moving_platform", [STUNT_X - 10, 0.3, 180]),
    ]

    # The scenery row along x = 100, and trees and rocks about the field.
    nodes += [piece("tree", [100 + dx, 0, z], label=f"Tree {z} {dx}") for z, dx in
              ((-20, -6), (-10, 4), (5, -3), (18, 7), (30, -8), (42, 2))]
    nodes += [piece("tree", [x, 0, z], label=f"Tree {x} {z}") for x, z in
              ((-10, -30), (12, -28), (14, 40), (20, 30), (60, 84), (96, 70), (40, 110), (10, 140), (60, 200),
               (-60, 30), (-70, 60), (-50, 190), (30, 230), (90, 180))]
    nodes += [piece("rock", [100 + dx, 0, z], yaw, label=f"Rock {z}") for z, dx, yaw in
              ((60, -5, 0), (72, 4, 70), (84, -2, 150))]
    nodes += [piece("rock", [x, 0, z], yaw, label=f"Rock {x} {z}", scale=[s, s, s]) for x, z, yaw, s in
              ((18, 44, 40, 0.8), (56, 18, 200, 1.3), (-48, 70, 10, 1.0), (70, 150, 90, 1.5))]
    nodes += [piece("cone", [92 + dx, 0, 100], label=f"Cone Row {dx}") for dx in (0, 2, 4, 6, 8, 10, 12, 14)]
    nodes += [piece("barrier", [100, 0, z], label=f"Barrier Row {z}") for z in (115, 119.5)]
    nodes += [piece("arrow_sign", [100, 0, 135], label="Arrow Sign")]

    scene = {"scene": "Piece Gallery", "nodes": nodes}
    header = ("// Every level piece of assets/templates/pieces/ on a field of ground tiles, with a short circuit to\n"
              "// drive. Made by scripts/make_piece_gallery.py.\n")
    (ROOT / "assets" / "scenes" / "piece_gallery.json").write_text(header + json.dumps(scene, indent=1) + "\n")


if __name__ == "__main__":
    main()
