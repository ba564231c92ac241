#!/usr/bin/env python3
"""Draws the level-select menu's pictures, assets/textures/levels/<level>.png, with `airtime shot`.

Each picture is a real frame of the level's own scenery, seen from high above its start down the course: the
script writes a scene file holding the level's scenery (its scenery template, or the scene's own static
objects without the control hub, cameras, display and flow) and one camera, and has `airtime shot` draw it.
Build the game first; then, from the repository root:
    python3 scripts/make_level_pictures.py [path/to/airtime]
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ASSETS = "assets"
OUT = os.path.join(ASSETS, "textures", "levels")

# Components a scenery object may carry; an object with any other, or an instance of a template other than a
# level piece, is left out.
SCENERY = {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "MeshRenderer", "MeshFilter",
           "RigidBody", "PlatformMover", "WaterScript", "RepairPad", "Environment"}


def read_scene(path):
    # Scene files allow whole-line // comments.
    with open(path) as f:
        text = "".join(line for line in f if not re.match(r"\s*//", line))
    return json.loads(text)


def is_scenery(node):
    if "instance" in node:
        return node["instance"].startswith("templates/pieces/")
    if any(c["type"] not in SCENERY for c in node.get("components", [])):
        return False
    return all(is_scenery(child) for child in node.get("children", []))


def camera(position, rotation):
    return {"name": "Picture Camera", "position": position, "rotation": rotation,
            "components": [{"type": "Camera", "clearFlags": "Skybox", "backgroundColor": "#9cc4e4",
                            "farClipPlane": 1500}]}


LEVELS = [
    # (picture file, the level's scenery nodes, camera position, camera rotation)
    ("proving_ground.png",
     lambda: [n for n in read_scene(os.path.join(ASSETS, "scenes", "proving_ground.json"))["nodes"] if is_scenery(n)],
     [0, 70, -110], [28, 0, 0]),
    ("ridge_run.png",
     lambda: [{"instance": "templates/ridge_run_scenery.json"}],
     [0, 24, -28], [16, 0, 0]),
]


def main():
    airtime = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "app", "airtime")
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        for picture, scenery, position, rotation in LEVELS:
            scene = os.path.join(scratch, picture + ".json")
            with open(scene, "w") as f:
                json.dump({"scene": "Picture", "nodes": scenery() + [camera(position, rotation)]}, f)
            out = os.path.join(OUT, picture)
            subprocess.run([airtime, "shot", "--scene", scene, "--out", out, "--seconds", "0.1",
                            "--data-dir", scratch], check=True, stdout=subprocess.DEVNULL)
            print("wrote", out)


if __name__ == "__main__":
    main()
