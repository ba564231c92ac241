#!/usr/bin/env python3
"""Draws the level-select menu's pictures, assets/textures/levels/<slug>.png, with `airtime shot`, one for each
level of scripts/level_list.py.

Each picture is a real frame of the level's own scenery, seen from high above its start down the course: the
script writes a scene file holding the level's scenery (its nodes without the control hub, touch controls,
cameras, display and flow, and with only the components that draw, collide or move scenery) and one camera,
and has `airtime shot` draw it. The camera stands behind and above the level's spawn point facing the way the
level starts, unless CAMERAS gives it a place of its own. A level whose scene file does not exist yet is
skipped with a line saying so; while it has no picture at all it gets a plain card, so the menu still loads.
Build the game first; then, from the repository root:
    python3 scripts/make_level_pictures.py [path/to/airtime]
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import png_image
import scene_json
from level_list import LEVELS

OUT = scene_json.ASSETS / "textures" / "levels"

# Components of scenery; a node keeps only these.
SCENERY = {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "MeshRenderer", "MeshFilter",
           "RigidBody", "PlatformMover", "WaterScript", "RepairPad", "Environment"}
# The nodes of a level that are not its scenery (scripts/level_scene.py names them so).
NOT_SCENERY = {"Control Hub", "Touch Controls", "Main Camera", "Vehicle Watcher", "Level Flow"}
# Templates whose instances are scenery: the level pieces and a level's own scenery template.
SCENERY_TEMPLATES = ("templates/pieces/",)

# Camera places of their own (position, rotation as [pitch, yaw, roll]): the Proving Ground's features lie
# round its start, not ahead of it.
CAMERAS = {
    "proving_ground": ([0, 70, -110], [28, 0, 0]),
}
CARD = (38, 46, 64)  # the plain card's colour: the menu's background, a little lighter


def is_scenery_instance(path):
    return path.startswith(SCENERY_TEMPLATES) or path.endswith("_scenery.json")


def scenery_of(node):
    """The node with only its scenery (components and children), or None when nothing of it is scenery."""
    if "instance" in node:
        return node if is_scenery_instance(node["instance"]) else None
    if node.get("name") in NOT_SCENERY:
        return None
    kept = dict(node)
    kept.pop("id", None)
    kept["components"] = [c for c in node.get("components", []) if c["type"] in SCENERY]
    kept["children"] = [c for c in (scenery_of(child) for child in node.get("children", [])) if c]
    if not kept["components"] and not kept["children"]:
        return None
    return kept


def spawn_camera(scene):
    """Behind and above the spawn point, facing the way the level starts, looking down at its first stretch."""
    hub = next(n for n in scene["nodes"] if n.get("name") == "Control Hub")
    control = next(c for c in hub["components"] if c["type"] == "ControlScript")
    x, y, z = control["spawnPointSet"]
    fx, _, fz = control.get("spawnRotation", [0, 0, 1])
    heading = math.degrees(math.atan2(fx, fz))
    back = 30
    return [round(x - back * fx, 2), round(y + 26, 2), round(z - back * fz, 2)], [26, round(heading, 2), 0]


def camera(position, rotation):
    return {"name": "Picture Camera", "position": position, "rotation": rotation,
            "components": [{"type": "Camera", "clearFlags": "Skybox", "backgroundColor": "#9cc4e4",
                            "farClipPlane": 1500}]}


def write_card(path):
    width, height = 320, 180
    rows = [bytearray(bytes(CARD) * width) for _ in range(height)]
    png_image.write(path, width, height, 3, rows)


def main():
    airtime = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "app", "airtime")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for name, slug in LEVELS:
            out = OUT / (slug + ".png")
            scene_file = scene_json.ASSETS / "scenes" / (slug + ".json")
            if not scene_file.exists():
                print(f"skipped {name}: {scene_file.relative_to(scene_json.ROOT)} does not exist yet")
                if not out.exists():
                    write_card(out)
                    print("wrote", out.relative_to(scene_json.ROOT), "(a plain card until the level is there)")
                continue
            level = scene_json.read(scene_file)
            nodes = [n for n in (scenery_of(node) for node in level["nodes"]) if n]
            position, rotation = CAMERAS.get(slug) or spawn_camera(level)
            picture_scene = os.path.join(scratch, slug + ".json")
            with open(picture_scene, "w") as f:
                json.dump({"scene": "Picture", "nodes": nodes + [camera(position, rotation)]}, f)
            subprocess.run([airtime, "shot", "--scene", picture_scene, "--out", str(out), "--seconds", "0.1",
                            "--data-dir", scratch], check=True, stdout=subprocess.DEVNULL)
            print("wrote", out.relative_to(scene_json.ROOT))


if __name__ == "__main__":
    main()
