#!/usr/bin/env python3
"""Writes the level-select menu, assets/scenes/menu.json (scene 2), from the level list (scripts/level_list.py).

The levels' pictures (assets/textures/levels/<slug>.png, by scripts/make_level_pictures.py) stand in one row on
a panel a finger drags sideways, in the list's order, each with its name below it; a tap on one picks it (it
turns opaque, the others translucent) and Open opens the level picked. The state machine "Menu Flow" has a
"<Name> Picked" and an "Open <Name>" state per level; an open whose level is not in the build list goes back to
its picked state. Around the panel: Back (to the title), the garage (its own template, by
scripts/make_garage_menu.py), Vehicle Test and Open in the bottom row, the FPS toggle, "More games" and
"Privacy" top right, "Ads test" top left.

Run from the repository root: python3 scripts/make_menu_scene.py
"""
import scene_json
from level_list import LEVELS

# Pixels on the 1280 x 720 screen the menu is laid out for: the first picture's left edge, a picture's size
# (16:9) and the distance from one picture's left edge to the next's. Two and a bit pictures show at once, so
# the cut-off one says the row goes on.
FIRST_LEFT = 80
PICTURE_WIDTH = 400
PICTURE_HEIGHT = 225
PITCH = 440
SCREEN_WIDTH = 1280
TRANSLUCENT = 0.5


def text(value, size, **layout):
    return {"type": "Text", "anchorMax": [1, 1], "offsetMax": [0, 0], **layout, "text": value, "fontSize": size}


def label(value, size, node_id=None):
    node = {"name": "Label", "components": [text(value, size)]}
    if node_id:
        node = {"id": node_id, **node}
        node["components"][0].pop("text")
    return node


def button(name, layout, children, forward=None, node_id=None):
    components = [{"type": "Button", **layout}]
    if forward:
        components.append({"type": "ClickForwarder", "event": forward, "machine": "menuFlow"})
    node = {"name": name, "components": components, "children": children}
    return {"id": node_id, **node} if node_id else node


def picture_id(slug):
    return slug + "_picture"


