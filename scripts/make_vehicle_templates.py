#!/usr/bin/env python3
"""Writes the thirteen vehicle templates of the debug menu (assets/templates/<slug>.json) from the bodies'
description (scripts/vehicle_bodies.json, made by make_vehicle_bodies.py) and the tuning table below.

Every template has the same build: the root carries the rigid body, the body's box colliders and the
`VehicleParent` with all its sound sources, body sparks, blob shadow and boost flames; the body's meshes hang
under it (a bike's fork on a pivot the steering turns); each wheel is a wheel collider node with its
`CarWheelColScript` and two friction capsules with `WheelEnhance`, and a visible wheel on a mount with its
`CarWheelScript`, tyre, rim, sounds and spark emitter.

Coordinates. The description's body coordinates have their origin on the ground midway between the outer
axles. A template's root rides ROOT_LIFT above the ground at rest, so its rays down (the downhill push, the
blob shadow) start above the ground; everything of the body hangs ROOT_LIFT lower under it. Each wheel's
suspension top sits where the wheel's centre comes to rest at the body's design height: the radius, plus the
travel, less the spring's sag under the axle's share of the weight (the spring's rest point is the wheel
hanging fully out), all below the root by ROOT_LIFT.

Tuning. Tyre grip is given per newton of the wheel's static load (the wheel colliders read their curves in
newtons whatever the load), so a heavy vehicle grips as well as a light one; `groundCom` is the height above
the ground of the centre of mass while a wheel touches (below the ground it keeps a tall or narrow vehicle on
its wheels, as a keel does), turned into the controller's `centerOfMassOffset`.
Run from the repository root: scripts/make_vehicle_templates.py
"""
import json
import math
import pathlib
import re
import textwrap

ROOT = pathlib.Path(__file__).resolve().parent.parent
DESCRIPTION = ROOT / "scripts" / "vehicle_bodies.json"
TEMPLATES = ROOT / "assets" / "templates"

G = 9.81
ROOT_LIFT = 0.135
# The shape of every tyre's curves: slips in m/s and the asymptote's share of the extremum.
FORWARD_SLIPS, FORWARD_FALL = (0.4, 0.8), 6 / 7
SIDEWAYS_SLIPS, SIDEWAYS_FALL = (0.25, 0.6), 13 / 15
# A vehicle of one or two wheels is pressed onto the ground by half of at least 10 m/s, in m/s², on top of
# its weight; its springs sag under both at rest.
BALANCE_PRESS = 5.0
# A suspension must hold this share of its travel or less at the vehicle's top speed on the flat, where the
# grounded down-force (half the speed, in m/s², and as much again pressing a one- or two-wheeler down) adds
# to gravity.
MOST_TRAVEL_USED = 0.85

