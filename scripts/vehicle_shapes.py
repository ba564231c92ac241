"""The thirteen vehicle bodies, built from the solids of vehicle_mesh.py in body coordinates (x right, y up,
z forward; the origin on the ground under the middle between the front-most and rear-most axles).

Each builder takes its vehicle's description (make_vehicle_bodies.py) and returns a dict of meshes: "body"
always; some add parts that move on their own (a bike's fork, a tank's turret), in the same coordinates.
"""
import math

from vehicle_mesh import Mesh, arc, box, cylinder, hexa, lathe, loft, shade, slab, tapered_box, tube

GLASS = (0.16, 0.22, 0.3, 1)
HEADLIGHT = (1.0, 0.97, 0.82, 1)
TAILLIGHT = (0.85, 0.06, 0.05, 1)
INDICATOR = (1.0, 0.55, 0.05, 1)
CHROME = (0.82, 0.84, 0.88, 1)
TRIM = (0.13, 0.13, 0.14, 1)
GRILLE = (0.07, 0.07, 0.08, 1)
PLATE = (0.93, 0.93, 0.9, 1)
SEAT = (0.2, 0.12, 0.08, 1)
ENGINE = (0.45, 0.46, 0.5, 1)
FRAME = (0.2, 0.2, 0.22, 1)
WHITE = (0.95, 0.95, 0.95, 1)


LAMP_COLORS = (HEADLIGHT, TAILLIGHT, INDICATOR)


def split_lamps(mesh):
    """(the mesh without its lamps, the lamps): lamps are drawn unlit, so they glow whatever the light."""
    body, lamps = Mesh(), Mesh()
    for face in mesh.faces:
        (lamps if face[1] in LAMP_COLORS else body).faces.append(face)
    return body, lamps


# ---- pieces shared by the cars ----

def arch_bottom(front_z, rear_z, sill, arches, steps=7):
    """The bottom edge of a side profile from the front to the rear, rising over each wheel: arches are
    (z, centre y, radius) from the front."""
    pts = [(front_z, sill)]
    for z, yc, r in arches:
        start = math.degrees(math.asin(max(-1.0, min(1.0, (sill - yc) / r))))
        pts += arc(z, yc, r, start, 180 - start, steps)
    pts.append((rear_z, sill))
    return pts


def arches_for(d, gap=0.05):
    return [(a["z"], a["y"], a["radius"] + gap) for a in d["axles"]]


def greenhouse(base_z, roof_z, belt, roof, base_half, roof_half, paint, pillar=0.035, b_pillars=(), roof_color=None):
    """A cabin's glass house: a block whose sides, front and back are glass, under a painted roof, its
    corners and roof rails drawn as pillars. base_z and roof_z are (rear, front) along z; b_pillars are z
    positions along the belt line of upright pillars between side windows (they lean with the roof)."""
    roof_color = roof_color or paint
    m = tapered_box(base_half, roof_half, belt, roof, base_z, roof_z,
                    {"-x": GLASS, "+x": GLASS, "-z": GLASS, "+z": GLASS, "+y": roof_color})
    for side in (-1, 1):
        corners = {"rb": (side * base_half, belt, base_z[0]), "fb": (side * base_half, belt, base_z[1]),
                   "rt": (side * roof_half, roof, roof_z[0]), "ft": (side * roof_half, roof, roof_z[1])}
        for a, b in (("fb", "ft"), ("rb", "rt"), ("rt", "ft")):
            m.add(cylinder(corners[a], corners[b], pillar, paint, 4))
        for z in b_pillars:
            t = (z - base_z[0]) / (base_z[1] - base_z[0])
            top_z = roof_z[0] + t * (roof_z[1] - roof_z[0])
            m.add(cylinder((side * base_half, belt, z), (side * roof_half, roof, top_z), pillar * 1.2, paint, 4))
    return m


def lamp(x, y, z, w, h, color, depth=0.04):
    """A lamp, plate or grille w wide and h high, centred at (x, y, z) on a face across z (half of it stands
    out of a face through z); at x and -x unless x is 0."""
    m = box((x - w / 2, y - h / 2, z - depth / 2), (x + w / 2, y + h / 2, z + depth / 2), color)
    return m if x == 0 else m.with_mirror_x()


def mirrors(x, y, z, color):
    arm = box((x - 0.02, y - 0.02, z - 0.04), (x + 0.1, y + 0.02, z + 0.02), TRIM)
    head = box((x + 0.06, y - 0.05, z - 0.06), (x + 0.16, y + 0.05, z), color)
    return Mesh().add(arm, head).with_mirror_x()


def bumper(half, y0, y1, z0, z1, color=TRIM):
    return box((-half, y0, z0), (half, y1, z1), color)


def side_strip(half, y0, y1, z0, z1, color):
    """A coloured band on both flanks (trim, a stripe), standing just proud of the sides at |x| = half."""
    return box((half, y0, z0), (half + 0.008, y1, z1), color).with_mirror_x()


def roof_stripe(points, half0, half1, color, lift=0.006):
    """Racing stripes along the middle of a top surface given by (z, y) points from the front to the rear,
    between |x| = half0 and half1."""
    m = Mesh()
    for (z0, y0), (z1, y1) in zip(points, points[1:]):
        for sign in (-1, 1):
            xa, xb = sorted((sign * half0, sign * half1))
            dz, dy = z1 - z0, y1 - y0
            up = (0, dz, -dy) if dz > 0 else (0, -dz, dy)  # square to the surface, upwards
            m.face([(xa, y0 + lift, z0), (xb, y0 + lift, z0), (xb, y1 + lift, z1), (xa, y1 + lift, z1)], color, up)
    return m


def exhaust(x, y, z_rear, r=0.04, length=0.25):
    return cylinder((x, y, z_rear + length), (x, y, z_rear), r, CHROME, 8, cap_color=GRILLE)


def wheel_wells(d, color=GRILLE):
    """Dark inner faces behind each wheel, so a body's wheel arches do not show the far side's paint."""
    m = Mesh()
    for a in d["axles"]:
        r = a["radius"] + 0.05
        for x in a["x"]:
            if abs(x) < 0.01:
                continue
            inner = math.copysign(max(0.05, abs(x) - a["width"] / 2 - 0.02), x)
            pts = [(inner, a["y"] + r * math.sin(math.radians(t)), a["z"] + r * math.cos(math.radians(t)))
                   for t in range(-20, 201, 20)]
            m.face(pts, color, (math.copysign(1, x), 0, 0))
    return m