def picture(index, name, slug):
    left = FIRST_LEFT + index * PITCH
    return {"id": picture_id(slug), "name": name + " Picture", "components": [
        {"type": "Image", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
         "offsetMin": [left, -PICTURE_HEIGHT // 2 - 20], "offsetMax": [left + PICTURE_WIDTH, PICTURE_HEIGHT // 2 - 20],
         "sprite": f"@textures/levels/{slug}.png", "color": [1, 1, 1, TRANSLUCENT]},
        {"type": "Button"},
        {"type": "ClickForwarder", "event": "Pick " + name, "machine": "menuFlow"}],
        "children": [{"name": "Caption", "components": [
            text(f"{index + 1}  {name}", 28, anchorMin=[0, 1], offsetMin=[0, 8], offsetMax=[0, 44])]}]}


def level_panel():
    # Wide enough that the last picture can be dragged to where the first one stands.
    width = SCREEN_WIDTH + (len(LEVELS) - 1) * PITCH
    return {"name": "Level Panel", "components": [
        {"type": "ScrollRect", "anchorMin": [0, 0.18], "anchorMax": [1, 0.74], "offsetMax": [0, 0],
         "content": "pictures"}],
        "children": [{"id": "pictures", "name": "Pictures", "components": [
            {"type": "Image", "anchorMax": [0, 1], "offsetMax": [width, 0], "color": [0, 0, 0, 0]}],
            "children": [picture(i, name, slug) for i, (name, slug) in enumerate(LEVELS)]}]}


def canvas():
    grey = [0.2, 0.22, 0.3, 0.9]
    return {"name": "Menu Canvas", "components": [
        {"type": "Canvas"}, {"type": "MainBanner"},
        {"type": "MoreAndYs", "privacyButton": "privacyButton", "moreButton": "moreGamesButton"}], "children": [
        {"name": "Heading", "components": [
            text("Choose a level", 48, anchorMax=[1, 0], offsetMin=[0, 30], offsetMax=[0, 100])]},
        level_panel(),
        button("BackButton", {"anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [40, -160],
                              "offsetMax": [240, -90]}, [label("Back", 28)], forward="Back"),
        {"name": "FpsButton", "components": [
            {"type": "Button", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "offsetMin": [-100, -150],
             "offsetMax": [100, -100], "color": grey},
            {"type": "SettingToggle", "key": "showFps", "label": "fpsLabel", "onText": "FPS: on",
             "offText": "FPS: off"}],
         "children": [{"id": "fpsLabel", "name": "Label", "components": [
             {"type": "Text", "anchorMax": [1, 1], "offsetMax": [0, 0], "fontSize": 22}]}]},
        button("PrivacyButton", {"anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-190, 24],
                                 "offsetMax": [-30, 64], "color": grey}, [label("Privacy", 20)],
               node_id="privacyButton"),
        button("MoreGamesButton", {"anchorMin": [1, 0], "anchorMax": [1, 0], "offsetMin": [-370, 24],
                                   "offsetMax": [-210, 64], "color": grey}, [label("More games", 20)],
               node_id="moreGamesButton"),
        button("AdsDebugButton", {"anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [30, 24],
                                  "offsetMax": [170, 64], "color": [0.16, 0.17, 0.22, 0.9]},
               [label("Ads test", 18)], forward="Ads Debug"),
        button("VehicleTestButton", {"anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-510, -160],
                                     "offsetMax": [-300, -90]}, [label("Vehicle Test", 24)], forward="Vehicle Test"),
        button("OpenButton", {"anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-280, -170],
                              "offsetMax": [-40, -90], "color": [0.2, 0.55, 0.3, 0.95]}, [label("Open", 32)],
               forward="Open", node_id="openButton"),
    ]}


def transitions(picked=None):
    """What every state of the choosing takes: a pick, Back, Ads test and Vehicle Test; and Open once a picture
    is picked."""
    moves = [{"event": "Pick " + name, "to": name + " Picked"} for name, _ in LEVELS]
    if picked:
        moves.append({"event": "Open", "to": "Open " + picked})
    return moves + [{"event": "Back", "to": "Back To Title"}, {"event": "Ads Debug", "to": "Open Ads Debug"},
                    {"event": "Vehicle Test", "to": "Open Vehicle Test"}]


def menu_flow():
    # Open does nothing until a picture is picked.
    states = [{"name": "Choosing", "transitions": transitions()}]
    states += [{"name": name + " Picked", "transitions": transitions(name)} for name, _ in LEVELS]
    states += [{"name": "Open " + name,
                "steps": [{"type": "LoadLevel", "levelName": name, "failedEvent": "Not Built"}],
                "transitions": [{"event": "Not Built", "to": name + " Picked"}]} for name, _ in LEVELS]
    states += [{"name": "Open Vehicle Test", "steps": [{"type": "LoadLevel", "levelName": "Vehicle Test"}]},
               {"name": "Back To Title", "steps": [{"type": "LoadLevel", "levelName": "Main Title"}]},
               {"name": "Open Ads Debug", "steps": [{"type": "LoadLevel", "levelName": "Ads Debug"}]}]
    pictures = [picture_id(slug) for _, slug in LEVELS]
    return {"id": "menuFlow", "name": "Menu Flow", "components": [
        {"type": "StateMachine", "startState": "Choosing", "states": states},
        {"type": "Localization", "panel": "pictures", "images": pictures, "button": "openButton"},
        {"type": "PictureChoice", "pictures": pictures, "translucent": TRANSLUCENT}]}


def main():
    scene = {"scene": "Menu", "nodes": [
        {"name": "Menu Camera", "components": [{"type": "Camera", "backgroundColor": "#1a2232"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
        canvas(),
        menu_flow(),
        # The garage: its button, its panel of vehicle pictures and its own flow.
        {"instance": "templates/garage_menu.json"}]}
    scene_json.write(scene_json.ASSETS / "scenes" / "menu.json", scene, [
        "Scene 2, the level-select menu: a picture of each level in a row a finger drags sideways; a tap picks",
        "one, Open opens it; the menu comes back scrolled to the level opened last (Localization). Made by",
        "scripts/make_menu_scene.py from scripts/level_list.py."])


if __name__ == "__main__":
    main()