# Per vehicle: why its controller form suits it; mass (kg); the air centre of mass (body coordinates; the
# description's suggestion when absent) and the grounded one's height; suspension travel (m), spring (N/m)
# and damper (N·s/m) per wheel and the wheel's mass (kg); tyre grip per newton of load, forward and sideways;
# drivetrain (maxDrive, maxGears, forceMaxSpeed when the speed limit is not maxDrive's); brake strength,
# maxSteer and steerSpeed; boost power and burn rate; the chase camera's extra distance and pitch; body
# colliders as (centre, size) boxes; boost flames; the in-car eye point.
TUNING = {
    "rwd_car": dict(
        form="VehicleParent: four wheels, rear drive with the hand brake on the driven pair, the controller's "
             "car rules as they stand",
        mass=800, airCom=(0, 0.485, 0), groundCom=-0.165,
        travel=0.3, spring=45000, damper=5000, wheelMass=25, grip=(1.784, 1.529),
        maxDrive=60, maxGears=6, brake=7, maxSteer=30, steerSpeed=1, boostPower=0.3, boostBurnRate=1,
        camZoom=0, camAngle=0,
        colliders=[((0, 0.66, 0), (1.6, 0.48, 3.34)), ((0, 1.07, -0.35), (1.3, 0.46, 1.6))],
        flames=[(-0.45, 0.26, -1.78), (0.45, 0.26, -1.78)], eye=(-0.3, 1.15, -0.3)),
    "fwd_car": dict(
        form="VehicleParent: four wheels, the steered front pair drives, the hand brake holds the rear pair; "
             "the car rules serve it as they serve the RWD Car",
        mass=1050, groundCom=-0.15,
        travel=0.28, spring=62000, damper=6600, wheelMass=25, grip=(1.7, 1.5),
        maxDrive=62, maxGears=6, forceMaxSpeed=66, brake=9.3, maxSteer=30, steerSpeed=1, boostPower=0.3,
        boostBurnRate=1, camZoom=0.5, camAngle=0,
        colliders=[((0, 0.67, 0), (1.66, 0.5, 3.9)), ((0, 1.175, -0.78), (1.5, 0.55, 2.15))],
        flames=[(-0.5, 0.25, -2.05)], eye=(-0.32, 1.2, -0.4)),
    "bike": dict(
        form="VehicleParent: with two wheels in line the controller balances it, leans it with the lean input "
             "and steers it with its two-wheeler torques",
        mass=200, groundCom=-0.3,
        travel=0.25, spring=36000, damper=3000, wheelMass=15, grip=(1.6, 1.5),
        maxDrive=33, maxGears=6, forceMaxSpeed=55, brake=3.5, maxSteer=25, steerSpeed=1, boostPower=0.35,
        boostBurnRate=1, camZoom=-3, camAngle=0,
        colliders=[((0, 0.72, -0.25), (0.36, 0.55, 1.5))],
        flames=[(0.17, 0.46, -0.9)], eye=(0, 1.25, -0.3)),
    "monowheel": dict(
        form="VehicleParent: with one wheel the controller balances it fore and aft and side to side and "
             "turns it by its own yaw, as it does for every one-wheeler",
        mass=150, groundCom=-0.4,
        travel=0.15, spring=32000, damper=3000, wheelMass=30, grip=(1.5, 1.5),
        maxDrive=124, maxGears=4, forceMaxSpeed=24, brake=15, maxSteer=30, steerSpeed=0.6, boostPower=0.2,
        boostBurnRate=1, camZoom=-3, camAngle=0,
        colliders=[((0, 0.72, 0.05), (0.4, 0.74, 0.7))],
        flames=[(0, 0.5, -0.4)], eye=(0, 1.2, 0)),
    "truck_4wd": dict(
        form="VehicleParent: four wheels, all driven (the controller shares the torque out over them), the "
             "hand brake on the rear pair",
        mass=2000, groundCom=-0.2,
        travel=0.35, spring=75000, damper=11000, wheelMass=40, grip=(1.7, 1.5),
        maxDrive=163, maxGears=5, forceMaxSpeed=50, brake=22.5, maxSteer=30, steerSpeed=1, boostPower=0.3,
        boostBurnRate=1, camZoom=1.5, camAngle=2,
        colliders=[((0, 1.025, 0.05), (1.9, 0.75, 5.3)), ((0, 1.725, -0.05), (1.8, 0.65, 1.7))],
        flames=[(-0.6, 0.5, -2.72), (0.6, 0.5, -2.72)], eye=(-0.4, 1.85, 0.1)),
    "limousine": dict(
        form="VehicleParent: four wheels on a long wheelbase, rear drive; the car rules with a heavy body",
        mass=2600, groundCom=-0.15,
        travel=0.3, spring=110000, damper=15000, wheelMass=30, grip=(1.6, 1.45),
        maxDrive=150, maxGears=5, forceMaxSpeed=55, brake=22.75, maxSteer=28, steerSpeed=1, boostPower=0.25,
        boostBurnRate=0.8, camZoom=2.5, camAngle=1,
        colliders=[((0, 0.71, 0), (1.84, 0.58, 6.6)), ((0, 1.225, -0.5), (1.7, 0.45, 3.0))],
        flames=[(-0.55, 0.27, -3.4), (0.55, 0.27, -3.4)], eye=(-0.4, 1.3, 1.0)),
    "small_car": dict(
        form="VehicleParent: four wheels on a short wheelbase, front drive; the car rules as they stand",
        mass=700, groundCom=-0.15,
        travel=0.25, spring=38000, damper=4000, wheelMass=20, grip=(1.7, 1.5),
        maxDrive=36, maxGears=5, forceMaxSpeed=50, brake=5.25, maxSteer=30, steerSpeed=1.1, boostPower=0.3,
        boostBurnRate=1.2, camZoom=0, camAngle=0,
        colliders=[((0, 0.64, 0), (1.54, 0.52, 2.9)), ((0, 1.19, -0.4), (1.4, 0.58, 1.8))],
        flames=[(0.4, 0.25, -1.52)], eye=(-0.3, 1.25, -0.3)),
    "monster_truck": dict(
        form="VehicleParent: four giant wheels, all driven, on long soft springs; the car rules with the "
             "roll-over help they give every vehicle of more than two wheels",
        mass=4500, groundCom=-0.3,
        travel=0.5, spring=90000, damper=16000, wheelMass=80, grip=(1.6, 1.4),
        maxDrive=1190, maxGears=4, forceMaxSpeed=40, brake=82, maxSteer=30, steerSpeed=1, boostPower=0.35,
        boostBurnRate=1, camZoom=4, camAngle=4,
        colliders=[((0, 1.9, 0), (2.3, 0.8, 5.1)), ((0, 2.65, 0.2), (2.0, 0.7, 1.3)), ((0, 1.25, 0), (1.2, 0.5, 4.8))],
        flames=[(-0.6, 1.2, -2.62), (0.6, 1.2, -2.62)], eye=(-0.45, 2.7, 0.3)),
    "three_wheeler_1": dict(
        form="VehicleParent: three wheels, so the car rules (roll-back and roll-over help); the one front wheel "
             "steers, the rear pair drives",
        mass=350, groundCom=-0.3,
        travel=0.15, spring=26000, damper=3000, wheelMass=10, grip=(1.6, 1.5),
        maxDrive=15, maxGears=2, forceMaxSpeed=22, brake=3.5, maxSteer=30, steerSpeed=1, boostPower=0.2,
        boostBurnRate=0.8, camZoom=0, camAngle=1,
        colliders=[((0, 0.635, -0.275), (1.3, 0.63, 2.15)), ((0, 1.74, -0.15), (1.32, 0.12, 2.4)),
                   ((0, 0.8, 1.04), (0.6, 0.6, 0.68))],
        flames=[(0.3, 0.3, -1.4)], eye=(0, 1.3, 0.2)),
    "three_wheeler_2": dict(
        form="VehicleParent: three wheels, so the car rules; the front pair steers, the one rear wheel drives",
        mass=550, groundCom=-0.3,
        travel=0.18, spring=52000, damper=5000, wheelMass=15, grip=(1.7, 1.5),
        maxDrive=61, maxGears=5, forceMaxSpeed=45, brake=5.5, maxSteer=30, steerSpeed=1, boostPower=0.3,
        boostBurnRate=1, camZoom=0, camAngle=0,
        colliders=[((0, 0.58, 0.275), (1.0, 0.48, 2.55))],
        flames=[(0.45, 0.32, -1.25)], eye=(-0.26, 1.05, -0.5)),
    "dragster": dict(
        form="VehicleParent: four wheels, the rear slicks drive; the car rules with little steering for a "
             "straight-line car",
        mass=1050, groundCom=-0.1,
        travel=0.2, spring=140000, damper=10000, wheelMass=30, grip=(1.8, 1.5),
        # Its rear slicks and long wheelbase let the rear slam down after the front wheels have landed: a
        # harder wheel impact than a car's crashes it.
        hitDieSpeed=12,
        maxDrive=464, maxGears=6, forceMaxSpeed=90, brake=16, maxSteer=12, steerSpeed=1, boostPower=0.5,
        boostBurnRate=1.5, camZoom=3, camAngle=0,
        colliders=[((0, 0.49, -0.3), (0.5, 0.3, 4.6)), ((0, 0.96, -0.75), (0.5, 0.68, 0.9)),
                   ((0, 2.05, -3.05), (1.7, 0.21, 0.7))],
        flames=[(-0.42, 0.85, -0.8), (0.42, 0.85, -0.8)], eye=(0, 1.0, -1.75)),
    "tank": dict(
        form="VehicleParent: twelve road wheels, all driven, the front two pairs steering and the rear two "
             "steering against them, which turns the hull about its middle",
        mass=14000, groundCom=-0.2,
        travel=0.2, spring=150000, damper=20000, wheelMass=60, grip=(1.6, 1.5),
        maxDrive=128, maxGears=3, forceMaxSpeed=18, brake=31.7, maxSteer=25, steerSpeed=1, boostPower=0.2,
        boostBurnRate=0.7, camZoom=5, camAngle=3,
        colliders=[((0, 1.025, 0.1), (2.1, 0.95, 6.4)), ((0, 1.12, 0.1), (3.2, 0.44, 6.6)),
                   ((0, 1.95, 0.05), (1.9, 0.9, 3.1)), ((0, 1.85, 3.575), (0.25, 0.24, 3.55))],
        flames=[(0.6, 1.1, -3.45)], eye=(0.45, 2.5, -0.2)),
    "double_bus": dict(
        form="VehicleParent: four wheels under a long, tall body, rear drive on twin tyres; the car rules with "
             "the centre of mass held low",
        mass=9000, groundCom=-0.5,
        travel=0.3, spring=250000, damper=32000, wheelMass=60, grip=(1.6, 1.45),
        maxDrive=590, maxGears=4, forceMaxSpeed=28, brake=80, maxSteer=25, steerSpeed=1, boostPower=0.2,
        boostBurnRate=0.8, camZoom=9, camAngle=-5,
        colliders=[((0, 1.425, -0.5), (2.5, 1.75, 9.6)), ((0, 3.325, -0.5), (2.5, 2.05, 9.6))],
        flames=[(0.8, 0.45, -5.42)], eye=(0.6, 1.9, 3.9)),
}