def guard(z, y, radius, x0, x1, color, start=0.0, end=180.0, thickness=0.07, steps=6):
    """A curved band around a wheel at (z, y) between x0 and x1, from angle `start` (0: straight ahead,
    90: on top) to `end`: mudguards, arch flares."""
    m = Mesh()
    for s in range(steps):
        ts = (start + (end - start) * s / steps, start + (end - start) * (s + 1) / steps)
        corners = []
        for i in range(8):
            t = math.radians(ts[1 if i & 4 else 0])
            rr = radius + (thickness if i & 2 else 0.0)
            corners.append((x1 if i & 1 else x0, y + rr * math.sin(t), z + rr * math.cos(t)))
        m.add(hexa(corners, color))
    return m


def flares(axle, x_inner, x_outer, color, gap=0.05, thickness=0.07):
    """Wheel-arch flares over both wheels of an axle."""
    return guard(axle["z"], axle["y"], axle["radius"] + gap, x_inner, x_outer, color,
                 thickness=thickness).with_mirror_x()


# ---- the bodies ----

def rwd_car(d):
    # A red two-door coupe: long bonnet, fastback glass house set back, white racing stripes, flared arches.
    paint = d["paint"]
    front, rear = 1.7, -1.7
    top = [(rear + 0.02, 0.3), (rear, 0.62), (rear + 0.05, 0.8), (-1.35, 0.86), (-0.9, 0.88), (0.5, 0.87),
           (1.3, 0.8), (front - 0.04, 0.7), (front, 0.48), (front - 0.03, 0.26)]
    profile = arch_bottom(front - 0.05, rear + 0.05, 0.24, arches_for(d)) + top
    m = slab(profile, 0.8, 0.04, paint, paint)
    m.add(wheel_wells(d))
    m.add(greenhouse((-1.2, 0.55), (-0.72, -0.08), 0.84, 1.3, 0.7, 0.58, paint, b_pillars=(-0.45,)))
    m.add(roof_stripe([(front - 0.05, 0.7), (1.3, 0.8), (0.5, 0.87)], 0.08, 0.2, WHITE))
    m.add(roof_stripe([(-0.08, 1.3), (-0.72, 1.3)], 0.08, 0.2, WHITE))
    m.add(roof_stripe([(-1.35, 0.86), (rear + 0.05, 0.8)], 0.08, 0.2, WHITE))
    # Flares over the tyres, which stand a little wider than the doors.
    for a in d["axles"]:
        m.add(flares(a, 0.74, 0.84, shade(paint, 0.92)))
    m.add(lamp(0.56, 0.6, front, 0.3, 0.12, HEADLIGHT))
    m.add(lamp(0.0, 0.47, front - 0.01, 0.7, 0.14, GRILLE))
    m.add(lamp(0.6, 0.72, rear, 0.34, 0.1, TAILLIGHT))
    m.add(lamp(0.0, 0.5, rear, 0.34, 0.12, PLATE))
    m.add(bumper(0.78, 0.24, 0.36, front - 0.06, front + 0.02, CHROME))
    m.add(bumper(0.78, 0.3, 0.42, rear - 0.02, rear + 0.06, CHROME))
    m.add(exhaust(0.45, 0.26, rear - 0.02).with_mirror_x())
    m.add(mirrors(0.66, 0.95, 0.45, paint))
    return {"body": m}


def fwd_car(d):
    # A blue five-door hatchback: short bonnet, long raked windscreen, an upright tailgate with a spoiler.
    paint = d["paint"]
    front, rear = 1.95, -1.95
    top = [(rear + 0.03, 0.3), (rear, 0.6), (rear + 0.04, 0.97), (0.8, 0.95), (1.6, 0.84), (front - 0.04, 0.72),
           (front, 0.5), (front - 0.04, 0.27)]
    profile = arch_bottom(front - 0.1, rear + 0.08, 0.22, arches_for(d)) + top
    m = slab(profile, 0.85, 0.05, paint, paint)
    m.add(wheel_wells(d))
    m.add(greenhouse((-1.88, 0.82), (-1.74, -0.2), 0.93, 1.45, 0.79, 0.66, paint, b_pillars=(-0.55,)))
    m.add(tapered_box(0.62, 0.62, 1.4, 1.46, (-1.9, -1.7), (-1.92, -1.75), paint))  # roof spoiler
    m.add(side_strip(0.85, 0.42, 0.5, -0.84, 0.86, TRIM))
    m.add(lamp(0.58, 0.7, front - 0.02, 0.34, 0.1, HEADLIGHT))
    m.add(lamp(0.0, 0.56, front, 0.6, 0.1, GRILLE))
    m.add(lamp(0.0, 0.4, front + 0.03, 0.34, 0.1, PLATE))
    m.add(lamp(0.72, 0.82, rear + 0.02, 0.16, 0.26, TAILLIGHT))
    m.add(lamp(0.0, 0.72, rear + 0.02, 0.34, 0.1, PLATE))
    m.add(bumper(0.84, 0.24, 0.42, front - 0.05, front + 0.05))
    m.add(bumper(0.84, 0.27, 0.45, rear - 0.04, rear + 0.06))
    m.add(exhaust(-0.5, 0.25, rear - 0.05))
    m.add(mirrors(0.7, 1.0, 0.7, paint))
    return {"body": m}


def small_car(d):
    # A yellow city car with a white roof: tall and short, round headlights, chrome bumpers.
    paint = d["paint"]
    front, rear = 1.45, -1.45
    top = [(rear + 0.03, 0.28), (rear, 0.55), (rear + 0.05, 0.9), (0.72, 0.9), (1.22, 0.8), (front - 0.02, 0.64),
           (front, 0.45), (front - 0.04, 0.26)]
    profile = arch_bottom(front - 0.05, rear + 0.05, 0.2, arches_for(d)) + top
    m = slab(profile, 0.77, 0.06, paint, paint)
    m.add(wheel_wells(d))
    m.add(greenhouse((-1.38, 0.74), (-1.22, 0.02), 0.88, 1.48, 0.71, 0.6, WHITE, pillar=0.04, b_pillars=(-0.2,),
                     roof_color=WHITE))
    for x in (-0.5, 0.5):
        m.add(cylinder((x, 0.68, 1.36), (x, 0.68, 1.43), 0.095, CHROME, 10, cap_color=HEADLIGHT))
    m.add(lamp(0.0, 0.48, front + 0.005, 0.4, 0.08, GRILLE))
    m.add(lamp(0.6, 0.72, rear + 0.03, 0.12, 0.18, TAILLIGHT))
    m.add(lamp(0.0, 0.62, rear + 0.03, 0.3, 0.1, PLATE))
    m.add(bumper(0.74, 0.26, 0.34, front - 0.06, front + 0.04, CHROME))
    m.add(bumper(0.74, 0.28, 0.36, rear - 0.04, rear + 0.06, CHROME))
    m.add(mirrors(0.64, 0.95, 0.6, paint))
    return {"body": m}


