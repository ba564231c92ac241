#!/usr/bin/env python3
"""Writes the thirteen vehicles' bodies, lamps, tyres and rims (assets/meshes/<vehicle>_*.mesh.json), the
lamps' unlit material, their description for the vehicle templates (scripts/vehicle_bodies.json) and the
Garage scene that shows them all (assets/scenes/garage.json, not in the build list).

Body coordinates: x right, y up, z forward (the game's left-handed axes), in metres. The origin is on the
ground, on the centre line, midway between the front-most and the rear-most axle; at rest on its tyres the
body stands with every tyre touching y = 0 (no suspension sag). The description, per vehicle:

  name, slug          the debug menu's label; the prefix of its mesh files
  body                the body mesh ("@meshes/..."), in body coordinates, coloured by its vertices
  lamps               {"mesh", "material"}: head, tail and marker lamps, drawn unlit so they glow
  parts               meshes that move on their own, each {"mesh", "pivot", "turns"} (and "lamps" when it
                      carries some): "steer" turns with the steering about the vertical through pivot (the
                      front wheel's centre), "aim" is a turret's yaw about its ring
  bounds              {"min", "max"}: the box the whole vehicle (body, parts, tyres) fills; size = max - min
  mass, centerOfMass  kilograms; a centre-of-mass suggestion in body coordinates
  axles               front to rear, each {"z", "radius", "width", "wheels", "tyre", "rim", "steered",
                      "inverseSteer", "driven", "ebrake"}: the tyre's outer radius and width, the wheel centres
                      ([x, y, z], y = radius + trackThickness), the tyre and rim meshes and which wheels steer
                      (inverseSteer: against the steering), drive and take the hand brake; the tank's axles add
                      "trackThickness" (its road wheels roll on the inside of the track: the ground contact is
                      radius + trackThickness below the axle)
  triangles           the triangle count of each of its meshes

Tyre and rim meshes turn about their local z axis and are the same on both faces; a wheel node whose local
z points along the body's x shows them upright (yaw 90 in the Garage).
Run from the repository root: scripts/make_vehicle_bodies.py
"""
import json
import math
import pathlib
import re
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import vehicle_shapes  # noqa: E402
import vehicle_wheels  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
DESCRIPTION = ROOT / "scripts" / "vehicle_bodies.json"
GARAGE = ROOT / "assets" / "scenes" / "garage.json"
LAMP_MATERIAL = "vehicle_lamp"


def hexcolor(text):
    return tuple(int(text[i:i + 2], 16) / 255 for i in (1, 3, 5)) + (1.0,)


def axle(z, half_track, radius, width, tyre="road", rim="spokes", rim_color=vehicle_wheels.CHROME, bore=0.62,
         steered=False, driven=False, ebrake=False, inverse_steer=False, track_thickness=0.0):
    """One axle: wheels at x = +-half_track (one wheel at x = 0 when half_track is 0). bore is the rim's share
    of the tyre's radius."""
    xs = [0.0] if half_track == 0 else [-half_track, half_track]
    y = radius + track_thickness
    a = {"z": z, "x": xs, "y": y, "radius": radius, "width": width, "tyre_style": tyre, "rim_style": rim,
         "rim_color": rim_color, "bore": bore, "steered": steered, "inverseSteer": inverse_steer,
         "driven": driven, "ebrake": ebrake}
    if track_thickness:
        a["trackThickness"] = track_thickness
    return a


STEEL = vehicle_wheels.STEEL
CHROME = vehicle_wheels.CHROME
OLIVE = hexcolor("#5b6b3a")

