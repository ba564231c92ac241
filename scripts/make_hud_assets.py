#!/usr/bin/env python3
"""Writes the driving display's meshes (assets/meshes/hud_*.mesh.json) and its template (assets/templates/hud.json).

Units: the HUD camera is orthographic with a half-height of 4, so the picture is 8 units tall. The meter panel's
origin is its bottom-left corner. Fills carry a vertex alpha that falls from 1 at their left end to 0 at their
right end: a Cutout material whose "_Cutoff" is 1 - fill then shows the left share `fill` of the bar.
Run from the repository root: scripts/make_hud_assets.py
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
HUD_LAYER = 5

PANEL_WIDTH = 4.6
PANEL_HEIGHT = 2.0
COMBO_PANEL_HEIGHT = 2.5
BOOST_BAR = (0.3, 0.35, 2.7, 0.75)   # x0, y0, x1, y1
COMBO_BAR = (0.3, 0.25, 2.7, 0.85)   # the combo fill, around and behind the boost fill
RPM_BAR = (0.3, 1.5, 2.7, 1.7)
FRAME = 0.05


class MeshBuilder:
    def __init__(self):
        self.vertices, self.triangles, self.colors = [], [], []

    def quad(self, x0, y0, x1, y1, left_alpha=1.0, right_alpha=1.0, rgb=(1, 1, 1)):
        # Facing a camera that looks along +z: clockwise seen from -z.
        base = len(self.vertices)
        self.vertices += [[x0, y0, 0], [x0, y1, 0], [x1, y1, 0], [x1, y0, 0]]
        self.colors += [[*rgb, left_alpha], [*rgb, left_alpha], [*rgb, right_alpha], [*rgb, right_alpha]]
        self.triangles += [base, base + 1, base + 2, base, base + 2, base + 3]
        return self

    def outline(self, x0, y0, x1, y1, width):
        self.quad(x0 - width, y0 - width, x1 + width, y0)
        self.quad(x0 - width, y1, x1 + width, y1 + width)
        self.quad(x0 - width, y0, x0, y1)
        self.quad(x1, y0, x1 + width, y1)
        return self

    def panel(self, width, height, chamfer=0.15):
        # A rectangle with cut corners, as a fan around its middle.
        pts = [(chamfer, 0), (0, chamfer), (0, height - chamfer), (chamfer, height), (width - chamfer, height),
               (width, height - chamfer), (width, chamfer), (width - chamfer, 0)]
        centre = len(self.vertices)
        self.vertices.append([width / 2, height / 2, 0])
        self.colors.append([1, 1, 1, 1])
        for x, y in pts:
            self.vertices.append([x, y, 0])
            self.colors.append([1, 1, 1, 1])
        for i in range(len(pts)):
            self.triangles += [centre, centre + 1 + i, centre + 1 + (i + 1) % len(pts)]
        return self

    def json(self):
        return {"vertices": self.vertices, "triangles": self.triangles, "colors": self.colors}


def fill(bar):
    return MeshBuilder().quad(*bar, left_alpha=1.0, right_alpha=0.0)


def shade(*bars):
    # Darkens the lower half of each bar, so the fills read as rounded.
    m = MeshBuilder()
    for x0, y0, x1, y1 in bars:
        m.quad(x0, y0, x1, (y0 + y1) / 2)
    return m


MESHES = {
    "hud_meter_back": MeshBuilder().panel(PANEL_WIDTH, PANEL_HEIGHT),
    "hud_combo_meter_back": MeshBuilder().panel(PANEL_WIDTH, COMBO_PANEL_HEIGHT),
    "hud_meter_frame": MeshBuilder().outline(*BOOST_BAR, FRAME).outline(*RPM_BAR, FRAME),
    "hud_combo_meter_frame": MeshBuilder().outline(*COMBO_BAR, FRAME).outline(*RPM_BAR, FRAME),
    "hud_boost_fill": fill(BOOST_BAR),
    "hud_combo_fill": fill(COMBO_BAR),
    "hud_rpm_fill": fill(RPM_BAR),
    "hud_meter_shade": shade(BOOST_BAR, RPM_BAR),
    "hud_combo_shade": shade((COMBO_BAR[0], COMBO_BAR[1], COMBO_BAR[2], BOOST_BAR[1]),),
}

# Four-shadow texts sit on nodes scaled by TEXT_SCALE, so the display's shadow offsets (0.012 to 0.024 of the
# text's own units) come out at a few pixels.
TEXT_SCALE = 2.5
SHADOW = [0, 0, 0, 0.75]
BEHIND = 0.004  # shadows stand just behind their text, in its units


def text(node_id, name, content, size, anchor, color, position=(0, 0, 0), scale=None, children=()):
    node = {"id": node_id, "name": name, "layer": HUD_LAYER, "position": list(position),
            "components": [{"type": "TextMesh", "text": content, "characterSize": size, "anchor": anchor,
                            "color": color}]}
    if scale is not None:
        node["scale"] = [scale] * 3
    if children:
        node["children"] = list(children)
    return node


def shadows(prefix, name, content, size, anchor):
    # The display sets their offsets every frame.
    return [text(f"{prefix}Shadow{i}", f"{name} Shadow {i}", content, size, anchor, SHADOW, (0, 0, BEHIND))
            for i in range(4)]


def one_shadow(prefix, name, content, size, anchor):
    return text(f"{prefix}Shadow", f"{name} Shadow", content, size, anchor, SHADOW, (0.03, -0.03, 0.01))


def meter(node_id, name, mesh, material, active=True, children=()):
    node = {"id": node_id, "name": name, "layer": HUD_LAYER,
            "components": [{"type": "MeshFilter", "mesh": f"@meshes/{mesh}.mesh.json"},
                           {"type": "MeshRenderer", "material": f"@materials/{material}.material.json"}]}
    if not active:
        node["active"] = False
    if children:
        node["children"] = list(children)
    return node


WHITE = [1, 1, 1, 1]
STUNT = [1, 0.85, 0.25, 1]
SMALL = [0.85, 0.85, 0.9, 0.85]

meter_texts = [
    text("speedometer", "Speedometer", "0", 0.8, "LowerRight", WHITE, (4.4, 0.95, -0.01),
         children=[one_shadow("speedometer", "Speedometer", "0", 0.8, "LowerRight")]),
    text("gear", "Gear", "N", 0.6, "LowerRight", WHITE, (4.4, 0.2, -0.01),
         children=[one_shadow("gear", "Gear", "N", 0.6, "LowerRight")]),
    text("chainNumber", "Chain Number", "x0", 0.4, "LowerLeft", WHITE, (0.3, 0.92, -0.01),
         children=[one_shadow("chainNumber", "Chain Number", "x0", 0.4, "LowerLeft")]),
    text("comboostText", "Combo Text", "COMBO", 0.35, "LowerLeft", [0.85, 0.9, 1, 1], (0.3, 1.95, -0.01)),
    meter("comboostMeterShade", "Combo Meter Shade", "hud_combo_shade", "hud_meter_shade", active=False),
]
meter_texts[3]["active"] = False

stunt_small = text("stuntScoreSmall", "Stunt Score Small", "", 0.16, "LowerCenter", SMALL, (0, 0.3, 0),
                   children=shadows("stuntScoreSmall", "Stunt Score Small", "", 0.16, "LowerCenter"))
for i, s in enumerate(stunt_small["children"]):
    s["id"] = f"stuntScoreShadowSmall{i}"
stunt_score = text("stuntScore", "Stunt Score", "", 0.24, "LowerCenter", STUNT, scale=TEXT_SCALE,
                   children=shadows("stuntScore", "Stunt Score", "", 0.24, "LowerCenter") + [stunt_small])
temp_score = text("tempScore", "Temp Score", "Stunt: 0", 0.2, "UpperRight", WHITE, (0, -0.32, 0),
                  children=shadows("tempScore", "Temp Score", "Stunt: 0", 0.2, "UpperRight"))
total_score = text("totalScore", "Total Score", "Score: 0", 0.24, "UpperRight", WHITE, scale=TEXT_SCALE,
                   children=shadows("totalScore", "Total Score", "Score: 0", 0.24, "UpperRight") + [temp_score])

hud_script = {"type": "HUDScript", "cam": "hudCamera", "guiLight": None,
              "comboostMeter": "@meshes/hud_combo_meter_frame.mesh.json",
              "comboostMeterBack": "@meshes/hud_combo_meter_back.mesh.json",
              # One per boost type 0 to 4.
              "boostColors": [[0.9, 0.5, 0.1, 1], [0.2, 0.75, 0.95, 1], [0.3, 0.85, 0.3, 1],
                              [0.7, 0.4, 0.95, 1], [0.95, 0.25, 0.25, 1]]}
for field in ["meters", "boostMeter", "tempBoostMeter", "rpmMeter", "meterShade", "meterBack", "comboostMeterShade",
              "comboostText"]:
    hud_script[field] = field
for element in ["speedometer", "gear", "chainNumber"]:
    hud_script[element] = element
    hud_script[element + "Shadow"] = element + "Shadow"
for element in ["stuntScore", "totalScore", "tempScore"]:
    hud_script[element] = element
    for i in range(4):
        hud_script[f"{element}Shadow{i}"] = f"{element}Shadow{i}"
hud_script["stuntScoreSmall"] = "stuntScoreSmall"
for i in range(4):
    hud_script[f"stuntScoreShadowSmall{i}"] = f"stuntScoreShadowSmall{i}"

template = {
    "template": "HUD",
    "root": {
        "id": "hud", "name": "HUD", "layer": HUD_LAYER,
        # Switched on, with its vehicle, by whoever gives it one.
        "active": False,
        "components": [hud_script],
        "children": [
            # Far above the world, beyond the main camera's far plane. It draws the HUD layer only, after the
            # main camera and over its picture.
            {"id": "hudCamera", "name": "HUD Camera", "layer": HUD_LAYER, "position": [0, 5000, 0],
             "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 4,
                             "nearClipPlane": 0.1, "farClipPlane": 10, "depth": 1, "cullingMask": 1 << HUD_LAYER,
                             "clearFlags": "Depth"}]},
            meter("meterBack", "Meter Back", "hud_meter_back", "hud_meter_back"),
            meter("meters", "Meters", "hud_meter_frame", "hud_meter_frame", children=meter_texts),
            meter("boostMeter", "Boost Meter", "hud_boost_fill", "hud_boost_fill"),
            meter("tempBoostMeter", "Temp Boost Meter", "hud_combo_fill", "hud_boost_fill"),
            meter("rpmMeter", "RPM Meter", "hud_rpm_fill", "hud_rpm_fill"),
            meter("meterShade", "Meter Shade", "hud_meter_shade", "hud_meter_shade"),
            stunt_score,
            total_score,
        ],
    },
}


def main():
    for name, mesh in MESHES.items():
        path = ROOT / "assets" / "meshes" / f"{name}.mesh.json"
        path.write_text(json.dumps(mesh.json(), separators=(",", ":")) + "\n")
    header = "// The driving display. Made by scripts/make_hud_assets.py; change it there.\n"
    body = json.dumps(template, indent=1, ensure_ascii=False)
    # Lists of numbers on one line.
    body = re.sub(r"\[[-0-9.,\s]+\]", lambda m: "[" + ", ".join(m.group(0)[1:-1].split()).replace(",,", ",") + "]", body)
    (ROOT / "assets" / "templates" / "hud.json").write_text(header + body + "\n")


if __name__ == "__main__":
    main()