def limousine(d):
    # A long black limousine: four side windows a side, chrome trim along the flanks, grille and bumpers.
    paint = d["paint"]
    front, rear = 3.3, -3.3
    top = [(rear + 0.04, 0.3), (rear, 0.62), (rear + 0.06, 0.92), (-2.6, 0.98), (-2.15, 1.0), (1.35, 1.0),
           (2.9, 0.93), (front - 0.04, 0.8), (front, 0.55), (front - 0.04, 0.28)]
    profile = arch_bottom(front - 0.14, rear + 0.14, 0.24, arches_for(d)) + top
    m = slab(profile, 0.92, 0.05, paint, paint)
    m.add(wheel_wells(d))
    m.add(greenhouse((-2.15, 1.35), (-1.6, 0.65), 0.98, 1.45, 0.86, 0.74, paint, b_pillars=(-1.15, -0.2, 0.75)))
    m.add(side_strip(0.92, 0.88, 0.92, rear + 0.1, front - 0.1, CHROME))
    m.add(side_strip(0.92, 0.34, 0.38, -1.7, 1.75, CHROME))
    m.add(lamp(0.0, 0.6, front + 0.01, 0.72, 0.24, CHROME))
    for x in (-0.24, -0.12, 0.0, 0.12, 0.24):
        m.add(lamp(x, 0.6, front + 0.02, 0.03, 0.2, GRILLE))
    m.add(lamp(0.55, 0.68, front - 0.01, 0.16, 0.12, HEADLIGHT))
    m.add(lamp(0.75, 0.68, front - 0.02, 0.14, 0.12, HEADLIGHT))
    m.add(lamp(0.68, 0.75, rear + 0.02, 0.3, 0.12, TAILLIGHT))
    m.add(lamp(0.0, 0.55, rear, 0.34, 0.12, PLATE))
    m.add(bumper(0.9, 0.26, 0.38, front - 0.05, front + 0.06, CHROME))
    m.add(bumper(0.9, 0.28, 0.4, rear - 0.06, rear + 0.05, CHROME))
    m.add(box((-0.03, 0.99, 2.9), (0.03, 1.06, 3.02), CHROME))  # bonnet mascot
    m.add(mirrors(0.84, 1.06, 1.3, paint))
    m.add(exhaust(0.55, 0.27, rear - 0.04).with_mirror_x())
    return {"body": m}


def pickup(d, front, rear, cab_back, screen_base, sill, bed_floor, belt, roof, half, lift=0.0, roof_z=None,
           b_pillars=()):
    """A pickup's shell: bonnet and cab over the front, an open load bed behind, all lifted by `lift`."""
    paint = d["paint"]
    top = [(rear + 0.03, sill + 0.05), (rear, bed_floor), (cab_back, bed_floor), (cab_back, belt),
           (screen_base, belt), (front - 0.35, belt - 0.05), (front - 0.02, belt - 0.14), (front, sill + 0.2),
           (front - 0.03, sill + 0.02)]
    bottom = arch_bottom(front - 0.08, rear + 0.08, sill + lift, [(z, y, r + 0.06) for z, y, r in arches_for(d, 0)])
    colors = [paint] * (len(bottom) + len(top))
    colors[len(bottom) + 1] = TRIM  # the bed's floor
    m = slab(bottom + [(z, y + lift) for z, y in top], half, 0.05, colors, paint)
    wall = [(rear, bed_floor - 0.05 + lift), (cab_back, bed_floor - 0.05 + lift), (cab_back, belt + lift),
            (rear, belt + lift)]
    m.add(slab(wall, 0.05, 0.015, paint, paint, x_offset=half - 0.05))
    m.add(slab(wall, 0.05, 0.015, paint, paint, x_offset=-half + 0.05))
    m.add(box((-half + 0.1, bed_floor + lift - 0.05, rear), (half - 0.1, belt + lift - 0.02, rear + 0.07), paint))
    rz = roof_z or (cab_back + 0.08, screen_base - 0.55)
    m.add(greenhouse((cab_back + 0.02, screen_base), rz, belt - 0.02 + lift, roof + lift, half - 0.05, half - 0.14,
                     paint, pillar=0.045, b_pillars=b_pillars))
    m.add(lamp(0.0, belt - 0.3 + lift, front + 0.01, 0.9, 0.26, GRILLE))
    m.add(lamp(half - 0.22, belt - 0.28 + lift, front + 0.01, 0.26, 0.18, HEADLIGHT))
    m.add(lamp(half - 0.1, belt - 0.2 + lift, rear, 0.12, 0.3, TAILLIGHT))
    return m


def truck_4wd(d):
    # A green crew-cab pickup standing tall on knobby tyres: open bed, bull bar, roof lamps, running boards.
    front, rear = 2.6, -2.6
    m = pickup(d, front, rear, -0.9, 0.8, 0.62, 1.12, 1.42, 2.05, 0.95, roof_z=(-0.84, 0.2),
               b_pillars=(-0.08,))
    m.add(wheel_wells(d))
    for a in d["axles"]:
        m.add(flares(a, 0.88, 1.03, TRIM, gap=0.06, thickness=0.08))
    bar = [(-0.7, 0.62, front + 0.1), (-0.7, 1.2, front + 0.1), (0.7, 1.2, front + 0.1), (0.7, 0.62, front + 0.1)]
    m.add(tube(bar, 0.04, CHROME))
    m.add(tube([(-0.85, 0.62, front + 0.1), (0.85, 0.62, front + 0.1)], 0.05, CHROME))
    m.add(box((-0.65, 2.05, -0.1), (0.65, 2.09, 0.0), TRIM))
    for x in (-0.45, -0.15, 0.15, 0.45):
        m.add(lamp(x, 2.14, 0.02, 0.16, 0.12, HEADLIGHT, depth=0.08))
    m.add(box((-1.0, 0.56, -1.05), (1.0, 0.62, 1.05), TRIM))  # running boards
    m.add(bumper(0.9, 0.55, 0.7, rear - 0.06, rear + 0.04))
    m.add(mirrors(0.9, 1.6, 0.62, TRIM))
    return {"body": m}