# ---- geometry of the description ----

def axle_loads(desc, mass, com_z):
    """Static load on one wheel of each axle, N: two axles share the weight by the lever rule about the centre
    of mass; more share it evenly."""
    axles = desc["axles"]
    weight = mass * G
    if len(axles) == 2:
        zf, zr = axles[0]["z"], axles[1]["z"]
        front = min(1.0, max(0.0, (com_z - zr) / (zf - zr)))
        shares = [front, 1 - front]
    else:
        shares = [1 / len(axles)] * len(axles)
    return [weight * s / len(a["wheels"]) for s, a in zip(shares, axles)]


def mesh_radius(ref):
    """The largest distance of a wheel mesh's vertices from its axle (its local z)."""
    vertices = json.loads((ROOT / "assets" / ref[1:]).read_text())["vertices"]
    return max(math.hypot(x, y) for x, y, _ in vertices)


def wheel_labels(desc):
    """One label per wheel, front to rear and left to right: FL, FR, RL, RR on a car; F and R on a bike."""
    axles = desc["axles"]
    if len(axles) == 1:
        rows = ["M"]
    elif len(axles) == 2:
        rows = ["F", "R"]
    else:
        rows = [str(i + 1) for i in range(len(axles))]
    labels = []
    for row, a in zip(rows, axles):
        labels += [row] if len(a["wheels"]) == 1 else [row + "L", row + "R"]
    return labels


