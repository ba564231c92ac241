#!/usr/bin/env python3
"""Writes Ridge Run (assets/scenes/ridge_run.json), the first course: it teaches driving and the first jumps.

A gentle road of straights, wide curves and banked turns across a green meadow on a bright morning, with two
small kickers, then a jump ramp to a landing ramp, a pair of kickers in a row and a second big jump before the
finish. Arrow signs stand where the road turns, barriers line the outside of the turns, cones the sides of the
kickers, and three checkpoints move the respawn point along the way.

Its scenery (ground, road, ramps, signs, trees and rocks: everything but the checkpoints and the finish) is also
written as assets/templates/ridge_run_scenery.json, which the title scene shows behind the game's name and the
menu's picture is drawn from. The road starts at (0, 0, -30) heading +z; the start gate stands at z = 0.
Run from the repository root after scripts/make_level_pieces.py: python3 scripts/make_level_ridge_run.py
"""
import math
import random

import scene_json
from course_path import Path, arrow, clear_of, ground, kicker, turn_barriers
from level_scene import level_scene, piece, write_level

SPAWN = [0, 1.0, -15]
KICKER_LENGTH = 4.0
JUMP_LENGTH = 9.3      # jump_ramp: from its foot to its lip
LANDING_GAP = 9.0      # from the jump's lip to the landing ramp's deck
LANDING_LENGTH = 19.8  # landing_ramp: deck and slope


def big_jump(path, ahead, label):
    """The jump ramp and its landing ramp, with barriers along both sides of the landing's slope."""
    path.place("jump_ramp", ahead, label=label + " Ramp")
    landing = ahead + JUMP_LENGTH + LANDING_GAP
    path.place("landing_ramp", landing, label=label + " Landing")
    for side in (-1, 1):
        for k, along in enumerate((4, 12)):
            path.place("barrier", landing + along, side * 6.5, turn=90, label=f"{label} Barrier {side} {k}")


def course():
    path = Path(0, -30, 0)
    path.place("start_gate", 30, label="Start Gate")
    # The first straight: a kicker to learn the feel of leaving the ground.
    kicker(path, 85, "Kicker 1")
    path.straight(7)
    arrow(path, True, "Arrow 1")
    turn_barriers(path, True, 25, "Curve 1")
    path.curve(True)
    kicker(path, 40, "Kicker 2")
    path.straight(4)
    arrow(path, False, "Arrow 2")
    turn_barriers(path, False, 30, "Bank 1")
    path.banked(False)
    path.place("checkpoint", 10, label="Checkpoint 1")
    # The first big jump, with a long run-up.
    big_jump(path, 80, "Jump 1")
    path.straight(8)
    arrow(path, True, "Arrow 3")
    turn_barriers(path, True, 25, "Curve 2")
    path.curve(True)
    path.straight(3)
    arrow(path, True, "Arrow 4")
    turn_barriers(path, True, 25, "Curve 3")
    path.curve(True)
    # Two kickers in a row.
    kicker(path, 40, "Kicker 3")
    kicker(path, 75, "Kicker 4")
    path.straight(6)
    arrow(path, False, "Arrow 5")
    turn_barriers(path, False, 30, "Bank 2")
    path.banked(False)
    path.place("checkpoint", 10, label="Checkpoint 2")
    path.straight(4)
    arrow(path, False, "Arrow 6")
    turn_barriers(path, False, 30, "Bank 3")
    path.banked(False)
    # The second big jump.
    big_jump(path, 70, "Jump 2")
    path.straight(6)
    arrow(path, True, "Arrow 7")
    turn_barriers(path, True, 25, "Curve 4")
    path.curve(True)
    path.place("checkpoint", 10, label="Checkpoint 3")
    path.straight(5)
    arrow(path, True, "Arrow 8")
    turn_barriers(path, True, 30, "Bank 4")
    path.banked(True)
    path.straight(5)
    finish = (path.at(60), path.heading)
    path.straight(4)  # road on past the finish gate, and a row of barriers where it ends
    for k, right in enumerate((-4, 0, 4)):
        path.place("barrier", 1, right, turn=0, label=f"Road End Barrier {k}")
    return path, finish