def monster_truck(d):
    # A pickup shell high on a tube chassis over four giant knobby tyres, shock absorbers in sight.
    lift = 1.05
    front, rear = 2.55, -2.55
    m = pickup(d, front, rear, -0.45, 0.85, 0.45, 0.9, 1.25, 1.95, 1.15, lift=lift)
    stripe = d["stripe"]
    m.add(side_strip(1.15, 1.78, 1.9, -2.4, 2.3, stripe))
    for x in (-0.55, 0.55):
        m.add(box((x - 0.08, 1.05, -2.4), (x + 0.08, 1.3, 2.4), FRAME))
    for a in d["axles"]:
        z, y = a["z"], a["y"]
        m.add(cylinder((-1.05, y, z), (1.05, y, z), 0.1, FRAME, 8))
        m.add(box((-0.25, y - 0.2, z - 0.2), (0.25, y + 0.2, z + 0.2), ENGINE))
        for side in (-1, 1):
            for dz in (-0.28, 0.28):
                m.add(cylinder((side * 0.85, y + 0.05, z + dz), (side * 0.7, 1.5, z + dz * 1.3), 0.07, CHROME, 6))
                m.add(cylinder((side * 0.84, y + 0.25, z + dz * 1.05), (side * 0.74, 1.2, z + dz * 1.2), 0.1,
                               stripe, 6))
    for z in (front - 0.05, rear + 0.05):
        m.add(tube([(-1.0, 1.1, z), (1.0, 1.1, z)], 0.07, CHROME))
    m.add(box((-0.8, 3.0, -0.25), (0.8, 3.05, -0.15), TRIM))
    for x in (-0.6, -0.2, 0.2, 0.6):
        m.add(lamp(x, 3.1, -0.12, 0.2, 0.14, HEADLIGHT, depth=0.1))
    return {"body": m}


def bike(d):
    # A naked motorbike: tube frame, engine, tank, seat and tail; the fork, handlebars and headlamp turn.
    paint = d["paint"]
    fz, rz = d["axles"][0]["z"], d["axles"][1]["z"]
    fy, ry = d["axles"][0]["y"], d["axles"][1]["y"]
    head = (0.0, 0.98, fz - 0.24)
    pivot = (0.0, 0.5, -0.12)
    m = Mesh()
    m.add(tube([head, (0.0, 0.78, -0.3), (0.0, 0.88, rz + 0.2)], 0.035, FRAME))
    m.add(tube([(0.0, 0.92, fz - 0.28), (0.0, 0.42, 0.25), pivot], 0.035, FRAME))
    m.add(cylinder((0.0, 0.9, fz - 0.2), (0.0, 1.06, fz - 0.27), 0.05, FRAME, 8))  # steering head
    for x in (-0.1, 0.1):  # swingarm
        m.add(tube([(x, pivot[1], pivot[2]), (x, ry, rz)], 0.03, FRAME))
    m.add(tapered_box(0.16, 0.13, 0.3, 0.66, (-0.2, 0.35), (-0.1, 0.3), ENGINE))
    for x in (-0.12, 0.12):  # cylinder heads
        m.add(box((x - 0.05, 0.6, 0.18), (x + 0.05, 0.74, 0.36), shade(ENGINE, 1.2)))
    m.add(tapered_box(0.16, 0.12, 0.78, 1.02, (-0.15, 0.42), (-0.1, 0.35), paint))  # tank
    m.add(tapered_box(0.13, 0.12, 0.84, 0.93, (-0.7, -0.12), (-0.68, -0.12), SEAT))
    m.add(tapered_box(0.11, 0.05, 0.8, 0.98, (-0.98, -0.65), (-1.0, -0.7), paint))  # tail
    m.add(lamp(0.0, 0.9, -0.99, 0.08, 0.05, TAILLIGHT))
    m.add(tube([(0.12, 0.32, 0.15), (0.15, 0.28, -0.3), (0.16, 0.42, rz - 0.05)], 0.035, CHROME))
    m.add(cylinder((0.16, 0.42, rz + 0.25), (0.17, 0.48, rz - 0.15), 0.07, CHROME, 8, cap_color=GRILLE))
    m.add(guard(rz, ry, d["axles"][1]["radius"] + 0.05, -0.09, 0.09, paint, 40, 160, 0.025, 5))  # rear mudguard
    m.add(box((-0.22, 0.36, -0.22), (0.22, 0.39, -0.16), FRAME))  # foot pegs
    fork = Mesh()
    for x in (-0.08, 0.08):
        fork.add(cylinder((x, fy, fz), (x, 1.02, fz - 0.27), 0.028, CHROME, 6))
    fork.add(box((-0.1, 0.98, fz - 0.32), (0.1, 1.04, fz - 0.2), FRAME))  # top clamp
    fork.add(tube([(-0.34, 1.12, fz - 0.38), (-0.14, 1.08, fz - 0.3), (0.14, 1.08, fz - 0.3),
                   (0.34, 1.12, fz - 0.38)], 0.018, CHROME))
    for x in (-0.34, 0.34):
        fork.add(cylinder((x * 0.8, 1.11, fz - 0.36), (x * 1.15, 1.13, fz - 0.4), 0.025, GRILLE, 6))
    fork.add(cylinder((0.0, 0.92, fz - 0.2), (0.0, 0.92, fz - 0.06), 0.09, paint, 10, cap_color=HEADLIGHT))
    fork.add(guard(fz, fy, d["axles"][0]["radius"] + 0.04, -0.07, 0.07, paint, 20, 130, 0.025, 5))  # front mudguard
    return {"body": m, "parts": {"fork": {"mesh": fork, "pivot": [0.0, fy, fz], "turns": "steer"}}}


