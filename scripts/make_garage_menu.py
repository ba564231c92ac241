#!/usr/bin/env python3
"""Writes the garage's two templates from scripts/vehicle_bodies.json (its vehicles, in its order):

- assets/templates/garage_vehicles.json: the garage's list of vehicles (`GarageVehicles`), each name with its
  template; the "garage.vehicle" setting stores one of these names, and the levels' `GarageChoice` reads it.
- assets/templates/garage_menu.json: the garage of the level-select menu, a canvas of its own over the menu's:
  the "GarageButton" in the menu's bottom row that opens it (its label names the vehicle picked), and a panel
  with a picture of each vehicle (assets/textures/garage/<slug>.png, by scripts/make_garage_pictures.py) in a
  grid, each a button that picks it (`GaragePicker`), and a "GarageBackButton". Its state machine "Garage" opens
  and closes the panel; the panel's backdrop is a button too, so that a tap on it reaches nothing of the menu
  below.

Run from the repository root: scripts/make_garage_menu.py
"""
import json
import sys

import scene_json

COLUMNS = 5
# Fractions of the screen: a picture's width and height (16:9 on a 16:9 screen), the gap between columns,
# the first row's top and the distance between rows (a picture and its caption).
CELL = 0.168
GAP = 0.015
FIRST_ROW = 0.16
ROW_PITCH = 0.25
CAPTION_HEIGHT = 30  # pixels below a picture
TRANSLUCENT = 0.35


def vehicles():
    """(name, slug) of each vehicle of the bodies' description, in its order."""
    desc = json.loads((scene_json.ROOT / "scripts" / "vehicle_bodies.json").read_text())
    return [(v["name"], v["slug"]) for v in desc["vehicles"]]


def text(name, words, size, **layout):
    return {"name": name, "components": [dict({"type": "Text", "anchorMax": [1, 1], "offsetMax": [0, 0],
                                               "text": words, "fontSize": size}, **layout)]}


def picture(index, count, name, slug):
    """The picture of vehicle `index`, in a grid of COLUMNS, a last short row centred."""
    row, column = divmod(index, COLUMNS)
    in_row = min(COLUMNS, count - row * COLUMNS)
    row_width = in_row * CELL + (in_row - 1) * GAP
    left = round((1 - row_width) / 2 + column * (CELL + GAP), 4)
    top = round(FIRST_ROW + row * ROW_PITCH, 4)
    return {"id": "pic_" + slug, "name": name + " Picture",
            "components": [{"type": "Image", "anchorMin": [left, top], "anchorMax": [round(left + CELL, 4),
                                                                                      round(top + CELL, 4)],
                            "offsetMax": [0, 0], "sprite": "@textures/garage/" + slug + ".png",
                            "color": [1, 1, 1, TRANSLUCENT]},
                           {"type": "Button"}],
            "children": [text("Caption", name, 20, anchorMin=[0, 1], offsetMin=[0, 4],
                              offsetMax=[0, CAPTION_HEIGHT])]}


# Where the buttons stand: (anchor, offsetMin, offsetMax). The garage's button sits in the menu's bottom row
# between Back and FPS, clear of the banner strip; the panel's back button in its top-left corner.
GARAGE_BUTTON = ([0, 1], [270, -160], [510, -90])
BACK_BUTTON = ([0, 0], [40, 30], [320, 100])


def button(name, event, words, color, place, label_name="Label", label_id=None):
    anchor, offset_min, offset_max = place
    label = text(label_name, words, 22)
    if label_id:
        label["id"] = label_id
    return {"name": name, "components": [
        {"type": "Button", "anchorMin": anchor, "anchorMax": anchor, "offsetMin": offset_min, "offsetMax": offset_max,
         "color": color},
        {"type": "ClickForwarder", "event": event, "machine": "garage"}], "children": [label]}


def garage_menu(cars):
    panel = {"id": "panel", "name": "Garage Panel", "active": False, "components": [
        {"type": "Image", "anchorMax": [1, 1], "offsetMax": [0, 0], "color": [0.08, 0.1, 0.15, 1]},
        {"type": "Button"}],
        "children": [text("Garage Heading", "Choose a vehicle", 44, anchorMax=[1, 0], offsetMin=[0, 30],
                          offsetMax=[0, 100])]
        + [picture(i, len(cars), name, slug) for i, (name, slug) in enumerate(cars)]
        + [button("GarageBackButton", "Back", "Back", [0.25, 0.3, 0.4, 0.95], BACK_BUTTON)]}
    machine = {"type": "StateMachine", "startState": "Closed", "states": [
        {"name": "Closed", "steps": [{"type": "SetActive", "object": "panel", "active": False}],
         "transitions": [{"event": "Open", "to": "Open"}]},
        {"name": "Open", "steps": [{"type": "SetActive", "object": "panel", "active": True}],
         "transitions": [{"event": "Back", "to": "Closed"}]}]}
    picker = {"type": "GaragePicker", "vehicles": "@templates/garage_vehicles.json",
              "pictures": ["pic_" + slug for _, slug in cars], "label": "garageLabel", "translucent": TRANSLUCENT}
    return {"template": "Garage Menu", "root": {
        "id": "garage", "name": "Garage",
        "components": [{"type": "Canvas", "sortingOrder": 1}, machine, picker],
        "children": [button("GarageButton", "Open", "Garage", [0.55, 0.4, 0.15, 0.95], GARAGE_BUTTON,
                             "Garage Label", "garageLabel"), panel]}}


def main():
    cars = vehicles()
    made_by = "Made by scripts/make_garage_menu.py from scripts/vehicle_bodies.json; change it there."
    scene_json.write(scene_json.ASSETS / "templates" / "garage_vehicles.json", {
        "template": "Garage Vehicles",
        "root": {"name": "Garage Vehicles", "components": [
            {"type": "GarageVehicles", "names": [name for name, _ in cars], "templates": [slug for _, slug in cars]}]}},
        ["The garage's vehicles: the names the \"garage.vehicle\" setting stores, each with its template.", made_by])
    scene_json.write(scene_json.ASSETS / "templates" / "garage_menu.json", garage_menu(cars), [
        "The level-select menu's garage: the button that opens it and the panel of the vehicles' pictures, a",
        "click on one picks the vehicle the levels spawn (stored under \"garage.vehicle\").", made_by])


if __name__ == "__main__":
    sys.exit(main())
