#!/usr/bin/env python3
"""Draws the garage menu's picture of each vehicle (assets/textures/garage/<slug>.png, 512 x 288) with
`airtime shot --vehicle NAME`: the vehicle's own template standing on a floor, seen from three-quarters in front.

Each picture comes from a small studio scene written to a scratch folder: a floor, a control hub that makes the
vehicle `--vehicle` names at the origin, and a camera framing the vehicle's bounds as scripts/vehicle_bodies.json
gives them (a template stands at rest where its body was designed, on its settled springs). `--views DIR` also
writes the full-size shots from the front three-quarter, the side, the rear three-quarter and above into DIR,
for looking the vehicles over; `--only SLUG` limits the run to some vehicles. Run from the repository root after
scripts/make_vehicle_templates.py and a build: scripts/make_garage_pictures.py [--views DIR] [--only SLUG]...
"""
import argparse
import json
import math
import pathlib
import subprocess
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))

import make_vehicle_bodies  # noqa: E402
import png_image  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
AIRTIME = ROOT / "build" / "app" / "airtime"
PICTURES = ROOT / "assets" / "textures" / "garage"
PICTURE_SIZE = (512, 288)

# (name, azimuth from straight ahead towards the vehicle's right, elevation), degrees.
MENU_VIEW = ("front", 38, 16)
# Vehicles whose telling part the usual view hides: the cycle-car's single rear wheel sits under its tail.
MENU_VIEWS = {"three_wheeler_2": (56, 22)}
REVIEW_VIEWS = [MENU_VIEW, ("side", 90, 8), ("rear", 150, 20), ("top", 20, 60)]


def mesh_points(ref):
    return json.loads((ROOT / "assets" / ref[1:]).read_text())["vertices"]


def vehicle_points(desc):
    """Every vertex of the vehicle as the Garage places it (tyres turned so their axle lies along x)."""
    points = mesh_points(desc["body"]) + mesh_points(desc["lamps"]["mesh"])
    for part in desc["parts"].values():
        points += mesh_points(part["mesh"])
    for axle in desc["axles"]:
        tyre = mesh_points(axle["tyre"])
        for x, y, z in axle["wheels"]:
            points += [(x + v[2], y + v[1], z - v[0]) for v in tyre]
    return points


def camera_for(points, azimuth, elevation, fov=30, fill=0.88):
    """A camera looking at the points from the given direction, as near as it can be with them all inside
    `fill` of the 16:9 picture and centred in it."""
    az, el = math.radians(azimuth), math.radians(elevation)
    back = (math.cos(el) * math.sin(az), math.sin(el), math.cos(el) * math.cos(az))  # from the target to the eye
    right = (math.cos(az), 0.0, -math.sin(az))
    up = (-math.sin(el) * math.sin(az), math.cos(el), -math.sin(el) * math.cos(az))
    tan_v = math.tan(math.radians(fov / 2)) * fill
    tan_h = tan_v * 16 / 9

    def dot(a, b):
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]

    def extents(target, distance):
        eye = [t + distance * b for t, b in zip(target, back)]
        xs, ys = [], []
        for p in points:
            rel = [a - e for a, e in zip(p, eye)]
            depth = -dot(rel, back)
            xs.append(dot(rel, right) / depth)
            ys.append(dot(rel, up) / depth)
        return min(xs), max(xs), min(ys), max(ys)

    target = [sum(p[k] for p in points) / len(points) for k in range(3)]
    distance = 3 * max(math.dist(target, p) for p in points)
    for _ in range(4):
        near, far = 0.1, distance * 2
        for _ in range(30):  # the nearest distance at which everything fits
            mid = (near + far) / 2
            x0, x1, y0, y1 = extents(target, mid)
            fits = (x1 - x0) / 2 <= tan_h and (y1 - y0) / 2 <= tan_v
            near, far = (near, mid) if fits else (mid, far)
        distance = far
        x0, x1, y0, y1 = extents(target, distance)
        shift_x, shift_y = (x0 + x1) / 2 * distance, (y0 + y1) / 2 * distance
        target = [t + shift_x * r + shift_y * u for t, r, u in zip(target, right, up)]
    eye = [t + distance * b for t, b in zip(target, back)]
    return make_vehicle_bodies.camera_node(eye, target, fov)


# Long enough for the heaviest vehicle to settle on its springs after its drop from the spawn height.
SETTLE_SECONDS = 2.0
# A template's root rides 0.135 m above the ground at rest; it is made a little above that.
SPAWN = [0, 0.2, 0]


def studio(camera):
    """The floor, the camera and a hub that makes the vehicle of `--vehicle` on the first frame."""
    hub = {"name": "Studio Hub", "components": [{"type": "ControlScript", "vehicles": ["@templates/rwd_car.json"],
                                                 "spawnPointSet": SPAWN}]}
    return {"scene": "Garage Studio", "nodes": [make_vehicle_bodies.floor_node(), camera, hub]}


def shoot(scene, vehicle, out, scratch):
    path = scratch / "studio.json"
    path.write_text(json.dumps(scene))
    subprocess.run([str(AIRTIME), "shot", "--scene", str(path), "--vehicle", vehicle, "--seconds", str(SETTLE_SECONDS),
                    "--out", str(out), "--assets", str(ROOT / "assets"), "--data-dir", str(scratch)],
                   check=True, capture_output=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--views", type=pathlib.Path, help="also write review shots of every vehicle here")
    parser.add_argument("--only", action="append", help="a vehicle's slug (repeatable)")
    args = parser.parse_args()
    descs = json.loads(make_vehicle_bodies.DESCRIPTION.read_text())["vehicles"]
    PICTURES.mkdir(parents=True, exist_ok=True)
    if args.views:
        args.views.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch_name:
        scratch = pathlib.Path(scratch_name)
        for desc in descs:
            if args.only and desc["slug"] not in args.only:
                continue
            views = REVIEW_VIEWS if args.views else [MENU_VIEW]
            points = vehicle_points(desc)
            for name, azimuth, elevation in views:
                if name == MENU_VIEW[0]:
                    azimuth, elevation = MENU_VIEWS.get(desc["slug"], (azimuth, elevation))
                scene = studio(camera_for(points, azimuth, elevation))
                shot = (args.views / f"{desc['slug']}_{name}.png") if args.views else scratch / "shot.png"
                shoot(scene, desc["name"], shot, scratch)
                if name == MENU_VIEW[0]:
                    width, height, channels, rows = png_image.read(shot)
                    small = png_image.scaled(width, height, channels, rows, *PICTURE_SIZE)
                    if channels == 4:  # the shots are opaque: the picture keeps colour only
                        small = [bytearray(b for i, b in enumerate(r) if i % 4 != 3) for r in small]
                    png_image.write(PICTURES / f"{desc['slug']}.png", *PICTURE_SIZE, 3, small)
            print(f"{desc['name']}: {PICTURES / (desc['slug'] + '.png')}")


if __name__ == "__main__":
    main()