def monowheel(d):
    # A seat slung inside one big wheel: the frame rides the rim on three rollers, with a small engine under
    # the seat, handlebars ahead of it and lamps at both ends.
    paint = d["paint"]
    a = d["axles"][0]
    cy = a["y"]
    inner = a["radius"] * a["bore"] * 1.03 * 0.86  # the rim's inside
    m = Mesh()
    rollers = []
    for t in (90, 215, 325):
        rad = math.radians(t)
        p = (0.0, cy + (inner - 0.06) * math.sin(rad), (inner - 0.06) * math.cos(rad))
        rollers.append(p)
        m.add(cylinder((-0.1, p[1], p[2]), (0.1, p[1], p[2]), 0.06, FRAME, 8, cap_color=CHROME))
    hub = (0.0, cy - 0.2, 0.0)
    for p in rollers:
        for x in (-0.09, 0.09):
            m.add(tube([(x, hub[1], hub[2]), (x, p[1], p[2])], 0.025, paint))
    m.add(box((-0.2, cy - 0.35, -0.22), (0.2, cy - 0.24, 0.15), paint))  # cradle
    m.add(tapered_box(0.2, 0.17, cy - 0.24, cy - 0.16, (-0.22, 0.14), (-0.2, 0.1), SEAT))
    m.add(tapered_box(0.17, 0.16, cy - 0.16, cy + 0.2, (-0.24, -0.14), (-0.3, -0.2), SEAT))  # backrest
    m.add(box((-0.12, cy - 0.6, -0.16), (0.12, cy - 0.36, 0.16), ENGINE))
    m.add(tube([(0.0, cy - 0.3, 0.14), (0.0, cy + 0.05, 0.38)], 0.025, FRAME))
    m.add(tube([(-0.26, cy + 0.12, 0.34), (-0.1, cy + 0.06, 0.38), (0.1, cy + 0.06, 0.38), (0.26, cy + 0.12, 0.34)],
               0.018, CHROME))
    m.add(box((-0.16, cy - 0.52, 0.16), (0.16, cy - 0.49, 0.38), FRAME))  # foot rest
    m.add(cylinder((0.0, cy - 0.28, 0.5), (0.0, cy - 0.28, 0.6), 0.07, paint, 8, cap_color=HEADLIGHT))
    m.add(tube([(0.0, cy - 0.28, 0.15), (0.0, cy - 0.28, 0.52)], 0.02, FRAME))
    m.add(lamp(0.0, cy - 0.3, -0.32, 0.12, 0.06, TAILLIGHT))
    return {"body": m}


def three_wheeler_front(d):
    # An auto-rickshaw: one wheel in front under a narrow cowl, a canvas canopy over a bench and two rear
    # wheels. The fork and front mudguard turn.
    paint, canopy = d["paint"], d["stripe"]
    fa, ra = d["axles"][0], d["axles"][1]
    front, rear = 1.38, -1.35
    m = Mesh()
    m.add(box((-0.6, 0.28, rear + 0.02), (0.6, 0.38, 0.8), FRAME))  # floor
    cowl = [(0.7, 0.3), (0.7, 1.1), (0.95, 1.12), (front, 0.72), (front - 0.02, 0.5), (1.2, 0.5)]
    m.add(slab([(z, y) for z, y in cowl], 0.3, 0.04, paint, paint))
    # The passengers' tub: two flanks with sloping front edges and a back, open at the top.
    flank = [(rear, 0.3), (0.05, 0.3), (-0.2, 0.92), (rear, 0.92)]
    for x in (-0.6, 0.6):
        m.add(slab(flank, 0.03, 0.01, paint, paint, x_offset=x))
        m.add(box((x - 0.04, 0.92, rear), (x + 0.04, 0.96, -0.2), canopy))
    m.add(box((-0.63, 0.3, rear), (0.63, 0.92, rear + 0.05), paint))
    m.add(box((-0.6, 0.42, -1.25), (0.6, 0.62, -0.75), SEAT))  # bench
    m.add(box((-0.6, 0.62, -1.3), (0.6, 1.05, -1.2), SEAT))
    m.add(box((-0.22, 0.55, 0.05), (0.22, 0.68, 0.45), SEAT))  # driver's seat
    m.add(hexa([(-0.66, 1.7, rear), (0.66, 1.7, rear), (-0.66, 1.8, rear), (0.66, 1.8, rear),
                (-0.62, 1.68, 1.0), (0.62, 1.68, 1.0), (-0.58, 1.76, 1.05), (0.58, 1.76, 1.05)], canopy))
    m.add(box((-0.66, 0.9, rear - 0.02), (0.66, 1.72, rear + 0.04), canopy))  # canopy back
    for x in (-0.6, 0.6):
        m.add(tube([(x, 0.9, rear + 0.05), (x, 1.7, rear + 0.05)], 0.025, FRAME))
        m.add(tube([(x * 0.45, 1.1, 0.92), (x * 0.95, 1.7, 1.0)], 0.025, FRAME))
    m.add(tapered_box(0.42, 0.5, 1.1, 1.68, (0.92, 0.94), (1.0, 1.02), {"+z": GLASS, "-z": GLASS, "-x": FRAME,
                                                                       "+x": FRAME, "+y": FRAME}))
    m.add(lamp(0.0, 0.95, front - 0.12, 0.16, 0.1, HEADLIGHT))
    m.add(lamp(0.5, 0.45, rear, 0.1, 0.08, TAILLIGHT))
    m.add(lamp(0.0, 0.45, rear, 0.26, 0.1, PLATE))
    for a in [ra]:
        m.add(flares(a, 0.45, 0.68, paint, gap=0.04, thickness=0.04))
    fork = Mesh()
    for x in (-0.08, 0.08):
        fork.add(cylinder((x, fa["y"], fa["z"]), (x, 0.62, fa["z"] - 0.05), 0.025, CHROME, 6))
    fork.add(box((-0.1, 0.6, fa["z"] - 0.12), (0.1, 0.66, fa["z"] + 0.05), FRAME))
    fork.add(guard(fa["z"], fa["y"], fa["radius"] + 0.04, -0.09, 0.09, paint, 30, 150, 0.03, 5))
    fork.add(tube([(-0.4, 1.12, 0.55), (0.0, 1.06, 0.62), (0.4, 1.12, 0.55)], 0.018, CHROME))
    fork.add(tube([(0.0, 1.06, 0.62), (0.0, 0.75, 0.85)], 0.025, FRAME))
    return {"body": m, "parts": {"fork": {"mesh": fork, "pivot": [0.0, fa["y"], fa["z"]], "turns": "steer"}}}