def lifted(p):
    """A point in body coordinates, in the root's."""
    return [round(p[0], 3), round(p[1] - ROOT_LIFT, 3), round(p[2], 3)]


# ---- nodes ----

def node(id_, name, position=None, rotation=None, components=None, children=None, layer=9):
    n = {}
    if id_:
        n["id"] = id_
    n["name"] = name
    if layer is not None:
        n["layer"] = layer
    if position is not None:
        n["position"] = position
    if rotation is not None:
        n["rotation"] = rotation
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def audio(id_, name, clip=None, loop=False, volume=None, play_on_awake=False):
    c = {"type": "AudioSource"}
    if clip:
        c["clip"] = clip
    if loop:
        c["loop"] = True
    if play_on_awake:
        c["playOnAwake"] = True
    if volume is not None:
        c["volume"] = volume
    return node(id_, name, components=[c])


def mesh_node(name, mesh, material=None, position=None, children=None):
    renderer = {"type": "MeshRenderer"}
    if material:
        renderer["material"] = material
    return node(None, name, position=position, components=[{"type": "MeshFilter", "mesh": mesh}, renderer],
                children=children)


def lamps_node(lamps):
    return mesh_node("Lamps", lamps["mesh"], lamps["material"])


def body_nodes(desc):
    """The body and its parts. A part that turns with the steering hangs from a pivot chain: the pivot at
    the part's pivot point, a steering node whose roll the controller sets to the steer angle (its z axis
    tipped 2° short of straight up, where its angles read back unambiguously), the same tip undone, and the
    part's mesh placed back at the body's origin."""
    origin = [0, -ROOT_LIFT, 0]
    nodes = [mesh_node("Body", desc["body"], position=origin, children=[lamps_node(desc["lamps"])])]
    steering = None
    for name, part in desc["parts"].items():
        children = [lamps_node(part["lamps"])] if "lamps" in part else None
        if part["turns"] == "steer":
            pivot = part["pivot"]
            steering = f"{name}Steer"
            mesh = mesh_node(name.capitalize(), part["mesh"], position=[0.0 - c for c in pivot], children=children)
            untip = node(None, "Untipped", rotation=[88, 0, 0], children=[mesh])
            steer = node(steering, f"{name.capitalize()} Steering", rotation=[-88, 0, 0], children=[untip])
            nodes.append(node(None, f"{name.capitalize()} Pivot", position=lifted(pivot), children=[steer]))
        else:
            # A turret keeps its aim straight ahead: nothing turns it yet.
            nodes.append(mesh_node(name.capitalize(), part["mesh"], position=origin, children=children))
    return nodes, steering