# Bounds are each vehicle's design envelope (the meshes are made to fill it); masses and centres of mass are
# suggestions for the templates.
VEHICLES = [
    dict(name="RWD Car", slug="rwd_car", paint=hexcolor("#d81e1e"), mass=800, com=(0, 0.35, 0),
         bounds=((-0.84, 0.0, -1.72), (0.84, 1.33, 1.72)),
         axles=[axle(1.2, 0.72, 0.33, 0.2, steered=True),
                axle(-1.2, 0.72, 0.33, 0.2, driven=True, ebrake=True)]),
    dict(name="FWD Car", slug="fwd_car", paint=hexcolor("#2a6fd6"), mass=1050, com=(0, 0.45, 0.25),
         bounds=((-0.86, 0.0, -2.0), (0.86, 1.48, 2.0)),
         axles=[axle(1.25, 0.74, 0.31, 0.2, steered=True, driven=True),
                axle(-1.25, 0.74, 0.31, 0.2, ebrake=True)]),
    dict(name="Bike", slug="bike", paint=hexcolor("#e8641b"), mass=200, com=(0, 0.5, -0.05),
         bounds=((-0.4, 0.0, -1.07), (0.4, 1.16, 1.06)),
         axles=[axle(0.7, 0, 0.31, 0.11, tyre="bike", rim_color=hexcolor("#d9a521"), bore=0.68, steered=True),
                axle(-0.7, 0, 0.31, 0.15, tyre="bike", rim_color=hexcolor("#d9a521"), bore=0.68, driven=True,
                     ebrake=True)]),
    dict(name="MonoWheel", slug="monowheel", paint=hexcolor("#1aa39a"), mass=150, com=(0, 0.55, 0),
         bounds=((-0.27, 0.0, -0.9), (0.27, 1.8, 0.9)),
         axles=[axle(0, 0, 0.9, 0.3, tyre="band", rim="ring", rim_color=STEEL, bore=0.86, steered=True,
                     driven=True, ebrake=True)]),
    dict(name="4WD Truck", slug="truck_4wd", paint=hexcolor("#3b6d3a"), mass=2000, com=(0, 0.75, 0.2),
         bounds=((-1.06, 0.0, -2.66), (1.06, 2.2, 2.75)),
         axles=[axle(1.65, 0.84, 0.45, 0.3, tyre="knobby", rim="dish", rim_color=STEEL, bore=0.58, steered=True,
                     driven=True),
                axle(-1.65, 0.84, 0.45, 0.3, tyre="knobby", rim="dish", rim_color=STEEL, bore=0.58, driven=True,
                     ebrake=True)]),
    dict(name="Limousine", slug="limousine", paint=hexcolor("#15151a"), mass=2600, com=(0, 0.5, 0.1),
         bounds=((-1.0, 0.0, -3.36), (1.0, 1.48, 3.36)),
         axles=[axle(2.2, 0.8, 0.35, 0.22, tyre="whitewall", rim="steel", steered=True),
                axle(-2.2, 0.8, 0.35, 0.22, tyre="whitewall", rim="steel", driven=True, ebrake=True)]),
    dict(name="Small Car", slug="small_car", paint=hexcolor("#f2c21b"), mass=700, com=(0, 0.42, 0.15),
         bounds=((-0.8, 0.0, -1.49), (0.8, 1.51, 1.49)),
         axles=[axle(0.95, 0.66, 0.28, 0.17, rim="steel", rim_color=(0.9, 0.9, 0.9, 1), steered=True, driven=True),
                axle(-0.95, 0.66, 0.28, 0.17, rim="steel", rim_color=(0.9, 0.9, 0.9, 1), ebrake=True)]),
    dict(name="Monster Truck", slug="monster_truck", paint=hexcolor("#7a2fc0"), stripe=hexcolor("#9be22d"),
         mass=4500, com=(0, 1.4, 0), bounds=((-1.78, 0.0, -2.58), (1.78, 3.18, 2.58)),
         axles=[axle(1.7, 1.4, 0.85, 0.75, tyre="knobby", rim="dish", rim_color=hexcolor("#e8c21a"), bore=0.5,
                     steered=True, driven=True),
                axle(-1.7, 1.4, 0.85, 0.75, tyre="knobby", rim="dish", rim_color=hexcolor("#e8c21a"), bore=0.5,
                     driven=True, ebrake=True)]),
    dict(name="3 Wheeler #1", slug="three_wheeler_1", paint=hexcolor("#2f9e4f"), stripe=hexcolor("#f2c21b"),
         mass=350, com=(0, 0.45, -0.2), bounds=((-0.69, 0.0, -1.38), (0.69, 1.8, 1.38)),
         axles=[axle(0.975, 0, 0.22, 0.13, rim="steel", rim_color=(0.75, 0.75, 0.78, 1), steered=True),
                axle(-0.975, 0.62, 0.22, 0.13, rim="steel", rim_color=(0.75, 0.75, 0.78, 1), driven=True,
                     ebrake=True)]),
    dict(name="3 Wheeler #2", slug="three_wheeler_2", paint=hexcolor("#1f4d2b"), mass=550, com=(0, 0.42, 0.2),
         bounds=((-0.81, 0.0, -1.41), (0.81, 1.12, 1.74)),
         axles=[axle(1.05, 0.72, 0.3, 0.12, steered=True),
                axle(-1.05, 0, 0.3, 0.16, driven=True, ebrake=True)]),
    dict(name="Dragster", slug="dragster", paint=hexcolor("#f4c20d"), mass=1050, com=(0, 0.45, -1.4),
         bounds=((-0.95, 0.0, -3.5), (0.95, 2.3, 3.55)),
         axles=[axle(2.6, 0.42, 0.22, 0.09, steered=True),
                axle(-2.6, 0.72, 0.62, 0.45, tyre="slick", rim="steel", bore=0.55, driven=True, ebrake=True)]),
    dict(name="Tank", slug="tank", paint=OLIVE, mass=14000, com=(0, 0.9, 0),
         bounds=((-1.7, 0.0, -3.4), (1.7, 3.3, 5.35)),
         axles=[axle(z, 1.3, 0.3, 0.5, tyre="band", rim="road_wheel", rim_color=OLIVE, bore=0.85,
                     steered=z > 1, inverse_steer=z < -1, driven=True, ebrake=True, track_thickness=0.08)
                for z in (2.25, 1.35, 0.45, -0.45, -1.35, -2.25)]),
    dict(name="Double Bus", slug="double_bus", paint=hexcolor("#c8161d"), mass=9000, com=(0, 1.3, -0.3),
         bounds=((-1.36, 0.0, -5.38), (1.36, 4.35, 4.38)),
         axles=[axle(2.9, 1.02, 0.5, 0.3, rim="steel", rim_color=hexcolor("#8c1016"), steered=True),
                axle(-2.9, 0.95, 0.5, 0.55, tyre="dual", rim="steel", rim_color=hexcolor("#8c1016"), driven=True,
                     ebrake=True)]),
]