def octagon(z, half, y0, y1, chamfer, top_half=None):
    """An eight-sided section across x at z, for bodies lofted along their length."""
    t = half if top_half is None else top_half
    c = min(chamfer, (y1 - y0) / 2.01, half * 0.99, t * 0.99)
    return [(-half + c, y0, z), (half - c, y0, z), (half, y0 + c, z), (t, y1 - c, z), (t - c, y1, z),
            (-t + c, y1, z), (-t, y1 - c, z), (-half, y0 + c, z)]


def three_wheeler_rear(d):
    # A cycle-car: two front wheels out in the open on wishbones under cycle wings, a V-twin at the nose,
    # a boat tail with the single rear wheel standing out behind it, two open seats behind little screens.
    paint = d["paint"]
    fa, ra = d["axles"][0], d["axles"][1]
    sections = [(1.55, 0.2, 0.42, 0.62, 0.08, 0.18), (1.25, 0.3, 0.32, 0.72, 0.1, 0.28),
                (0.6, 0.5, 0.28, 0.8, 0.12, 0.46), (-0.4, 0.56, 0.28, 0.8, 0.14, 0.5),
                (-0.75, 0.3, 0.62, 0.86, 0.1, 0.42), (-1.0, 0.12, 0.68, 0.84, 0.06, 0.2)]
    rings = [octagon(z, h, y0, y1, c, t) for z, h, y0, y1, c, t in sections]
    cockpit = [TRIM if i == 4 else paint for i in range(8)]
    m = loft(rings, [paint, paint, paint, cockpit, paint], (GRILLE, paint))
    # The rear wheel stands out behind the tail on its swinging arm, under a mudguard.
    m.add(guard(ra["z"], ra["y"], ra["radius"] + 0.04, -0.1, 0.1, paint, 60, 190, 0.025, 5))
    for x in (-0.11, 0.11):
        m.add(tube([(x, 0.62, -0.55), (x, ra["y"], ra["z"])], 0.025, FRAME))
    m.add(lamp(0.0, 0.52, 1.56, 0.26, 0.16, CHROME))  # radiator
    for side in (-1, 1):  # V-twin cylinders
        m.add(cylinder((side * 0.16, 0.42, 1.62), (side * 0.34, 0.62, 1.66), 0.08, ENGINE, 8, cap_color=CHROME))
    for side in (-1, 1):
        x = side * fa["x"][1]
        for y in (fa["y"] - 0.06, fa["y"] + 0.06):
            m.add(tube([(side * 0.25, y, fa["z"] - 0.1), (x * 0.85, y, fa["z"]), (side * 0.25, y, fa["z"] + 0.12)],
                       0.018, FRAME))
        m.add(cylinder((x * 0.55, 0.8, fa["z"] + 0.3), (x * 0.55, 0.8, fa["z"] + 0.42), 0.09, CHROME, 10,
                       cap_color=HEADLIGHT))
        m.add(tube([(side * 0.28, 0.72, fa["z"] + 0.3), (x * 0.55, 0.78, fa["z"] + 0.32)], 0.02, CHROME))
        m.add(guard(fa["z"], fa["y"], fa["radius"] + 0.05, x - 0.09, x + 0.09, paint, 20, 160, 0.02, 5))  # cycle wing
    for x in (-0.26, 0.26):
        m.add(tapered_box(0.16, 0.15, 0.74, 1.0, (-0.7, -0.62), (-0.76, -0.68), SEAT).moved((x, 0, 0)))  # backrest
        m.add(tapered_box(0.16, 0.14, 0.8, 1.02, (-0.1, -0.08), (-0.2, -0.18), GLASS).moved((x, 0, 0)))
        m.add(tube([(x - 0.16, 0.84, -0.85), (x - 0.14, 1.1, -0.85), (x + 0.14, 1.1, -0.85), (x + 0.16, 0.84, -0.85)],
                   0.02, CHROME))
    m.add(lamp(0.0, 0.76, -1.0, 0.12, 0.06, TAILLIGHT))
    m.add(exhaust(0.45, 0.32, -1.2, 0.035, 1.6))
    return {"body": m}


def dragster(d):
    # A top-fuel dragster: a needle nose on tiny front wheels, a blown engine ahead of the caged cockpit,
    # huge rear slicks and a tall wing over them.
    paint = d["paint"]
    fa, ra = d["axles"][0], d["axles"][1]
    nose = 3.55
    sections = [(nose, 0.05, 0.26, 0.34, 0.02, 0.04), (2.7, 0.1, 0.24, 0.42, 0.03, 0.08),
                (0.4, 0.16, 0.24, 0.52, 0.04, 0.13), (-0.9, 0.24, 0.24, 0.6, 0.06, 0.2),
                (-2.1, 0.26, 0.26, 0.62, 0.06, 0.22), (-2.6, 0.18, 0.28, 0.55, 0.05, 0.15)]
    rings = [octagon(z, h, y0, y1, c, t) for z, h, y0, y1, c, t in sections]
    m = loft(rings, paint, (paint, paint))
    m.add(box((-0.45, 0.26, nose - 0.35), (0.45, 0.29, nose - 0.05), paint))  # front wing
    for x in (-0.45, 0.45):
        m.add(box((x - 0.01, 0.2, nose - 0.38), (x + 0.01, 0.36, nose - 0.02), TRIM))
    for side in (-1, 1):
        m.add(tube([(side * 0.08, 0.32, fa["z"]), (fa["x"][1] * side, fa["y"], fa["z"])], 0.02, FRAME))
    m.add(box((-0.24, 0.45, -1.2), (0.24, 0.85, -0.3), ENGINE))  # engine block
    m.add(tapered_box(0.2, 0.16, 0.85, 1.1, (-1.1, -0.4), (-1.05, -0.45), CHROME))  # blower
    m.add(tapered_box(0.1, 0.08, 1.1, 1.32, (-0.9, -0.55), (-0.88, -0.62), TRIM))  # scoop
    m.add(lamp(0.0, 1.24, -0.55, 0.14, 0.1, GRILLE))
    for side in (-1, 1):  # exhaust headers
        for i in range(4):
            z = -0.45 - 0.2 * i
            m.add(cylinder((side * 0.24, 0.62, z), (side * 0.42, 0.82, z - 0.08), 0.03, CHROME, 6))
    m.add(box((-0.22, 0.5, -2.0), (0.22, 0.58, -1.45), SEAT))  # cockpit
    cage = [(-0.22, 0.6, -1.35), (-0.2, 1.0, -1.5), (0.2, 1.0, -1.5), (0.22, 0.6, -1.35)]
    m.add(tube(cage, 0.025, TRIM))
    m.add(tube([(-0.2, 1.0, -1.5), (-0.22, 0.62, -2.05)], 0.025, TRIM))
    m.add(tube([(0.2, 1.0, -1.5), (0.22, 0.62, -2.05)], 0.025, TRIM))
    m.add(cylinder((-ra["x"][1] + 0.2, ra["y"], ra["z"]), (ra["x"][1] - 0.2, ra["y"], ra["z"]), 0.08, FRAME, 8))
    wing_z = ra["z"] - 0.45
    for x in (-0.3, 0.3):
        m.add(tube([(x, 0.6, ra["z"] - 0.1), (x, 1.95, wing_z)], 0.03, FRAME))
    wing = hexa([(-0.85, 1.95, wing_z - 0.35), (0.85, 1.95, wing_z - 0.35), (-0.85, 2.02, wing_z - 0.35),
                 (0.85, 2.02, wing_z - 0.35), (-0.85, 2.12, wing_z + 0.3), (0.85, 2.12, wing_z + 0.3),
                 (-0.85, 2.16, wing_z + 0.3), (0.85, 2.16, wing_z + 0.3)], paint)
    m.add(wing)
    for x in (-0.86, 0.86):
        m.add(box((x - 0.015, 1.8, wing_z - 0.45), (x + 0.015, 2.3, wing_z + 0.4), TRIM))
    m.add(lamp(0.0, 0.5, -2.6, 0.08, 0.06, TAILLIGHT))
    return {"body": m}


