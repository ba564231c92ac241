#!/usr/bin/env python3
"""Writes the "Vehicle Test" scene (assets/scenes/vehicle_test.json): the Proving Ground's ground and features
with the debug vehicle menu (`ControlScript - Standard`) in place of a vehicle. Its thirteen buttons choose the
templates of MENU below, in the menu's order; a vehicle whose template (assets/templates/<slug>.json) does not
exist yet is the RWD Car until it does, so run this again when templates are added. The scene's touch hub
(`ControlScript`) publishes the values every vehicle reads and takes the touch controls, keys and pads; its
driver controls steer the vehicle the menu chose. A button in the top-right corner goes back to the game's menu.
Run from the repository root:
scripts/make_vehicle_test_scene.py
"""
import math
import sys

import scene_json

# The menu's vehicles, by button: (label, template slug).
MENU = [
    ("RWD Car", "rwd_car"), ("FWD Car", "fwd_car"), ("Bike", "bike"), ("MonoWheel", "monowheel"),
    ("4WD Truck", "truck_4wd"), ("Limousine", "limousine"), ("Small Car", "small_car"),
    ("Monster Truck", "monster_truck"), ("3 Wheeler #1", "three_wheeler_1"), ("3 Wheeler #2", "three_wheeler_2"),
    ("Dragster", "dragster"), ("Tank", "tank"), ("Double Bus", "double_bus"),
]
SPAWN = [0, 7, 0]
SKID_MARKS = {"tireMarkObject": "@templates/skid_mark.json", "tireMarkLengthSet": 100, "tireMarkQualitySet": 10,
              "tireMarkTimeSet": 10000}


def template_of(slug):
    path = scene_json.ASSETS / "templates" / (slug + ".json")
    return "@templates/" + (slug if path.exists() else "rwd_car") + ".json"


def title(camera):
    """The scene's name floating in the top third of the camera's first view, 12 m ahead of it."""
    pitch = math.radians(camera["rotation"][0])
    forward = (0.0, -math.sin(pitch), math.cos(pitch))
    up = (0.0, math.cos(pitch), math.sin(pitch))
    at = [round(c + f * 12 + u * 3.6, 3) for c, f, u in zip(camera["position"], forward, up)]
    return {"id": "title", "name": "Vehicle Test Title", "active": False, "position": at,
            "rotation": camera["rotation"],
            "components": [{"type": "TextMesh", "text": "Vehicle Test", "characterSize": 0.9, "anchor": "MiddleCenter",
                            "alignment": "Center", "color": "#ffffff"}]}


def back_to_menu():
    """A button in the top-right corner back to the game's menu (the scene has no level flow of its own)."""
    label = {"name": "Label", "components": [{"type": "Text", "anchorMax": [1, 1], "offsetMax": [0, 0], "text": "Menu",
                                              "fontSize": 26}]}
    return {"name": "Vehicle Test Flow", "components": [
        {"type": "Canvas", "sortingOrder": 5},
        {"type": "StateMachine", "startState": "Testing", "states": [
            {"name": "Testing", "transitions": [{"event": "Menu", "to": "Back To Menu"}]},
            {"name": "Back To Menu", "steps": [{"type": "LoadLevel", "levelName": "Menu"}]}]}],
        "children": [{"name": "TestMenuButton", "components": [
            {"type": "Button", "anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-170, 14],
             "offsetMax": [-20, 74], "color": [0.1, 0.12, 0.16, 0.7]},
            {"type": "ClickForwarder", "event": "Menu"}], "children": [label]}]}


def main():
    camera = scene_json.proving_ground_node("Main Camera")
    nodes = [
        {"id": "input", "name": "Input Hub",
         "components": [dict({"type": "ControlScript", "mainCam": "cam", "spawnPointSet": SPAWN,
                              "spawnVehicle": False}, **SKID_MARKS),
                        {"type": "DriverControls", "vehicleHub": "menu"}]},
        {"id": "menu", "name": "Vehicle Menu",
         "components": [dict({"type": "ControlScript - Standard", "vehicles": [template_of(s) for _, s in MENU],
                              "mainCam": "cam", "hud": "hud", "title": "title", "spawnPointSet": SPAWN},
                             **SKID_MARKS)]},
        scene_json.proving_ground_node("Touch Controls"),
        camera,
        {"instance": "templates/hud.json", "id": "hud", "active": False},
        title(camera),
        back_to_menu(),
    ] + scene_json.proving_ground_scenery()
    header = [
        "The Vehicle Test scene: the debug vehicle menu over the Proving Ground's ground and features. Made by",
        "scripts/make_vehicle_test_scene.py from the Proving Ground; change it there. The menu's vehicles, by button:",
    ] + ["  " + label + ": " + template_of(slug) for label, slug in MENU]
    scene_json.write(scene_json.ASSETS / "scenes" / "vehicle_test.json", {"scene": "Vehicle Test", "nodes": nodes},
                     header)


if __name__ == "__main__":
    sys.exit(main())
