#!/usr/bin/env python3
"""Writes the second vehicle family's content: assets/templates/rwd_car2.json ("RWD Car 2": the RWD Car's body,
wheels and tuning on `VehicleParent2` and the second wheel family, with the standard forms' four engine loops),
assets/templates/hud2.json (the driving display as `HUDScript2`) and the "Second Family" scene
(assets/scenes/second_family.json): the Proving Ground's ground and features, where `ControlScript2` drives an
RWD Car 2 standing at the start. Made from the RWD Car, the display and the Proving Ground, so run this again
after changing them. Run from the repository root: scripts/make_second_family_scene.py
"""
import copy
import sys

import scene_json

TEMPLATES = scene_json.ASSETS / "templates"

# Fields of VehicleParent that its other forms do not have.
MAIN_FORM_ONLY = {"brakeFactor", "clickSnds", "clickSource", "clickTime", "clickTimeSet", "clickFactor", "flipAmount",
                  "flips", "flipDegrees", "wheelColliders", "wasGrounded", "engineTime", "crashSnd", "steeringWheel",
                  "lastValidYPos", "hitDieSpeed", "rb"}
# CarWheelScript's fields that CarWheelScript2 does not have.
WHEEL_ONLY = {"carScript2", "compression", "spring", "swingSpring", "isUpdate"}
SECOND_FAMILY = {"CarWheelColScript": "CarWheelColScript2", "CarWheelScript": "CarWheelScript2",
                 "WheelEnhance": "WheelEnhance2", "SparkScript": "SparkScript2"}
ENGINE_LOOPS = [("engineIdle", "Engine Idle Sound", "engine_idle"), ("engineOpen", "Engine Open Sound", "engine_open"),
                ("engineIdleOpen", "Engine Idle Open Sound", "engine_idle_open")]
SKID_MARKS = {"tireMarkObject": "@templates/skid_mark.json", "tireMarkLengthSet": 100, "tireMarkQualitySet": 10,
              "tireMarkTimeSet": 10000}


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def second_family_car():
    car = scene_json.read(TEMPLATES / "rwd_car.json")
    car["template"] = "RWD Car 2"
    root = car["root"]
    root["name"] = "RWD Car 2"
    dropped_nodes = set()
    for node in walk(root):
        for c in node.get("components", []):
            if c["type"] == "VehicleParent":
                c["type"] = "VehicleParent2"
                for field in MAIN_FORM_ONLY & c.keys():
                    if isinstance(c[field], str) and not c[field].startswith("@"):
                        dropped_nodes.add(c[field])
                    del c[field]
                # The air controls act only up to this rate on the variants; it has no default there.
                c["maxFlipSpeed"] = 10
                for field, _, _ in ENGINE_LOOPS:
                    c[field] = field + "Snd"
            elif c["type"] in SECOND_FAMILY:
                c["type"] = SECOND_FAMILY[c["type"]]
                for field in WHEEL_ONLY & c.keys():
                    del c[field]
    root["children"] = [n for n in root["children"] if n.get("id") not in dropped_nodes]
    engine = next(i for i, n in enumerate(root["children"]) if n.get("id") == "engineSnd")
    for offset, (field, name, clip) in enumerate(ENGINE_LOOPS, start=1):
        loop = copy.deepcopy(root["children"][engine])
        loop.update({"id": field + "Snd", "name": name})
        loop["components"][0].update({"clip": "@sounds/" + clip + ".synth", "volume": 0})
        root["children"].insert(engine + offset, loop)
    return car


def second_family_display():
    hud = scene_json.read(TEMPLATES / "hud.json")
    hud["template"] = "HUD 2"
    for c in hud["root"]["components"]:
        if c["type"] == "HUDScript":
            c["type"] = "HUDScript2"
    return hud


def scene():
    camera = scene_json.proving_ground_node("Main Camera")
    camera["components"] = [dict(c, type="CameraScript_2") if c["type"] == "CameraScript" else c
                            for c in camera["components"] if c["type"] != "CameraScript2"]
    nodes = [
        {"id": "hub", "name": "Control Hub",
         "components": [dict({"type": "ControlScript2", "vehicles": ["car"], "mainCam": "cam", "hud": "hud",
                              "noMenu": True}, **SKID_MARKS),
                        {"type": "DriverControls2"}]},
        scene_json.proving_ground_node("Touch Controls"),
        camera,
        {"instance": "templates/hud2.json", "id": "hud"},
        {"instance": "templates/rwd_car2.json", "id": "car", "position": [0, 1, 0]},
    ] + scene_json.proving_ground_scenery()
    return {"scene": "Second Family", "nodes": nodes}


def main():
    made = "Made by scripts/make_second_family_scene.py from {}; change it there."
    scene_json.write(TEMPLATES / "rwd_car2.json", second_family_car(),
                     ["The RWD Car on the second vehicle family's controller and wheels.", made.format("the RWD Car")])
    scene_json.write(TEMPLATES / "hud2.json", second_family_display(),
                     ["The driving display of the second vehicle family.", made.format("the driving display")])
    scene_json.write(scene_json.ASSETS / "scenes" / "second_family.json", scene(),
                     ["The Second Family scene: ControlScript2 drives an RWD Car 2 standing at the start of the Proving",
                      "Ground's ground and features.", made.format("the Proving Ground")])


if __name__ == "__main__":
    sys.exit(main())