def track_links(path, half_width, thickness, color_a, color_b, link=0.32):
    """A closed track of link plates along a loop of (z, y) points (the track's inside line), across
    |x| <= half_width about x = 0. Alternate links take alternate colours."""
    pts = []
    for (z0, y0), (z1, y1) in zip(path, path[1:] + path[:1]):
        n = max(1, round(math.hypot(z1 - z0, y1 - y0) / link))
        pts += [(z0 + (z1 - z0) * i / n, y0 + (y1 - y0) * i / n) for i in range(n)]
    ccw = sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(pts, pts[1:] + pts[:1])) > 0
    m = Mesh()
    for i, (p, q) in enumerate(zip(pts, pts[1:] + pts[:1])):
        dz, dy = q[0] - p[0], q[1] - p[1]
        ln = math.hypot(dz, dy)
        # Outward from the loop (away from the wheels).
        nz, ny = (dy / ln, -dz / ln) if ccw else (-dy / ln, dz / ln)
        corners = []
        for k in range(8):
            base = q if k & 4 else p
            out = thickness if k & 2 else 0.0
            corners.append((half_width if k & 1 else -half_width, base[1] + ny * out, base[0] + nz * out))
        m.add(hexa(corners, {"-x": color_a, "+x": color_a, "-y": color_a,
                             "+y": color_a if i % 2 else color_b}))
    return m


def tank(d):
    # A battle tank: a flat hull with a sloped glacis between two tracks, each on six road wheels with an
    # idler in front and a sprocket behind; the turret with its long gun turns on its own.
    paint = d["paint"]
    axles = d["axles"]
    tx = abs(axles[0]["x"][0])
    t = axles[0]["trackThickness"]
    zf, zr = axles[0]["z"] + 0.75, axles[-1]["z"] - 0.75
    hy = 0.82  # idler and sprocket axle height
    hull = [(zr - 0.15, 0.5), (zf + 0.2, 0.5), (zf + 0.5, 1.0), (zf - 0.2, 1.45), (zr + 0.1, 1.5), (zr - 0.2, 1.1)]
    m = slab(hull, 1.05, 0.05, paint, paint)
    fender = [(zr - 0.25, 1.28), (zf + 0.35, 1.28), (zf + 0.55, 1.15), (zf + 0.55, 1.2), (zf + 0.3, 1.34),
              (zr - 0.25, 1.34)]
    m.add(slab(fender, 1.7, 0.02, paint, paint))
    band = 0.3  # half of the track's width
    # The track's inner line: under the road wheels, round the idler and sprocket, back over the wheels.
    path = [(axles[-1]["z"], t), (axles[0]["z"], t)]
    path += [(zf + 0.32 * math.cos(math.radians(a)), hy + 0.32 * math.sin(math.radians(a))) for a in (-50, 0, 50)]
    path += [(zf - 0.2, hy + 0.32), (zr + 0.2, hy + 0.32)]
    path += [(zr + 0.32 * math.cos(math.radians(a)), hy + 0.32 * math.sin(math.radians(a))) for a in (130, 180, 230)]
    links = track_links(path, band, t, TRIM, shade(TRIM, 1.7))
    for side in (-1, 1):
        m.add(links.moved((side * tx, 0, 0)))
        for z in (zf, zr):  # idler and sprocket
            wheel = lathe([(0.0, -0.22), (0.3, -0.22), (0.3, 0.22), (0.0, 0.22)], 14,
                          [shade(paint, 0.8), paint, shade(paint, 0.8), None])
            m.add(wheel.rotated("y", 90, (side * tx, hy, z)))
        for z in (-1.4, 0.0, 1.4):  # return rollers
            m.add(cylinder((side * (tx - 0.2), hy + 0.22, z), (side * (tx + 0.2), hy + 0.22, z), 0.09, FRAME, 8))
    m.add(lamp(1.3, 1.4, zf + 0.3, 0.16, 0.12, HEADLIGHT, depth=0.1))  # on the front of the track guards
    m.add(lamp(0.85, 1.25, zr - 0.25, 0.12, 0.08, TAILLIGHT))
    m.add(box((-0.9, 1.45, zr + 0.1), (0.9, 1.5, zr + 1.0), shade(paint, 0.8)))  # engine deck grille
    m.add(exhaust(0.6, 1.1, zr - 0.2, 0.08, 0.3))
    # Turret, its own part: it turns about the vertical through its ring.
    ring = (0.0, 1.5, 0.2)
    turret = Mesh()
    tsec = [(-1.4, 0.95, 0.0, 0.58, 0.12, 0.85), (-0.7, 1.2, 0.0, 0.62, 0.16, 1.0),
            (0.7, 1.2, 0.0, 0.62, 0.16, 0.95), (1.45, 0.7, 0.05, 0.5, 0.12, 0.45)]
    rings = [[(x, y + ring[1], z + ring[2]) for x, y, z in octagon(z, h, y0, y1, c, tt)] for z, h, y0, y1, c, tt in tsec]
    turret.add(loft(rings, paint, (paint, paint)))
    turret.add(box((-0.32, 1.68, 1.55), (0.32, 2.02, 1.85), shade(paint, 0.85)))  # mantlet
    turret.add(cylinder((0.0, 1.85, 1.8), (0.0, 1.85, 5.2), 0.085, shade(paint, 0.9), 8))
    turret.add(cylinder((0.0, 1.85, 4.4), (0.0, 1.85, 4.9), 0.12, shade(paint, 0.9), 8))  # fume extractor
    turret.add(cylinder((0.0, 1.85, 5.1), (0.0, 1.85, 5.35), 0.11, shade(paint, 0.7), 8, cap_color=GRILLE))
    turret.add(cylinder((0.45, 2.1, -0.2), (0.45, 2.32, -0.2), 0.26, paint, 10))  # cupola
    turret.add(cylinder((0.45, 2.32, -0.2), (0.45, 2.38, -0.2), 0.2, shade(paint, 0.8), 10))
    turret.add(cylinder((-0.5, 2.1, -0.9), (-0.5, 3.3, -0.95), 0.012, FRAME, 4))  # aerial
    turret.add(cylinder((0.45, 2.42, 0.0), (0.45, 2.42, 0.55), 0.025, FRAME, 6))  # machine gun
    turret.add(box((-0.9, 1.55, -1.55), (0.9, 1.95, -1.3), shade(paint, 0.8)))  # bustle rack
    return {"body": m, "parts": {"turret": {"mesh": turret, "pivot": list(ring), "turns": "aim"}}}