def wheel_kind(a):
    return (a["radius"], a["width"], a["tyre_style"], a["rim_style"], a["rim_color"], a["bore"])


def wheel_meshes(v):
    """The tyre and rim of each axle, named once per kind of wheel on the vehicle."""
    kinds = []
    for a in v["axles"]:
        if wheel_kind(a) not in kinds:
            kinds.append(wheel_kind(a))
    names = {}
    for i, kind in enumerate(kinds):
        suffix = "" if len(kinds) == 1 else ["_front", "_rear", "_middle"][i] if len(kinds) <= 3 else f"_{i}"
        names[kind] = (f"{v['slug']}_tyre{suffix}", f"{v['slug']}_rim{suffix}")
    return names


def make_wheel(a):
    radius, width, tyre_style, rim_style, rim_color, bore = wheel_kind(a)
    bore_radius = radius * bore
    tyre = vehicle_wheels.tyre(radius, width, bore_radius, tyre_style)
    if rim_style == "road_wheel":
        rim = vehicle_wheels.tank_road_wheel(bore_radius * 1.02, width * 0.9, rim_color)
    else:
        rim = vehicle_wheels.rim(bore_radius * 1.03, width * 0.92, rim_style, rim_color)
    return tyre, rim


def lamps_entry(mesh_name):
    return {"mesh": f"@meshes/{mesh_name}.mesh.json", "material": f"@materials/{LAMP_MATERIAL}.material.json"}