def rest_sag(load, t, wheels):
    press = BALANCE_PRESS if wheels <= 2 else 0.0
    return load * (G + press) / G / t["spring"]


def wheel_collider(label, pos, axle, load, t, wheels):
    radius = axle["radius"] + axle.get("trackThickness", 0.0)
    sag = rest_sag(load, t, wheels)
    top = [pos[0], radius + t["travel"] - sag, pos[2]]
    fwd, side = t["grip"]
    fx, sx = fwd * load, side * load
    tyre_radius = axle["radius"]
    popped = radius - (tyre_radius - mesh_radius(axle["rim"]))
    width = axle["width"] / 2
    collider = {
        "type": "WheelCollider", "radius": round(radius, 3), "suspensionDistance": t["travel"],
        "mass": t["wheelMass"], "spring": t["spring"], "damper": t["damper"], "targetPosition": 0,
        "forwardExtremumSlip": FORWARD_SLIPS[0], "forwardExtremumValue": round(fx, -1),
        "forwardAsymptoteSlip": FORWARD_SLIPS[1], "forwardAsymptoteValue": round(fx * FORWARD_FALL, -1),
        "forwardStiffness": 1,
        "sidewaysExtremumSlip": SIDEWAYS_SLIPS[0], "sidewaysExtremumValue": round(sx, -1),
        "sidewaysAsymptoteSlip": SIDEWAYS_SLIPS[1], "sidewaysAsymptoteValue": round(sx * SIDEWAYS_FALL, -1),
        "sidewaysStiffness": 1}
    script = {
        "type": "CarWheelColScript", "visualWheel": f"vis{label}", "steered": axle["steered"],
        "driven": axle["driven"], "ebrake": axle["ebrake"], "width": round(width, 3),
        "rimWidth": round(width * 0.92, 3), "poppedRadius": round(popped, 2),
        "wideCol": f"wide{label}", "vertCol": f"vert{label}"}
    if axle["inverseSteer"]:
        script["inverseSteer"] = True
    capsules = [node(f"wide{label}", "Wide Capsule", components=[{"type": "CapsuleCollider", "direction": "Z"},
                                                                   {"type": "WheelEnhance"}]),
                node(f"vert{label}", "Vertical Capsule", components=[{"type": "CapsuleCollider", "direction": "Y"},
                                                                       {"type": "WheelEnhance"}])]
    hang = t["travel"] - sag
    return node(f"col{label}", f"Wheel Collider {label}", lifted(top), components=[collider, script],
                children=capsules), lifted(top), hang