def scenery(path):
    """Trees in groves along the road and scattered over the meadow, rocks about it, none nearer the road's
    middle than 14 m; and a ring of ridges (the hill terrain, scaled up and sunk into the outer fields) round
    the horizon."""
    rng = random.Random(7)
    west, east, south, north = path.bounds(90)
    nodes = []
    trees = rocks = 0
    while trees < 130 or rocks < 30:
        if trees < 80:
            # A grove beside the road: near a point of its middle, 14 to 45 m off.
            px, pz = rng.choice(path.points)
            a, d = rng.uniform(0, 2 * math.pi), rng.uniform(14, 45)
            x, z = px + d * math.sin(a), pz + d * math.cos(a)
        else:
            x, z = rng.uniform(west, east), rng.uniform(south, north)
        if not clear_of(path.points, x, z, 14):
            continue
        if trees < 130:
            nodes.append(piece("tree", [round(x, 2), 0, round(z, 2)], label=f"Tree {trees}",
                               scale=[round(rng.uniform(0.8, 1.5), 2)] * 3))
            trees += 1
        else:
            s = round(rng.uniform(0.7, 2.2), 2)
            nodes.append(piece("rock", [round(x, 2), 0, round(z, 2)], rng.randrange(360), label=f"Rock {rocks}",
                               scale=[s, s, s]))
            rocks += 1
    cx, cz = (west + east) / 2, (south + north) / 2
    for k in range(10):
        a = 2 * math.pi * (k + rng.uniform(-0.2, 0.2)) / 10
        d = rng.uniform(560, 700)
        scale = round(rng.uniform(3.5, 5.0), 2)
        nodes.append(piece("far_hills", [round(cx + d * math.sin(a), 1), -0.5, round(cz + d * math.cos(a), 1)],
                           rng.randrange(360), label=f"Ridge {k}", scale=[scale, scale, scale]))
    return nodes


MORNING = {"sunColor": [1.0, 0.95, 0.84, 1], "ambientSky": [0.46, 0.54, 0.66, 1],
           "ambientGround": [0.32, 0.30, 0.22, 1], "skyZenith": [0.22, 0.48, 0.88, 1],
           "skyHorizon": [0.76, 0.87, 0.96, 1], "skyGround": [0.66, 0.74, 0.78, 1],
           "fogStart": 120, "fogEnd": 900}


def main():
    path, finish = course()
    checkpoints = [n for n in path.nodes if n["instance"].endswith("/checkpoint.json")]
    road = [n for n in path.nodes if n not in checkpoints]
    scenery_nodes = ground(path.bounds(160)) + road + scenery(path)
    scene_json.write(scene_json.ASSETS / "templates" / "ridge_run_scenery.json",
                     {"template": "Ridge Run Scenery", "root": {"name": "Ridge Run Scenery", "children": scenery_nodes}},
                     ["Ridge Run's course without its checkpoints and finish: the level and the title scene show it.",
                      "Made by scripts/make_level_ridge_run.py."])
    scene = level_scene("Ridge Run", "Canyon Leap", SPAWN, 0,
                        [{"instance": "templates/ridge_run_scenery.json"}] + checkpoints, finish,
                        sun=[42, 35], environment=MORNING, far_clip=1000)
    write_level("ridge_run", scene,
                ["Ridge Run: the first course, teaching driving and the first jumps, on a bright morning.",
                 f"About {path.length:.0f} m of road from the start gate at z = 0 to the finish gate at "
                 f"({finish[0][0]:.0f}, {finish[0][2]:.0f})."],
                "make_level_ridge_run.py")
    print(f"road {path.length:.0f} m, finish at {finish}, bounds {path.bounds(0)}")


if __name__ == "__main__":
    main()