def part_entry(slug, name, part, meshes):
    entry = {"mesh": f"@meshes/{slug}_{name}.mesh.json", "pivot": list(part["pivot"]), "turns": part["turns"]}
    if f"{slug}_{name}_lamps" in meshes:
        entry["lamps"] = lamps_entry(f"{slug}_{name}_lamps")
    return entry


def describe(v, meshes, parts):
    wheels = wheel_meshes(v)
    axles = []
    for a in v["axles"]:
        tyre, rim = wheels[wheel_kind(a)]
        entry = {"z": a["z"], "radius": a["radius"], "width": a["width"],
                 "wheels": [[x, a["y"], a["z"]] for x in a["x"]],
                 "tyre": f"@meshes/{tyre}.mesh.json", "rim": f"@meshes/{rim}.mesh.json",
                 "steered": a["steered"], "inverseSteer": a["inverseSteer"], "driven": a["driven"],
                 "ebrake": a["ebrake"]}
        if "trackThickness" in a:
            entry["trackThickness"] = a["trackThickness"]
        axles.append(entry)
    lo, hi = v["bounds"]
    return {"name": v["name"], "slug": v["slug"], "body": f"@meshes/{v['slug']}_body.mesh.json",
            "lamps": lamps_entry(f"{v['slug']}_lamps"),
            "parts": {name: part_entry(v["slug"], name, p, meshes) for name, p in parts.items()},
            "bounds": {"min": list(lo), "max": list(hi)},
            "size": [round(h - l, 3) for l, h in zip(lo, hi)],
            "mass": v["mass"], "centerOfMass": list(v["com"]), "axles": axles,
            "triangles": meshes}


def vehicle_node(desc):
    """The Garage's node of one vehicle: its body with its parts and its wheels, at its own origin."""
    def lamps_node(lamps):
        return {"name": "Lamps", "components": [{"type": "MeshFilter", "mesh": lamps["mesh"]},
                                                {"type": "MeshRenderer", "material": lamps["material"]}]}
    children = [lamps_node(desc["lamps"])]
    for name, part in desc["parts"].items():
        node = {"name": name.capitalize(), "components": [{"type": "MeshFilter", "mesh": part["mesh"]},
                                                          {"type": "MeshRenderer"}]}
        if "lamps" in part:
            node["children"] = [lamps_node(part["lamps"])]
        children.append(node)
    for i, a in enumerate(desc["axles"]):
        for j, w in enumerate(a["wheels"]):
            children.append({"name": f"Wheel {i}{'LR'[j] if len(a['wheels']) > 1 else ''}", "position": w,
                             "rotation": [0, 90, 0],
                             "components": [{"type": "MeshFilter", "mesh": a["tyre"]}, {"type": "MeshRenderer"}],
                             "children": [{"name": "Rim", "components": [
                                 {"type": "MeshFilter", "mesh": a["rim"]}, {"type": "MeshRenderer"}]}]})
    return {"name": desc["name"], "layer": 9,
            "components": [{"type": "MeshFilter", "mesh": desc["body"]}, {"type": "MeshRenderer"}],
            "children": children}


def look_at(eye, target):
    """Euler angles (pitch, yaw, 0) of a camera at eye looking at target."""
    dx, dy, dz = (t - e for t, e in zip(target, eye))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 2), round(yaw, 2), 0]


def garage_layout(descs):
    """Places the vehicles in two rows facing +z (towards the camera), in menu order from the camera's left,
    a metre and a half apart, the rows 12 m apart; returns (description, position) pairs."""
    rows = [descs[:7], descs[7:]]
    placed = []
    for r, row in enumerate(rows):
        widths = [d["size"][0] for d in row]
        x = (sum(widths) + 1.5 * (len(row) - 1)) / 2
        for d, w in zip(row, widths):
            lo, hi = d["bounds"]["min"], d["bounds"]["max"]
            centre_z = (lo[2] + hi[2]) / 2
            placed.append((d, [round(x - w / 2 - (lo[0] + hi[0]) / 2, 3), 0, round(-12 * r - centre_z, 3)]))
            x -= w + 1.5
    return placed