def visible_wheel(label, top, hang, axle):
    parts = [
        node(f"tire{label}", "Tire",
             components=[{"type": "MeshFilter", "mesh": axle["tyre"]}, {"type": "MeshRenderer"}]),
        node(None, "Rim", components=[{"type": "MeshFilter", "mesh": axle["rim"]}, {"type": "MeshRenderer"}]),
        audio(f"screech{label}", "Screech", "@sounds/screech.synth", loop=True, volume=0),
        audio(f"pop{label}", "Pop Sound", "@sounds/tyre_pop.synth"),
        audio(f"hit{label}", "Hit Sound", "@sounds/tyre_thump.synth"),
    ]
    script = {"type": "CarWheelScript", "car": "car", "wheelCol": f"col{label}", "tire": f"tire{label}",
              "screech": f"screech{label}", "spark": f"sparkEmitter{label}", "popSound": f"pop{label}",
              "hitSnd": f"hit{label}", "tireSnd": ["@sounds/tyre_thump.synth"], "rimSnd": "@sounds/rim_thump.synth",
              "rimScrape": "@sounds/rim_scrape.synth"}
    # The mount stands where the wheel collider does; the wheel on it starts at rest and its local z, the
    # tyre's axle, lies across the vehicle.
    wheel = node(f"vis{label}", f"Wheel {label}", [0, round(-hang, 3), 0], [0, 90, 0], [script], parts)
    mount = node(f"mount{label}", f"Wheel Mount {label}", top, [0, 180, 0], children=[wheel])
    emitter = node(f"sparkEmitter{label}", "Spark Emitter", components=[{
        "type": "ParticleSystem", "startSpeed": 4, "startSize": 0.05, "startColor": "#ffc040", "gravityModifier": 1,
        "coneAngle": 25, "startLifetime": 0.3, "emissionRate": 30}])
    sparks = node(None, f"Sparks {label}", [top[0], round(top[1] - hang, 3), top[2]],
                  components=[{"type": "SparkScript"}], children=[emitter])
    return mount, sparks


def shadow_node(desc):
    """A projector 2 m above the root looking straight down; its picture is 1.25 times the body's width
    across and its length along, once the yaw of 90 has turned it to lie along the vehicle."""
    width, _, length = desc["size"]
    across = 1.25 * width
    return node("shadow", "Blob Shadow", [0, 2, 0], [90, 90, 0], [{
        "type": "Projector", "nearClipPlane": 0.1, "farClipPlane": 4, "orthographic": True,
        "orthographicSize": round(across / 2, 2), "aspectRatio": round(1.25 * length / across, 2)}], layer=None)


def flame_node(id_, position):
    return node(id_, "Boost Flame", lifted(position), [0, 180, 0], [{
        "type": "ParticleSystem", "startLifetime": 0.1, "startSpeed": 5, "startSize": 0.65, "startColor": "#ff8c1ae0",
        "emissionRate": 100, "coneAngle": 8, "maxParticles": 100}])


def top_speed(t):
    if t.get("forceMaxSpeed"):
        return t["forceMaxSpeed"]
    return t.get("gearLength", 1) * t["maxDrive"] * 0.1 * t["maxGears"] * 0.1 * 20