def double_bus(d):
    # A red double-decker: rounded box body, two rows of windows with a cream band between the decks,
    # the driver's windscreen low in front, destination blind, an open platform at the rear left.
    paint = d["paint"]
    front, rear = 4.3, -5.3
    half = 1.25
    top_r = 0.45
    profile = arch_bottom(front - 0.1, rear + 0.1, 0.38, arches_for(d, 0.07))
    profile += [(rear, 0.45)] + arc(rear + top_r, 4.35 - top_r, top_r, 180, 90, 3)
    profile += arc(front - top_r, 4.35 - top_r, top_r, 90, 0, 3) + [(front, 0.45)]
    m = slab(profile, half, 0.12, paint, paint)
    m.add(wheel_wells(d))
    cream = (0.92, 0.86, 0.66, 1)
    m.add(side_strip(half, 2.25, 2.45, rear + 0.12, front - 0.12, cream))
    m.add(lamp(0.0, 2.35, front + 0.006, 2.1, 0.2, cream, depth=0.012))
    m.add(side_strip(half, 0.5, 0.6, rear + 0.12, front - 0.12, TRIM))
    # Windows: both decks, along both sides, bays between pillars.
    bays_lower = [(-4.9, -4.1), (-3.9, -3.05), (-2.85, -2.0), (-1.2, -0.35), (-0.15, 0.7), (0.9, 1.75),
                  (2.4, 3.2)]
    bays_upper = [(-4.95, -4.15), (-3.95, -3.1), (-2.9, -2.05), (-1.85, -1.0), (-0.8, 0.05), (0.25, 1.1),
                  (1.3, 2.15), (2.35, 3.2), (3.4, 3.95)]
    for z0, z1 in bays_lower:
        m.add(box((half, 1.3, z0), (half + 0.012, 2.05, z1), GLASS).with_mirror_x())
    for z0, z1 in bays_upper:
        m.add(box((half, 2.75, z0), (half + 0.012, 3.6, z1), GLASS).with_mirror_x())
    # The rear platform: an opening on the left of the rear bay with its pole.
    m.add(box((-half - 0.012, 0.55, -5.25), (-half, 2.1, -4.35), GRILLE))
    m.add(cylinder((-half - 0.02, 0.6, -4.6), (-half - 0.02, 2.1, -4.6), 0.025, CHROME, 6))
    # Front: upper windows, destination blind, the driver's windscreen, radiator, lamps.
    for x0, x1 in ((-1.05, -0.05), (0.05, 1.05)):
        m.add(box((x0, 2.75, front - 0.01), (x1, 3.55, front + 0.012), GLASS))
    m.add(box((-0.7, 3.65, front - 0.01), (0.7, 3.95, front + 0.012), (0.05, 0.05, 0.05, 1)))
    m.add(box((-0.55, 3.7, front + 0.012), (0.55, 3.9, front + 0.018), INDICATOR))
    m.add(box((0.05, 1.3, front - 0.01), (1.05, 2.05, front + 0.012), GLASS))
    m.add(box((-1.05, 1.3, front - 0.01), (-0.15, 2.05, front + 0.012), GLASS))
    m.add(box((-0.35, 0.55, front - 0.01), (0.35, 1.15, front + 0.03), GRILLE))
    for x in (-0.25, -0.1, 0.05, 0.2):
        m.add(box((x, 0.6, front + 0.03), (x + 0.05, 1.1, front + 0.04), CHROME))
    m.add(lamp(0.85, 0.9, front + 0.05, 0.2, 0.2, HEADLIGHT, depth=0.06))
    m.add(bumper(1.2, 0.4, 0.55, front - 0.02, front + 0.08))
    m.add(bumper(1.2, 0.4, 0.55, rear - 0.08, rear + 0.02))
    # Rear: windows, lamps.
    m.add(box((-1.0, 2.8, rear - 0.012), (1.0, 3.5, rear + 0.01), GLASS))
    m.add(box((0.1, 1.35, rear - 0.012), (1.0, 2.0, rear + 0.01), GLASS))
    m.add(lamp(1.0, 0.8, rear, 0.14, 0.24, TAILLIGHT))
    m.add(mirrors(1.2, 2.0, front - 0.2, TRIM))
    return {"body": m}


BUILDERS = {
    "rwd_car": rwd_car,
    "fwd_car": fwd_car,
    "bike": bike,
    "monowheel": monowheel,
    "truck_4wd": truck_4wd,
    "limousine": limousine,
    "small_car": small_car,
    "monster_truck": monster_truck,
    "three_wheeler_1": three_wheeler_front,
    "three_wheeler_2": three_wheeler_rear,
    "dragster": dragster,
    "tank": tank,
    "double_bus": double_bus,
}