def floor_node():
    return {"name": "Floor", "position": [0, -0.5, 0],
            "components": [{"type": "BoxCollider", "size": [200, 1, 200]},
                           {"type": "MeshRenderer", "primitive": "Box", "size": [200, 1, 200], "_Color": "#8c8f94"}]}


def camera_node(eye, target, fov=40):
    return {"name": "Garage Camera", "tag": "MainCamera", "position": [round(c, 3) for c in eye],
            "rotation": look_at(eye, target),
            "components": [{"type": "Camera", "fieldOfView": fov, "backgroundColor": [0.72, 0.78, 0.86, 1]}]}


def garage_scene(descs):
    nodes = [floor_node(), camera_node((-8, 13, 19), (0, 0, -6))]
    for d, pos in garage_layout(descs):
        node = vehicle_node(d)
        node["position"] = pos
        nodes.append(node)
    return {"scene": "Garage", "nodes": nodes}


def write_json(path, doc, header):
    body = json.dumps(doc, indent=1, ensure_ascii=False)
    # Lists of numbers on one line.
    body = re.sub(r"\[[-0-9.,\s]+\]", lambda m: "[" + ", ".join(m.group(0)[1:-1].split()).replace(",,", ",") + "]",
                  body)
    path.write_text((header + body if header else body) + "\n")


def build():
    """Every vehicle's meshes and description, without writing anything."""
    out = []
    for v in VEHICLES:
        shapes = vehicle_shapes.BUILDERS[v["slug"]](v)
        body, lamps = vehicle_shapes.split_lamps(shapes["body"])
        meshes = {f"{v['slug']}_body": body, f"{v['slug']}_lamps": lamps}
        parts = {}
        for name, part in shapes.get("parts", {}).items():
            part_body, part_lamps = vehicle_shapes.split_lamps(part["mesh"])
            meshes[f"{v['slug']}_{name}"] = part_body
            if part_lamps.faces:
                meshes[f"{v['slug']}_{name}_lamps"] = part_lamps
            parts[name] = part
        for a in v["axles"]:
            tyre_name, rim_name = wheel_meshes(v)[wheel_kind(a)]
            if tyre_name not in meshes:
                meshes[tyre_name], meshes[rim_name] = make_wheel(a)
        counts = {name: m.triangle_count() for name, m in meshes.items()}
        out.append((describe(v, counts, parts), meshes))
    return out


def main():
    built = build()
    folder = ROOT / "assets" / "meshes"
    for desc, meshes in built:
        for name, mesh in meshes.items():
            mesh.write(folder / f"{name}.mesh.json")
        # A mesh this vehicle no longer has (a wheel size gone) leaves with it.
        for old in folder.glob(f"{desc['slug']}_*.mesh.json"):
            if old.name.removesuffix(".mesh.json") not in meshes:
                old.unlink()
    (ROOT / "assets" / "materials" / f"{LAMP_MATERIAL}.material.json").write_text(
        json.dumps({"floats": {"_Unlit": 1}}) + "\n")
    descs = [d for d, _ in built]
    write_json(GARAGE, garage_scene(descs),
               "// Every vehicle body on one floor, for looking at them. Made by scripts/make_vehicle_bodies.py.\n")
    doc = {"coordinates": "x right, y up, z forward, metres; origin on the ground midway between the front-most "
                          "and rear-most axles", "vehicles": descs}
    write_json(DESCRIPTION, doc, "")
    for d in descs:
        print(f"{d['name']}: " + ", ".join(f"{k} {n}" for k, n in d["triangles"].items()))


if __name__ == "__main__":
    main()