def travel_used(desc, t, load):
    """The share of its travel a spring under this static load needs at the top speed on the flat."""
    v = top_speed(t)
    wheels = sum(len(a["wheels"]) for a in desc["axles"])
    press = 0.5 * v if wheels >= 2 else 0.0
    if wheels <= 2:
        press += 0.5 * max(10.0, v)
    return load * (G + press) / G / (t["spring"] * t["travel"])


def check_travel(desc, t, loads):
    """Fails when a spring would sit on its bump stop at the top speed on the flat."""
    for load in loads:
        used = travel_used(desc, t, load)
        if used > MOST_TRAVEL_USED:
            raise SystemExit(f"{desc['name']}: at {top_speed(t):.0f} m/s a wheel needs {used:.0%} of its travel")


def first_gear_pull(desc, t):
    """m/s² that full throttle in first gear gives on the flat, before the tyres slip: the controller's motor
    torque on each driven wheel (shared out over more than two), over the radius, over the mass."""
    radii = [a["radius"] + a.get("trackThickness", 0.0) for a in desc["axles"] for _ in a["wheels"] if a["driven"]]
    driven = min(4, len(radii))
    share = 1.0 if driven <= 2 else 2 / (driven * 0.75)
    return sum((t["maxDrive"] - 5) * share * 7 * 0.44 / r / r for r in radii) / t["mass"]


def braking(desc, t):
    """m/s² that the full brake pedal gives, before the tyres lock."""
    radii = [a["radius"] + a.get("trackThickness", 0.0) for a in desc["axles"] for _ in a["wheels"]]
    return sum(70 * t["brake"] / r for r in radii) / t["mass"]


def vehicle_parent(desc, t, labels, steering):
    com = t.get("airCom", desc["centerOfMass"])
    travel_avg = t["travel"]
    offset = ROOT_LIFT - travel_avg - t["groundCom"]
    vp = {"type": "VehicleParent", "wheels": [f"col{label}" for label in labels],
          "startCenterOfMass": lifted(com), "maxDrive": t["maxDrive"], "maxGears": t["maxGears"]}
    if t.get("forceMaxSpeed"):
        vp["forceMaxSpeed"] = t["forceMaxSpeed"]
    if abs(offset) > 1e-9:
        vp["centerOfMassOffset"] = round(offset, 3)
    vp.update({"maxSteer": t["maxSteer"], "steerSpeed": t["steerSpeed"], "brake": t["brake"],
               "hitDieSpeed": t.get("hitDieSpeed", 10),
               "boostPower": t["boostPower"], "boostBurnRate": t["boostBurnRate"], "camZoom": t["camZoom"],
               "camAngleChange": t["camAngle"]})
    for key in ("downForceFactor", "flipOverFactor", "gravityFactor"):
        if key in t:
            vp[key] = t[key]
    eye = t["eye"]
    vp.update({"camForward": lifted(eye), "camBack": lifted((0, eye[1], desc["bounds"]["min"][2] * 0.8))})
    if steering:
        vp["steeringWheel"] = steering
    vp.update({
        "hitSource": "hitSound",
        "hits": ["@sounds/body_hit_1.synth", "@sounds/body_hit_2.synth", "@sounds/body_hit_3.synth"],
        "sparks": "bodySparks", "crashSnd": "crashSound", "spinWhoosh": "spinSound", "shadow": "shadow",
        "engine": "engineSnd", "boostSnd": "boostLoop", "boostStartSource": "boostOneShot",
        "boostStartSnd": "@sounds/boost_start.synth", "boostEndSnd": "@sounds/boost_end.synth",
        "reverseSnd": "reverseSnd", "clickSource": "clickSrc", "clickSnds": ["@sounds/freewheel_click.synth"],
        "boostFlames": [f"flame{i}" for i in range(len(t["flames"]))]})
    return vp


def template(desc, t):
    labels = wheel_labels(desc)
    com = t.get("airCom", desc["centerOfMass"])
    loads = axle_loads(desc, t["mass"], com[2])
    check_travel(desc, t, loads)
    body, steering = body_nodes(desc)
    components = [{"type": "RigidBody", "mass": t["mass"], "drag": 0.0, "angularDrag": 0.05}]
    for centre, size in t["colliders"]:
        components.append({"type": "BoxCollider", "center": lifted(centre), "size": list(size)})
    components.append(vehicle_parent(desc, t, labels, steering))
    colliders, mounts = [], []
    wheels = len(labels)
    wheel_index = 0
    for a, load in zip(desc["axles"], loads):
        for pos in a["wheels"]:
            label = labels[wheel_index]
            wheel_index += 1
            col, top, hang = wheel_collider(label, pos, a, load, t, wheels)
            colliders.append(col)
            mounts += visible_wheel(label, top, hang, a)
    sparks = node(None, "Body Sparks Holder", children=[node("bodySparks", "Body Sparks", components=[{
        "type": "ParticleSystem", "startLifetime": 0.4, "startSpeed": 6, "startSize": 0.06, "startColor": "#ffd060",
        "gravityModifier": 1, "emissionRate": 120, "coneAngle": 35, "maxParticles": 150}])])
    children = body + [shadow_node(desc), audio("hitSound", "Body Hit Sound"),
                       audio("crashSound", "Crash Sound", "@sounds/crash.synth"),
                       audio("spinSound", "Spin Whoosh", "@sounds/spin_whoosh.synth"), sparks]
    children += colliders
    children += [audio("engineSnd", "Engine Sound", "@sounds/engine.synth", loop=True, play_on_awake=True),
                 audio("boostLoop", "Boost Sound", "@sounds/boost.synth", loop=True, volume=0),
                 audio("boostOneShot", "Boost Start Sound"),
                 audio("reverseSnd", "Reverse Sound", "@sounds/reverse_whine.synth", loop=True, volume=0),
                 audio("clickSrc", "Click Sound")]
    children += [flame_node(f"flame{i}", p) for i, p in enumerate(t["flames"])]
    children += mounts
    root = node("car", desc["name"], components=components, children=children)
    return {"template": desc["name"], "root": root}, loads


def header(desc, t, loads):
    wheels = sum(len(a["wheels"]) for a in desc["axles"])
    sags = [f"{rest_sag(load, t, wheels) * 100:.1f} cm" for load in loads]
    sags = sags[0] if len(set(sags)) == 1 else ", ".join(sags) + " (front to rear)"
    lines = [
        f"{desc['name']}: {t['mass']} kg on {wheels} wheel{'s' if wheels > 1 else ''}, top speed "
        f"{top_speed(t):.0f} m/s in {t['maxGears']} gears.",
        f"Controller: {t['form']}.",
        f"Springs sag {sags} of {t['travel']} m travel at rest (the spring's rest point is the wheel "
        f"hanging fully out) and use at most {max(travel_used(desc, t, load) for load in loads):.0%} of it at the "
        f"top speed on the flat.",
        f"First gear pulls {first_gear_pull(desc, t):.1f} m/s², the brake {braking(desc, t):.1f} m/s².",
        "Made by scripts/make_vehicle_templates.py from scripts/vehicle_bodies.json: edit those, not this file.",
    ]
    return "".join(f"// {part}\n" for line in lines for part in textwrap.wrap(line, 114))


def write(path, doc, head):
    body = json.dumps(doc, indent=2, ensure_ascii=False)
    # Lists of numbers and lists of short texts on one line.
    body = re.sub(r"\[\s*(-?[0-9.e-]+(,\s*-?[0-9.e-]+)*)\s*\]",
                  lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", body)
    body = re.sub(r"\[\s*(\"[^\"\n]*\"(,\s*\"[^\"\n]*\")*)\s*\]",
                  lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", body)
    path.write_text(head + body + "\n")


def main():
    descs = json.loads(DESCRIPTION.read_text())["vehicles"]
    for desc in descs:
        t = TUNING.get(desc["slug"])
        if t is None:
            continue
        doc, loads = template(desc, t)
        write(TEMPLATES / f"{desc['slug']}.json", doc, header(desc, t, loads))
        print(f"{desc['name']}: {TEMPLATES / (desc['slug'] + '.json')}")


if __name__ == "__main__":
    main()
