#!/usr/bin/env python3
"""Writes the level pieces: their meshes (assets/meshes/piece_*.mesh.json) and their templates
(assets/templates/pieces/*.json), each a node tree with its colliders, meshes and materials.

Conventions every piece keeps, so that scenes can lay them out by position, rotation and uniform scale:
- Units are metres; x right, y up, z forward (the direction of travel). Triangles wind clockwise seen from
  their front, so the renderer lights their front and wheel rays hit it.
- Pieces a car drives along (roads, turns, ramps, the half-pipe) start at their origin on the ground and run
  along +z; the ones that replace a 40 m ground tile (tiles, terrain, pool, river) are centred on theirs.
  Their surfaces lie at y = 0, level with the top of the ground tiles' colliders, and every edge where a
  surface meets the ground lies at or under it: a lip of a few centimetres is a kerb that a tyre strikes at
  speed. The ground tiles draw their grass 3 cm lower, so the two never fight over a pixel.
- Mesh uv are metres along the surface, as primitives' are, so a material's tiling sets its repeat length.
- Layers: 0 ground and scenery, 3 ramps and jumps, 4 water, 8 surfaces a car may touch without crashing.
- Currents (WaterScript flow) and platform travel are in world axes: a scene that turns those pieces turns
  them by their own fields on a copy of the piece.
Run from the repository root after scripts/make_piece_textures.py: python3 scripts/make_level_pieces.py
"""
import json
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
KICKER_HEIGHT, KICKER_ANGLE = 1.0, 14  # the kicker's lip: metres up, degrees
JUMP_HEIGHT, JUMP_ANGLE = 2.5, 15      # the jump ramp's lip
LANDING_HEIGHT, LANDING_ANGLE, LANDING_DECK = 2.5, 8, 2.0  # the landing ramp's deck (metres up, metres
                                                            # long) and its slope (degrees)
LANDING_GAP = 9  # metres from the jump's lip to the landing's deck
GRASS_DROP = 0.03  # how far under its collider's top a ground tile draws its grass
BURIED = 0.05      # how deep a ramp's foot reaches under the ground, a metre before it rises
TILE = 40.0

GRASS = "@materials/piece_grass.material.json"
SAND = "@materials/piece_sand.material.json"
ROAD = "@materials/piece_road.material.json"
CONCRETE = "@materials/piece_concrete.material.json"
PLANKS = "@materials/piece_planks.material.json"
HAZARD = "@materials/piece_hazard.material.json"
CHECKER = "@materials/piece_checker.material.json"
ARROW = "@materials/piece_arrow.material.json"
REPAIR = "@materials/piece_repair.material.json"
POOL_TILES = "@materials/piece_pool_tiles.material.json"
WATER = "@materials/water.material.json"
ASPHALT = "@materials/piece_asphalt.material.json"
HARBOUR_WATER = "@materials/harbour_water.material.json"


# --- Vector helpers ---------------------------------------------------------------------------------------

def add(a, b):
    return [a[0] + b[0], a[1] + b[1], a[2] + b[2]]


def sub(a, b):
    return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]


def scale(a, s):
    return [a[0] * s, a[1] * s, a[2] * s]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def lerp(a, b, t):
    return a + (b - a) * t


class Mesh:
    """Vertices with uv (metres) and colours; triangles are turned to face the side they are asked to."""

    def __init__(self):
        self.vertices, self.uv, self.colors, self.triangles = [], [], [], []

    def vertex(self, p, uv=(0, 0), color=(1, 1, 1, 1)):
        self.vertices.append([float(x) for x in p])
        self.uv.append([float(uv[0]), float(uv[1])])
        self.colors.append([float(c) for c in color])
        return len(self.vertices) - 1

    def triangle(self, a, b, c, facing):
        pa, pb, pc = self.vertices[a], self.vertices[b], self.vertices[c]
        if dot(cross(sub(pb, pa), sub(pc, pa)), facing) < 0:
            b, c = c, b
        self.triangles += [a, b, c]

    def quad(self, a, b, c, d, facing):
        self.triangle(a, b, c, facing)
        self.triangle(a, c, d, facing)

    def face(self, corners, facing, color=(1, 1, 1, 1), uv_axes=None):
        """A flat polygon of its own vertices (a hard edge around it), uv in metres on its plane."""
        if uv_axes is None:
            uv_axes = plane_axes(facing)
        ua, va = uv_axes
        idx = [self.vertex(p, (dot(p, ua), dot(p, va)), color) for p in corners]
        for i in range(1, len(idx) - 1):
            self.triangle(idx[0], idx[i], idx[i + 1], facing)

    def box(self, lo, hi, color=(1, 1, 1, 1), skip=()):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = {
            "top": ([[x0, y1, z0], [x0, y1, z1], [x1, y1, z1], [x1, y1, z0]], [0, 1, 0]),
            "bottom": ([[x0, y0, z0], [x1, y0, z0], [x1, y0, z1], [x0, y0, z1]], [0, -1, 0]),
            "front": ([[x0, y0, z0], [x0, y1, z0], [x1, y1, z0], [x1, y0, z0]], [0, 0, -1]),
            "back": ([[x0, y0, z1], [x1, y0, z1], [x1, y1, z1], [x0, y1, z1]], [0, 0, 1]),
            "left": ([[x0, y0, z0], [x0, y0, z1], [x0, y1, z1], [x0, y1, z0]], [-1, 0, 0]),
            "right": ([[x1, y0, z0], [x1, y1, z0], [x1, y1, z1], [x1, y0, z1]], [1, 0, 0]),
        }
        for name, (corners, facing) in faces.items():
            if name not in skip:
                self.face(corners, facing, color)

    def extrude(self, profile, x0, x1, facing_of, color=(1, 1, 1, 1), sides=True):
        """A profile [(z, y), ...] swept across x0..x1: the surface (shared vertices, smooth across its
        bends), and with sides, the two side walls down under the ground and an end wall where it ends high."""
        rows = []
        along = 0.0
        for k, (z, y) in enumerate(profile):
            if k:
                along += math.hypot(z - profile[k - 1][0], y - profile[k - 1][1])
            rows.append([self.vertex([x, y, z], (x, along), color) for x in (x0, x1)])
        for k in range(len(profile) - 1):
            facing = facing_of(profile[k], profile[k + 1])
            self.quad(rows[k][0], rows[k + 1][0], rows[k + 1][1], rows[k][1], facing)
        if not sides:
            return
        for x, facing in ((x0, [-1, 0, 0]), (x1, [1, 0, 0])):
            self.side_wall(x, profile, facing, color)
        for (z, y), facing in ((profile[-1], [0, 0, 1]), (profile[0], [0, 0, -1])):
            if y > 0.01:
                self.face([[x0, 0, z], [x0, y, z], [x1, y, z], [x1, 0, z]], facing, color)

    def side_wall(self, x, profile, facing, color):
        # The wall under a profile at x: a strip from each step of it down under the ground.
        ua, va = plane_axes(facing)
        bottom = -2 * BURIED
        for (za, ya), (zb, yb) in zip(profile, profile[1:]):
            quad = [[x, bottom, za], [x, ya, za], [x, yb, zb], [x, bottom, zb]]
            idx = [self.vertex(p, (dot(p, ua), dot(p, va)), color) for p in quad]
            self.quad(*idx, facing)

    def json(self):
        def r(values):
            return [round(v, 4) for v in values]

        doc = {"vertices": [r(v) for v in self.vertices], "triangles": self.triangles, "uv": [r(u) for u in self.uv]}
        if any(c != [1.0, 1.0, 1.0, 1.0] for c in self.colors):
            doc["colors"] = [r(c) for c in self.colors]
        return doc


def plane_axes(facing):
    # Two axes along a face, so its uv are metres on it: the same rule primitives follow.
    ax, ay, az = (abs(c) for c in facing)
    if ay >= max(ax, az):
        return [1, 0, 0], [0, 0, 1]
    if ax >= az:
        return [0, 0, 1], [0, 1, 0]
    return [1, 0, 0], [0, 1, 0]


def up_from(a, b):
    # The upward normal of a profile step from (z, y) a to b.
    dz, dy = b[0] - a[0], b[1] - a[1]
    return [0, dz, -dy]


# --- Template helpers -------------------------------------------------------------------------------------

MESHES = {}


def mesh_asset(name, mesh):
    MESHES[name] = mesh
    return f"@meshes/{name}.mesh.json"


def node(name, position=None, rotation=None, components=None, children=None, layer=None, tag=None, scale_=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    if layer:
        n["layer"] = layer
    if position:
        n["position"] = [round(v, 4) for v in position]
    if rotation:
        n["rotation"] = rotation
    if scale_:
        n["scale"] = scale_
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def drawn(mesh_ref, material=None, color=None):
    renderer = {"type": "MeshRenderer"}
    if material:
        renderer["material"] = material
    if color:
        renderer["_Color"] = color
    return [{"type": "MeshFilter", "mesh": mesh_ref}, renderer]


def box_renderer(size, material=None, color=None, center=None, primitive="Box"):
    r = {"type": "MeshRenderer", "primitive": primitive, "size": size}
    if center:
        r["center"] = center
    if material:
        r["material"] = material
    if color:
        r["_Color"] = color
    return r


def box_collider(size, center=None, trigger=False):
    c = {"type": "BoxCollider", "size": [round(v, 4) for v in size]}
    if center:
        c["center"] = [round(v, 4) for v in center]
    if trigger:
        c["isTrigger"] = True
    return c


def mesh_collider(mesh_ref, convex=False):
    c = {"type": "MeshCollider", "mesh": mesh_ref}
    if convex:
        c["convex"] = True
    return c


def solid_box(name, lo, hi, material=None, color=None, layer=None, tag=None):
    """A box of scenery from lo to hi in the piece's axes, drawn and colliding."""
    size = [h - l for l, h in zip(lo, hi)]
    centre = [(l + h) / 2 for l, h in zip(lo, hi)]
    return node(name, position=centre, layer=layer, tag=tag,
                components=[box_collider(size), box_renderer(size, material, color)])


TEMPLATES = {}


def template(file_name, title, about, root):
    TEMPLATES[file_name] = (title, about, root)


# --- Roads ------------------------------------------------------------------------------------------------

ROAD_WIDTH = 10.0


def road_straight():
    length = 20.0
    m = Mesh()
    half = ROAD_WIDTH / 2
    # The surface, uv across from the left edge and along from the start, then its edges down into the ground.
    a = m.vertex([-half, 0.0, 0], (0, 0))
    b = m.vertex([-half, 0.0, length], (0, length))
    c = m.vertex([half, 0.0, length], (ROAD_WIDTH, length))
    d = m.vertex([half, 0.0, 0], (ROAD_WIDTH, 0))
    m.quad(a, b, c, d, [0, 1, 0])
    ref = mesh_asset("piece_road_straight", m)
    template("road_straight", "Straight Road",
             "20 m of road 10 m wide, from the origin along +z; its slab reaches 0.3 m into the ground.",
             node("Straight Road", components=drawn(ref, ROAD) + [
                 box_collider([ROAD_WIDTH, 0.33, length], [0, -0.165, length / 2])]))


def arc_surface(m, radius_mid, width, degrees, segments, height_at):
    """A road bending right through `degrees` about the point (radius_mid, 0, 0): it starts at the origin
    heading +z. height_at(t, s) gives the surface's height at the share t along it and s across it (-0.5 at
    the inner edge, 0.5 at the outer). Returns the vertex rows, inner to outer."""
    rows = []
    across_steps = 4
    for i in range(segments + 1):
        t = i / segments
        angle = math.radians(degrees) * t
        row = []
        for j in range(across_steps + 1):
            s = j / across_steps - 0.5
            r = radius_mid + s * width  # the centre of the bend lies at +x, so s < 0 is nearer it
            x = radius_mid - r * math.cos(angle)
            z = r * math.sin(angle)
            y = height_at(t, s)
            along = radius_mid * angle
            row.append(m.vertex([x, y, z], ((s + 0.5) * width, along)))
        rows.append(row)
    for i in range(segments):
        for j in range(across_steps):
            m.quad(rows[i][j], rows[i + 1][j], rows[i + 1][j + 1], rows[i][j + 1], [0, 1, 0])
    return rows


def road_curve():
    radius = 25.0
    m = Mesh()
    arc_surface(m, radius, ROAD_WIDTH, 90, 18, lambda t, s: 0.0)
    ref = mesh_asset("piece_road_curve", m)
    template("road_curve", "Curved Road",
             "A quarter turn to the right, 10 m wide, 25 m radius along its middle: from the origin heading +z to "
             "(25, 0, 25) heading +x. Turned -90 degrees about up it bends left.",
             node("Curved Road", components=drawn(ref, ROAD) + [mesh_collider(ref)]))


def banked_turn():
    radius, width, bank = 30.0, 12.0, math.radians(28)
    m = Mesh()

    def height(t, s):
        # The bank eases in over the first fifth and out over the last, so both ends meet flat road.
        ease = min(1.0, t / 0.2, (1 - t) / 0.2)
        ease = ease * ease * (3 - 2 * ease)
        return (s + 0.5) * width * math.tan(bank) * ease

    rows = arc_surface(m, radius, width, 90, 24, height)
    # The outer wall, from the surface's outer edge down into the ground.
    outer = [m.vertices[row[-1]] for row in rows]
    step = math.radians(90) / (len(outer) - 1) * (radius + width / 2)
    for k in range(len(outer) - 1):
        p0, p1 = outer[k], outer[k + 1]
        quad = [[p0[0], -0.2, p0[2]], p0, p1, [p1[0], -0.2, p1[2]]]
        along = [k * step, k * step, (k + 1) * step, (k + 1) * step]
        idx = [m.vertex(p, (a, p[1])) for p, a in zip(quad, along)]
        m.quad(*idx, [p0[0] - radius, 0, p0[2]])  # away from the bend's centre
    ref = mesh_asset("piece_banked_turn", m)
    template("banked_turn", "Banked Turn",
             "A quarter turn to the right, 12 m wide, 30 m radius along its middle, banked up to 28 degrees at "
             "its middle (its outer edge 6.4 m up) and flat at both ends: from the origin heading +z to "
             "(30, 0, 30) heading +x.",
             node("Banked Turn", components=drawn(ref, ROAD) + [mesh_collider(ref)]))


# --- Ramps ------------------------------------------------------------------------------------------------

def straight_ramp(height, degrees):
    """A ramp's profile [(z, y)]: a straight slope from the ground at z = 0 up to its lip `height` up at
    `degrees`, its foot carried on under the ground so that no edge of it stands there for a tyre to strike."""
    run = height / math.tan(math.radians(degrees))
    return [(-BURIED * run / height, -BURIED), (run, height)]


def ramp_piece(file_name, title, about, profile, width, rails):
    m = Mesh()
    m.extrude(profile, -width / 2, width / 2, up_from)
    ref = mesh_asset(f"piece_{file_name}", m)
    children = []
    if rails:
        # Striped side boards along the surface, to read the ramp's edge at speed.
        rail = Mesh()
        for x in (-width / 2 - 0.15, width / 2):
            rail_profile = [(z, y + 0.25) for z, y in profile]
            rail.extrude(rail_profile, x, x + 0.15, up_from)
        children.append(node("Side Rails", components=drawn(mesh_asset(f"piece_{file_name}_rails", rail), HAZARD)))
    template(file_name, title, about,
             node(title, layer=3, components=drawn(ref, PLANKS) + [hull_collider(profile, width)],
                  children=children or None))


def hull_collider(profile, width):
    """A ramp's collider: the solid hull of its profile swept across its width, down to under the ground. The
    profiles are convex (a slope, or a deck and a slope), so the hull is the ramp itself: a wheel's sweep meets
    solid faces and true edges, where a thin triangle mesh lets it meet the far side of the lip."""
    corners = []
    for x in (-width / 2, width / 2):
        corners += [[x, y, z] for z, y in profile]
        corners += [[x, -2 * BURIED, profile[0][0]], [x, -2 * BURIED, profile[-1][0]]]
    return {"type": "MeshCollider", "convex": True, "vertices": [[round(v, 4) for v in c] for c in corners]}


def ramps():
    ramp_piece("kicker", "Kicker",
               f"A small kick, 6 m wide: a straight {KICKER_ANGLE}-degree slope from the ground at the origin up "
               f"to a {KICKER_HEIGHT} m lip, {KICKER_HEIGHT / math.tan(math.radians(KICKER_ANGLE)):.1f} m along +z.",
               straight_ramp(KICKER_HEIGHT, KICKER_ANGLE), 6.0, False)
    jump_run = JUMP_HEIGHT / math.tan(math.radians(JUMP_ANGLE))
    ramp_piece("jump_ramp", "Jump Ramp",
               f"A jump, 8 m wide with striped sides: a straight {JUMP_ANGLE}-degree slope from the ground at the "
               f"origin up to a {JUMP_HEIGHT} m lip, {jump_run:.1f} m along +z. Pair it with the landing ramp "
               f"{LANDING_GAP} m beyond the lip (its deck facing the jump): the RWD Car at full throttle from "
               f"60 to 120 m back lands on its slope.",
               straight_ramp(JUMP_HEIGHT, JUMP_ANGLE), 8.0, True)
    # The landing: a flat deck, then a straight slope down to the ground.
    fall = LANDING_HEIGHT / math.tan(math.radians(LANDING_ANGLE))
    profile = [(0.0, LANDING_HEIGHT), (LANDING_DECK, LANDING_HEIGHT),
               (LANDING_DECK + fall + BURIED * fall / LANDING_HEIGHT, -BURIED)]
    ramp_piece("landing_ramp", "Landing Ramp",
               f"A landing, 10 m wide: a flat deck {LANDING_HEIGHT} m up from z = 0 to {LANDING_DECK}, then a "
               f"straight {LANDING_ANGLE}-degree slope down to the ground at z = {LANDING_DECK + fall:.1f}. Face "
               f"its deck towards the jump.",
               profile, 10.0, True)


def half_pipe():
    length, floor, radius, deck = 30.0, 8.0, 4.0, 1.0
    m = Mesh()
    # Cross-section from the left deck's outer edge to the right one's: (x, y) points, then swept along z.
    section = [(-floor / 2 - radius - deck, radius)]
    steps = 10
    for k in range(steps + 1):  # the left wall, from its top down to the floor
        a = math.radians(90) * (1 - k / steps)
        section.append((-floor / 2 - radius * math.sin(a), radius * (1 - math.cos(a))))
    for k in range(steps + 1):  # the right wall, from the floor up to its top
        a = math.radians(90) * k / steps
        section.append((floor / 2 + radius * math.sin(a), radius * (1 - math.cos(a))))
    section.append((floor / 2 + radius + deck, radius))
    rows = []
    across = 0.0
    for k, (x, y) in enumerate(section):
        if k:
            across += math.hypot(x - section[k - 1][0], y - section[k - 1][1])
        rows.append([m.vertex([x, y, z], (across, z)) for z in (0.0, length)])
    for k in range(len(section) - 1):
        (xa, ya), (xb, yb) = section[k], section[k + 1]
        inward = [-(yb - ya), xb - xa, 0]  # the surface's normal, pointing into the pipe
        if inward[1] < 0:
            inward = scale(inward, -1)
        m.quad(rows[k][0], rows[k][1], rows[k + 1][1], rows[k + 1][0], inward)
    # The outer walls down to the ground and the two end faces of each wall.
    outer = floor / 2 + radius + deck
    m.face([[-outer, 0, 0], [-outer, 0, length], [-outer, radius, length], [-outer, radius, 0]], [-1, 0, 0])
    m.face([[outer, 0, 0], [outer, radius, 0], [outer, radius, length], [outer, 0, length]], [1, 0, 0])
    for z, facing in ((0.0, [0, 0, -1]), (length, [0, 0, 1])):
        for sign in (-1, 1):
            # Each wall's end: a fan from the ground under the deck's outer edge round the wall's section.
            wall = [p for p in section if p[0] * sign >= floor / 2]
            base = m.vertex([sign * outer, 0.0, z], (sign * outer, 0.0))
            chain = [m.vertex([x, y, z], (x, y)) for x, y in wall]
            foot = m.vertex([sign * floor / 2, 0.0, z], (sign * floor / 2, 0.0))
            chain = chain + [foot] if sign < 0 else [foot] + chain  # round the wall from the floor's edge
            for i in range(len(chain) - 1):
                m.triangle(base, chain[i], chain[i + 1], facing)
    ref = mesh_asset("piece_half_pipe", m)
    template("half_pipe", "Half-Pipe",
             "A half-pipe 30 m long along +z from the origin: an 8 m floor between two quarter-round walls 4 m "
             "high (4 m radius) with 1 m decks on top; ride up a wall and come back down.",
             node("Half-Pipe", layer=3, components=drawn(ref, CONCRETE) + [mesh_collider(ref)]))


# --- Ground -----------------------------------------------------------------------------------------------

def flat_tile(file_name, title, about, material):
    template(file_name, title, about, node(title, components=[
        box_collider([TILE, 1.0, TILE], [0, -0.5, 0]),
        # Its top face only (the sides of tiles laid edge to edge would show through the seams), a little
        # under the surfaces that lie on it.
        box_renderer([TILE, 0, TILE], material, center=[0, -GRASS_DROP, 0], primitive="Plane")]))


def ground_tile():
    flat_tile("ground_tile", "Ground Tile",
              "A 40 m square of grass centred on the origin, its top at y = 0; tiles laid 40 m apart make a field.",
              GRASS)
    flat_tile("paving_tile", "Paving Tile",
              "A 40 m square of concrete paving centred on the origin, its top at y = 0, laid as ground tiles are "
              "(a quay, a yard).", CONCRETE)
    flat_tile("asphalt_tile", "Asphalt Tile",
              "A 40 m square of plain asphalt centred on the origin, its top at y = 0, laid as ground tiles are "
              "(a car park, a drift field; stretched, its texture keeps its size).", ASPHALT)
    flat_tile("ground_tile_sand", "Sand Tile",
              "A 40 m square of sand centred on the origin, its top at y = 0; tiles laid 40 m apart make a field.",
              SAND)


def harbour_water():
    # Open water below a quay: the surface 1.5 m under the paving and a bed 6 m down, so a car that goes over
    # the edge floats (and can be brought back to the spawn point) instead of falling out of the world.
    surface, bed = -1.5, -6.0
    children = [
        solid_box("Sea Bed", [-TILE / 2, bed - 1.0, -TILE / 2], [TILE / 2, bed, TILE / 2], color="#2c3a3e"),
        node("Water", layer=4, position=[0, (surface + bed) / 2, 0], components=[
            box_collider([TILE, surface - bed, TILE], trigger=True), {"type": "WaterScript", "flow": [0, 0, 0]}]),
        node("Water Surface", layer=4, position=[0, surface, 0], components=[
            box_renderer([TILE, 0, TILE], HARBOUR_WATER, primitive="Plane")]),
    ]
    template("harbour_water", "Harbour Water",
             "A 40 m square of still, grey-blue harbour water centred on the origin, its surface 1.5 m under "
             "y = 0 and its bed 6 m down, laid as ground tiles are beyond a quay (the quay's wall is the "
             "level's).", node("Harbour Water", children=children))


def container():
    # A 12 m shipping container on the origin, its doors at +z; a scene recolours the body of a copy of it
    # (its "Body" node's _Color) for another shipping line.
    length, width, height = 12.0, 2.4, 2.6
    children = [node("Body", position=[0, height / 2, 0], components=[
        box_collider([width, height, length]), box_renderer([width, height, length], color="#b8452e")])]
    for k in range(9):
        z = -length / 2 + 0.6 + k * (length - 1.2) / 8
        children.append(node(f"Rib {k}", position=[0, height / 2, z], components=[
            box_renderer([width + 0.06, height - 0.1, 0.12], color="#5a2a20")]))
    children.append(node("Doors", position=[0, height / 2, length / 2 + 0.02], components=[
        box_renderer([width - 0.2, height - 0.2, 0.04], color="#4a4a4a")]))
    template("container", "Container",
             "A shipping container 12 m long (along z), 2.4 m wide and 2.6 m high standing on the origin, rust "
             "red with dark ribs, its doors at +z; it collides as one box.", node("Container", children=children))


def hills_mesh(cells):
    """The hill piece's 80 m square as a grid of cells × cells quads."""
    size = 2 * TILE
    step = size / cells
    m = Mesh()

    def height(x, z):
        # Two hills and a saddle, falling to nothing along the edges so flat tiles meet it; no slope steeper
        # than about 25 degrees, so a car climbs every side.
        edge = min(1.0, (size / 2 - abs(x)) / 12.0, (size / 2 - abs(z)) / 12.0)
        edge = max(0.0, edge)
        edge = edge * edge * (3 - 2 * edge)
        hills = 8.0 * math.exp(-((x + 10) ** 2 + (z - 8) ** 2) / 260.0) + 5.0 * math.exp(-((x - 14) ** 2 + (z + 12) ** 2) / 180.0)
        ripple = 0.4 * math.sin(x * 0.31) * math.cos(z * 0.27)
        return edge * (hills + ripple)

    grid = []
    for i in range(cells + 1):
        row = []
        for j in range(cells + 1):
            x, z = -size / 2 + j * step, -size / 2 + i * step
            y = height(x, z)
            # Higher ground turns from lush to dry grass.
            dry = min(1.0, y / 7.0)
            color = (lerp(1.0, 1.3, dry), 1.0, lerp(1.0, 0.65, dry), 1)
            row.append(m.vertex([x, y, z], (x, z), color))
        grid.append(row)
    for i in range(cells):
        for j in range(cells):
            m.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1], [0, 1, 0])
    return m


def terrain():
    ref = mesh_asset("piece_terrain_hills", hills_mesh(40))
    template("terrain_hills", "Hill Terrain",
             "An 80 m square of rolling grass centred on the origin, in place of four ground tiles: two hills "
             "(8 m and 5 m high, no side steeper than about 25 degrees) and a saddle, flat along its edges so "
             "ground tiles meet it. Its collider is its triangle mesh.",
             node("Hill Terrain", components=drawn(ref, GRASS) + [mesh_collider(ref)]))
    # Levels scale these hills up on their horizons, half a kilometre off and mostly behind nearer ground,
    # where a software rasteriser pays for each triangle whether or not it shows: a sixth of them are drawn.
    # The collider is the near piece's, so a car that gets there meets the same ground.
    far = mesh_asset("piece_far_hills", hills_mesh(16))
    template("far_hills", "Far Hills",
             "The hill terrain piece for the horizon: the same 80 m square of hills drawn in 5 m cells (a sixth "
             "of the near piece's triangles), colliding as the near piece does.",
             node("Far Hills", components=drawn(far, GRASS) + [mesh_collider(ref)]))


def terrain_hill_country():
    # Hill Country's ground: its heightfield and the road over it, as scripts/hill_country_terrain.py works
    # them out (the level script lays its course along the same road).
    import hill_country_terrain as hc
    heights, near = hc.height_grid()
    n = len(heights) - 1
    m = Mesh()
    grid = []
    for i in range(n + 1):
        row = []
        for j in range(n + 1):
            x, z = -hc.SIZE / 2 + j * hc.CELL, -hc.SIZE / 2 + i * hc.CELL
            y = heights[i][j]
            # Lush in the valleys, drier on the tops, a worn verge along the road.
            dry = min(1.0, y / 22.0)
            verge = near[i][j] * 0.35
            color = (lerp(lerp(0.95, 1.25, dry), 1.2, verge), lerp(1.05, 0.95, verge), lerp(lerp(0.95, 0.6, dry), 0.75, verge), 1)
            row.append(m.vertex([x, y, z], (x, z), color))
        grid.append(row)
    for i in range(n):
        for j in range(n):
            m.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1], [0, 1, 0])
    ground_ref = mesh_asset("piece_terrain_hill_country", m)
    road = Mesh()
    rows = []
    across = [-hc.ROAD_HALF, -hc.ROAD_HALF / 2, 0.0, hc.ROAD_HALF / 2, hc.ROAD_HALF]
    for k in range(len(hc.ROAD)):
        (x, _, z), heading = hc.road_at(k * hc.STEP)
        h = math.radians(heading)
        rx, rz = math.cos(h), -math.sin(h)  # the road's right
        rows.append([road.vertex([x + rx * a, hc.height_at(heights, x + rx * a, z + rz * a) + hc.ROAD_LIFT, z + rz * a],
                                 (a + hc.ROAD_HALF, k * hc.STEP)) for a in across])
    for k in range(len(rows) - 1):
        for a in range(len(across) - 1):
            road.quad(rows[k][a], rows[k + 1][a], rows[k + 1][a + 1], rows[k][a + 1], [0, 1, 0])
    road_ref = mesh_asset("piece_terrain_hill_country_road", road)
    template("terrain_hill_country", "Hill Country Terrain",
             f"A {hc.SIZE:.0f} m square of rolling hills centred on the origin, in place of ground tiles, with a "
             f"road {2 * hc.ROAD_HALF:.0f} m wide and {hc.LENGTH:.0f} m long winding over them from (0, 0, -250) in "
             "the south to (175, 0, 250) in the north (scripts/hill_country_terrain.py says where); flat along its "
             "edges so ground tiles meet it. Its collider is its triangle mesh; the road is drawn on it.",
             node("Hill Country Terrain", components=drawn(ground_ref, GRASS) + [mesh_collider(ground_ref)],
                  children=[node("Road", components=drawn(road_ref, ROAD))]))


# --- Water ------------------------------------------------------------------------------------------------

def pool():
    # A 40 m tile of paving around a basin 16 m wide (x) and 30 m long (z), 3 m deep, water 2.7 m deep; the
    # current runs along -z, towards the ramp that climbs out at the basin's -z end.
    bw, bl, depth, water_top = 16.0, 30.0, 3.0, -0.3
    half = TILE / 2
    children = [
        solid_box("Deck West", [-half, -depth - 0.5, -half], [-bw / 2, 0, half], CONCRETE),
        solid_box("Deck East", [bw / 2, -depth - 0.5, -half], [half, 0, half], CONCRETE),
        solid_box("Deck North", [-bw / 2, -depth - 0.5, bl / 2], [bw / 2, 0, half], CONCRETE),
        solid_box("Deck South", [-bw / 2, -depth - 0.5, -half], [bw / 2, 0, -bl / 2], CONCRETE),
        solid_box("Basin Floor", [-bw / 2, -depth - 0.5, -bl / 2], [bw / 2, -depth, bl / 2], POOL_TILES),
    ]
    # The basin's tiled lining, drawn just inside the deck's faces.
    inset = 0.02
    for name, lo, hi in (("Lining West", [-bw / 2, -depth, -bl / 2], [-bw / 2 + inset, 0.0, bl / 2]),
                         ("Lining East", [bw / 2 - inset, -depth, -bl / 2], [bw / 2, 0.0, bl / 2]),
                         ("Lining North", [-bw / 2, -depth, bl / 2 - inset], [bw / 2, 0.0, bl / 2])):
        size = [h - l for l, h in zip(lo, hi)]
        children.append(node(name, position=[(l + h) / 2 for l, h in zip(lo, hi)],
                             components=[box_renderer(size, POOL_TILES)]))
    # The way out: a ramp from the floor up to the deck over the basin's last 10 m at the -z end.
    ramp_length = 10.0
    slope = math.atan2(depth, ramp_length)
    ramp_long = math.hypot(depth, ramp_length)
    children.append(node("Exit Ramp", layer=3, position=[0, -depth / 2 - 0.25 * math.cos(slope), -bl / 2 + ramp_length / 2 + 0.25 * math.sin(slope)],
                         rotation=[round(math.degrees(slope), 3), 0, 0],
                         components=[box_collider([bw, 0.5, ramp_long]), box_renderer([bw, 0.5, ramp_long], CONCRETE)]))
    water_height = water_top + depth
    children.append(node("Water", layer=4, position=[0, -depth + water_height / 2, 0], components=[
        box_collider([bw, water_height, bl], trigger=True), {"type": "WaterScript", "flow": [0, 0, -1.5]}]))
    children.append(node("Water Surface", layer=4, position=[0, water_top, 0], components=[
        box_renderer([bw, 0, bl], WATER, primitive="Plane")]))
    template("pool", "Pool",
             "A 40 m tile of paving centred on the origin around a basin 16 m wide and 30 m long, 3 m deep, "
             "its water 2.7 m deep (0.3 m under the deck) with a current of 1.5 m/s along -z that carries a "
             "floating car to the ramp climbing out at the -z end.",
             node("Pool", children=children))


def river(with_bridge):
    # A 40 m tile with a river along x: grass to |z| = 10, banks down to a bed 2 m deep and 10 m wide, water
    # 1.6 m deep; an arched plank bridge crosses it along z at x = 0.
    m = Mesh()
    bed, bank, top_edge, deep = 5.0, 10.0, TILE / 2, 2.0
    zs = [-top_edge, -bank - 2, -bank, -8.5, -7, -bed, -2.5, 0, 2.5, bed, 7, 8.5, bank, bank + 2, top_edge]

    def y_at(z):
        a = abs(z)
        if a >= bank:
            return 0.0
        if a <= bed:
            return -deep
        t = (bank - a) / (bank - bed)
        return -deep * t * t * (3 - 2 * t)

    xs = [-TILE / 2 + k * 2.5 for k in range(17)]
    grid = []
    for z in zs:
        y = y_at(z)
        wet = max(0.0, min(1.0, -y / 0.6))
        color = (lerp(1.0, 1.25, wet), lerp(1.0, 0.75, wet), lerp(1.0, 0.5, wet), 1)
        grid.append([m.vertex([x, y, z], (x, z), color) for x in xs])
    for i in range(len(zs) - 1):
        for j in range(len(xs) - 1):
            m.quad(grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1], [0, 1, 0])
    ground_ref = mesh_asset("piece_river_banks", m)
    water_top = -0.4
    children = [
        node("Banks", components=drawn(ground_ref, GRASS) + [mesh_collider(ground_ref)]),
        node("Water", layer=4, position=[0, (-deep + water_top) / 2, 0], components=[
            box_collider([TILE, water_top + deep, 2 * 8.0], trigger=True), {"type": "WaterScript", "flow": [2, 0, 0]}]),
        node("Water Surface", layer=4, position=[0, water_top, 0], components=[
            box_renderer([TILE, 0, 2 * 8.4], WATER, primitive="Plane")]),
    ]
    about = ("A 40 m tile centred on the origin with a river along x: grass banks slope down to a bed 2 m deep "
             "and 10 m wide, the water 1.6 m deep, its current 2 m/s along +x. Its ends are open: lay river "
             "tiles in a row along x, from one edge of the ground to the other.")
    if not with_bridge:
        template("river", "River", about, node("River", children=children))
        return

    # The bridge: an arched deck 6 m wide from z = -13 to 13, rising 1.2 m, over two posts of railing.
    deck = Mesh()
    span, rise, deck_width = 13.0, 1.2, 6.0
    profile = []
    for k in range(21):
        z = -span + 2 * span * k / 20
        profile.append((z, rise * math.cos(math.pi * z / (2 * span))))
    deck.extrude(profile, -deck_width / 2, deck_width / 2, up_from, sides=False)
    # Its edge boards, so the deck reads as a thickness.
    for x, facing in ((-deck_width / 2, [-1, 0, 0]), (deck_width / 2, [1, 0, 0])):
        for k in range(len(profile) - 1):
            (za, ya), (zb, yb) = profile[k], profile[k + 1]
            deck.face([[x, ya - 0.35, za], [x, ya, za], [x, yb, zb], [x, yb - 0.35, zb]], facing)
    deck_ref = mesh_asset("piece_bridge_deck", deck)
    rails = Mesh()
    for x in (-deck_width / 2 + 0.1, deck_width / 2 - 0.1):
        for k in range(0, 21, 2):
            z, y = profile[k]
            rails.box([x - 0.08, y, z - 0.08], [x + 0.08, y + 1.0, z + 0.08], (0.45, 0.3, 0.18, 1))
        x0, x1 = x - 0.05, x + 0.05
        for k in range(20):
            (za, ya), (zb, yb) = profile[k], profile[k + 1]
            for h in (0.95, 0.5):  # two rails, at knee and at hand height
                rails.face([[x0, ya + h, za], [x0, yb + h, zb], [x0, yb + h + 0.08, zb], [x0, ya + h + 0.08, za]], [-1, 0, 0], (0.5, 0.34, 0.2, 1))
                rails.face([[x1, ya + h, za], [x1, ya + h + 0.08, za], [x1, yb + h + 0.08, zb], [x1, yb + h, zb]], [1, 0, 0], (0.5, 0.34, 0.2, 1))
    rails_ref = mesh_asset("piece_bridge_rails", rails)
    children += [
        node("Bridge", components=drawn(deck_ref, PLANKS) + [mesh_collider(deck_ref)], children=[
            node("Railings", layer=8, components=drawn(rails_ref) + [
                box_collider([0.2, 1.1, 2 * span], [-deck_width / 2 + 0.1, rise * 0.75 + 0.5, 0]),
                box_collider([0.2, 1.1, 2 * span], [deck_width / 2 - 0.1, rise * 0.75 + 0.5, 0])])]),
    ]
    template("river_bridge", "River and Bridge",
             about + " An arched plank bridge 6 m wide crosses it along z at x = 0, 1.2 m high in its middle, "
             "with railings (layer 8).",
             node("River and Bridge", children=children))


# --- Hazards and helpers ----------------------------------------------------------------------------------

def spike_strip():
    m = Mesh()
    width, depth = 6.0, 3.0
    metal = (0.62, 0.64, 0.68, 1)
    m.box([-width / 2, 0, 0], [width / 2, 0.04, depth], (0.2, 0.2, 0.22, 1))
    rows, cols = 4, 16
    for i in range(rows):
        for j in range(cols):
            cx = -width / 2 + (j + 0.5) * width / cols
            cz = (i + 0.5) * depth / rows
            r, h = 0.1, 0.14
            apex = [cx, 0.04 + h, cz]
            base = [[cx - r, 0.04, cz - r], [cx - r, 0.04, cz + r], [cx + r, 0.04, cz + r], [cx + r, 0.04, cz - r]]
            for k in range(4):
                p0, p1 = base[k], base[(k + 1) % 4]
                mid = scale(add(p0, p1), 0.5)
                outward = sub(mid, [cx, 0.04, cz])
                outward[1] = 0.5
                idx = [m.vertex(p, (0, 0), metal) for p in (p0, p1, apex)]
                m.triangle(*idx, outward)
    ref = mesh_asset("piece_spike_strip", m)
    template("spike_strip", "Spike Strip",
             "A 6 m wide strip of spikes from the origin to z = 3, tagged \"Spikes\": every tyre that rolls onto "
             "it pops.",
             node("Spike Strip", tag="Spikes", components=drawn(ref) + [box_collider([width, 0.04, depth], [0, 0.02, depth / 2])],
                  children=[node("Warning Ends", components=[
                      box_renderer([0.3, 0.06, depth], HAZARD, center=[-width / 2 - 0.15, 0.03, depth / 2]),
                      box_renderer([0.3, 0.06, depth], HAZARD, center=[width / 2 + 0.15, 0.03, depth / 2])])]))


def repair_pad():
    template("repair_pad", "Repair Pad",
             "A 6 m square pad centred on the origin: a car that drives into its volume (2 m high) has every "
             "popped tyre mended.",
             node("Repair Pad", components=[
                 box_collider([6, 2, 6], [0, 1, 0], trigger=True), {"type": "RepairPad"},
                 box_renderer([6, 0, 6], REPAIR, center=[0, 0.02, 0], primitive="Plane")],
                  children=[
                      node("Post West", position=[-3.4, 0.75, 0], components=[
                          box_collider([0.3, 1.5, 0.3]), box_renderer([0.3, 1.5, 0.3], HAZARD)]),
                      node("Post East", position=[3.4, 0.75, 0], components=[
                          box_collider([0.3, 1.5, 0.3]), box_renderer([0.3, 1.5, 0.3], HAZARD)]),
                      node("Lamp West", position=[-3.4, 1.6, 0], components=[
                          box_renderer([0.35, 0.2, 0.35], color="#6cc6ff", primitive="Sphere")]),
                      node("Lamp East", position=[3.4, 1.6, 0], components=[
                          box_renderer([0.35, 0.2, 0.35], color="#6cc6ff", primitive="Sphere")])]))


def moving_platform():
    size, thick = 12.0, 0.4
    template("moving_platform", "Moving Platform",
             "A 12 m square deck, its top at the origin's height, sliding 20 m along world +x and back every "
             "10 s (PlatformMover); what rides on it moves with it.",
             node("Moving Platform", components=[
                 {"type": "RigidBody", "isKinematic": True},
                 box_collider([size, thick, size], [0, -thick / 2, 0]),
                 box_renderer([size - 0.6, thick, size - 0.6], PLANKS, center=[0, -thick / 2, 0]),
                 {"type": "PlatformMover", "travel": [20, 0, 0], "period": 10}],
                  children=[node("Edge", components=[
                      box_renderer([size, thick - 0.02, 0.3], HAZARD, center=[0, -thick / 2, size / 2 - 0.15]),
                      box_renderer([size, thick - 0.02, 0.3], HAZARD, center=[0, -thick / 2, -size / 2 + 0.15]),
                      box_renderer([0.3, thick - 0.02, size - 0.6], HAZARD, center=[size / 2 - 0.15, -thick / 2, 0]),
                      box_renderer([0.3, thick - 0.02, size - 0.6], HAZARD, center=[-size / 2 + 0.15, -thick / 2, 0])])]))


def barrier():
    # A concrete road barrier 4 m long along x, 0.8 m high, wide at its foot.
    m = Mesh()
    profile = [(-0.3, 0.0), (-0.3, 0.08), (-0.12, 0.3), (-0.08, 0.8), (0.08, 0.8), (0.12, 0.3), (0.3, 0.08), (0.3, 0.0)]
    length = 4.0
    for k in range(len(profile) - 1):
        (za, ya), (zb, yb) = profile[k], profile[k + 1]
        outward = [0, zb - za, -(yb - ya)]
        if dot(outward, [0, ya + yb - 0.8, za + zb]) < 0:
            outward = scale(outward, -1)
        m.face([[-length / 2, ya, za], [-length / 2, yb, zb], [length / 2, yb, zb], [length / 2, ya, za]], outward,
               uv_axes=([1, 0, 0], [0, 1, 0]))
    for x, facing in ((-length / 2, [-1, 0, 0]), (length / 2, [1, 0, 0])):
        m.face([[x, y, z] for z, y in profile], facing)
    ref = mesh_asset("piece_barrier", m)
    template("barrier", "Barrier",
             "A concrete barrier 4 m long along x, 0.8 m high and 0.6 m wide at its foot, centred on the origin; "
             "a red band along its top.",
             node("Barrier", components=drawn(ref, CONCRETE) + [box_collider([length, 0.8, 0.4], [0, 0.4, 0])],
                  children=[node("Band", components=[
                      box_renderer([length + 0.01, 0.12, 0.17], color="#c8281e", center=[0, 0.66, 0])])]))


def cone():
    m = Mesh()
    sides, height, base, top = 12, 0.75, 0.19, 0.03
    orange, white = (0.98, 0.42, 0.08, 1), (0.96, 0.96, 0.96, 1)
    m.box([-0.22, 0, -0.22], [0.22, 0.04, 0.22], (0.15, 0.15, 0.15, 1))
    bands = [(0.04, 0.3, orange), (0.3, 0.42, white), (0.42, 0.54, orange), (0.54, 0.62, white), (0.62, height, orange)]
    for y0, y1, color in bands:
        r0 = lerp(base, top, (y0 - 0.04) / (height - 0.04))
        r1 = lerp(base, top, (y1 - 0.04) / (height - 0.04))
        ring0, ring1 = [], []
        for k in range(sides + 1):
            a = 2 * math.pi * k / sides
            ring0.append(m.vertex([r0 * math.cos(a), y0, r0 * math.sin(a)], (a, y0), color))
            ring1.append(m.vertex([r1 * math.cos(a), y1, r1 * math.sin(a)], (a, y1), color))
        for k in range(sides):
            a = 2 * math.pi * (k + 0.5) / sides
            m.quad(ring0[k], ring1[k], ring1[k + 1], ring0[k + 1], [math.cos(a), 0.25, math.sin(a)])
    ref = mesh_asset("piece_cone", m)
    template("cone", "Cone",
             "A traffic cone 0.75 m tall standing on the origin: a light loose body (4 kg, tag \"Dynamic Object\") "
             "that a car knocks away without crashing.",
             node("Cone", tag="Dynamic Object", components=drawn(ref) + [
                 {"type": "RigidBody", "mass": 4, "angularDrag": 0.5},
                 box_collider([0.4, 0.1, 0.4], [0, 0.05, 0]),
                 box_collider([0.24, 0.65, 0.24], [0, 0.4, 0])]))


def tree():
    m = Mesh()
    trunk_sides = 8
    bark = (0.42, 0.28, 0.17, 1)
    ring0 = [m.vertex([0.22 * math.cos(2 * math.pi * k / trunk_sides), 0, 0.22 * math.sin(2 * math.pi * k / trunk_sides)], (k, 0), bark)
             for k in range(trunk_sides + 1)]
    ring1 = [m.vertex([0.15 * math.cos(2 * math.pi * k / trunk_sides), 2.2, 0.15 * math.sin(2 * math.pi * k / trunk_sides)], (k, 2.2), bark)
             for k in range(trunk_sides + 1)]
    for k in range(trunk_sides):
        a = 2 * math.pi * (k + 0.5) / trunk_sides
        m.quad(ring0[k], ring1[k], ring1[k + 1], ring0[k + 1], [math.cos(a), 0, math.sin(a)])
    # Three stacked cones of needles, each a little darker at its foot.
    sides = 10
    for base_y, height, radius, shade in ((1.4, 3.2, 2.3, 0.9), (2.9, 2.7, 1.8, 1.0), (4.3, 2.3, 1.25, 1.1)):
        apex = m.vertex([0, base_y + height, 0], (0, 0), (0.22 * shade, 0.5 * shade, 0.2 * shade, 1))
        rim = []
        for k in range(sides + 1):
            a = 2 * math.pi * k / sides + base_y
            wobble = 1 + 0.08 * math.sin(k * 2.7 + base_y)
            rim.append(m.vertex([radius * wobble * math.cos(a), base_y, radius * wobble * math.sin(a)], (0, 0),
                                (0.13 * shade, 0.33 * shade, 0.13 * shade, 1)))
        for k in range(sides):
            a = 2 * math.pi * (k + 0.5) / sides + base_y
            m.triangle(rim[k], apex, rim[k + 1], [math.cos(a), radius / height, math.sin(a)])
        centre = m.vertex([0, base_y, 0], (0, 0), (0.1, 0.25, 0.1, 1))
        for k in range(sides):
            m.triangle(rim[k], rim[k + 1], centre, [0, -1, 0])
    ref = mesh_asset("piece_tree", m)
    template("tree", "Tree",
             "A pine 6.6 m tall standing on the origin; only its trunk collides.",
             node("Tree", components=drawn(ref) + [
                 {"type": "CapsuleCollider", "radius": 0.25, "height": 3.0, "center": [0, 1.5, 0]}]))


def rock():
    # An icosphere, pushed in and out and squashed into a boulder about 3 m across and 1.6 m high.
    t = (1 + math.sqrt(5)) / 2
    verts = [[-1, t, 0], [1, t, 0], [-1, -t, 0], [1, -t, 0], [0, -1, t], [0, 1, t], [0, -1, -t], [0, 1, -t],
             [t, 0, -1], [t, 0, 1], [-t, 0, -1], [-t, 0, 1]]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
             (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    verts = [scale(v, 1 / math.sqrt(dot(v, v))) for v in verts]
    cache = {}

    def middle(a, b):
        key = (min(a, b), max(a, b))
        if key not in cache:
            p = scale(add(verts[a], verts[b]), 0.5)
            verts.append(scale(p, 1 / math.sqrt(dot(p, p))))
            cache[key] = len(verts) - 1
        return cache[key]

    new_faces = []
    for a, b, c in faces:
        ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
        new_faces += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    m = Mesh()
    for a, b, c in new_faces:
        pts = []
        for i in (a, b, c):
            v = verts[i]
            bump = 1 + 0.18 * math.sin(v[0] * 5.1 + v[2] * 3.3) * math.cos(v[1] * 4.2 - v[0] * 2.0)
            p = [v[0] * 1.5 * bump, max(v[1], -0.35) * 1.1 * bump + 0.35, v[2] * 1.3 * bump]
            pts.append(p)
        centre = scale(add(add(pts[0], pts[1]), pts[2]), 1 / 3)
        shade = 0.85 + 0.15 * math.sin(centre[0] * 7 + centre[2] * 5)
        color = (0.52 * shade, 0.5 * shade, 0.46 * shade, 1)
        idx = [m.vertex(p, (p[0], p[2]), color) for p in pts]
        m.triangle(*idx, sub(centre, [0, 0.35, 0]))
    ref = mesh_asset("piece_rock", m)
    template("rock", "Rock",
             "A boulder about 3 m across and 1.6 m high sitting on the origin, its collider the hull of its mesh.",
             node("Rock", components=drawn(ref) + [mesh_collider(ref, convex=True)]))


# --- Gates and signs --------------------------------------------------------------------------------------

GATE_WIDTH = 16.0


def text(name, words, position, yaw, size=0.24, color="#ffffff"):
    return node(name, position=position, rotation=[0, yaw, 0], components=[
        {"type": "TextMesh", "text": words, "characterSize": size, "fontSize": 40, "anchor": "MiddleCenter",
         "alignment": "Center", "color": color}])


def gate(file_name, title, about, words, banner_material, banner_color, extra):
    half = GATE_WIDTH / 2
    children = [
        solid_box("Pillar West", [-half - 1.0, 0, -0.5], [-half, 5.5, 0.5], CONCRETE),
        solid_box("Pillar East", [half, 0, -0.5], [half + 1.0, 5.5, 0.5], CONCRETE),
        node("Banner", position=[0, 4.9, 0], components=[
            box_collider([GATE_WIDTH + 2, 1.2, 0.6]), box_renderer([GATE_WIDTH + 2, 1.2, 0.6], banner_material, banner_color)]),
        text("Words Front", words, [0, 4.9, -0.32], 0),
        text("Words Back", words, [0, 4.9, 0.32], 180),
    ] + extra
    template(file_name, title, about, node(title, children=children))


def gates():
    gate("start_gate", "Start Gate",
         "An arch over a 16 m wide way, centred on the origin and facing -z (where the car comes from), its "
         "banner 4.3 m up reading \"START\".",
         "START", None, "#1f8f3a", [])
    gate("finish_gate", "Finish Gate",
         "An arch over a 16 m wide way with a chequered banner reading \"FINISH\", centred on the origin, and "
         "the level's end: the trigger volume named \"EndLevel Trigger\" across the way (16 x 6 x 2 m).",
         "FINISH", CHECKER, None,
         [node("EndLevel Trigger", position=[0, 3, 0], components=[box_collider([GATE_WIDTH, 6, 2], trigger=True)])])
    gate("checkpoint", "Checkpoint",
         "An arch over a 16 m wide way with a blue banner reading \"CHECKPOINT\", centred on the origin, and a "
         "trigger volume named \"Checkpoint Trigger\" across the way (16 x 6 x 2 m) that makes the gate the "
         "level's spawn point, facing +z, once a vehicle drives through.",
         "CHECKPOINT", None, "#2a62c8",
         [node("Checkpoint Trigger", position=[0, 3, 0],
               components=[box_collider([GATE_WIDTH, 6, 2], trigger=True), {"type": "Checkpoint"}])])


def arrow_sign(left=False):
    m = Mesh()
    w, h, y0 = 3.0, 1.2, 1.4
    # The picture on the front (facing -z), plain on the back: uv in metres from the board's middle, as its
    # material lays the picture (centred), read from the other side for the sign pointing left.
    def u(x):
        return -x if left else x
    idx = [m.vertex(p, (u(p[0]), p[1] - y0 - h / 2)) for p in ([-w / 2, y0, -0.06], [-w / 2, y0 + h, -0.06], [w / 2, y0 + h, -0.06], [w / 2, y0, -0.06])]
    m.quad(*idx, [0, 0, -1])
    suffix, way = ("_left", "left (-x)") if left else ("", "right (+x)")
    board_ref = mesh_asset("piece_arrow_sign" + suffix + "_face", m)
    template("arrow_sign" + suffix, "Arrow Sign" + (" Left" if left else ""),
             f"A red board 3 m wide and 1.2 m high with two white chevrons pointing to its {way}, on two "
             "posts, standing on the origin and facing -z.",
             node("Arrow Sign", components=drawn(board_ref, ARROW) + [box_collider([w, h + y0, 0.12], [0, (h + y0) / 2, 0])],
                  children=[
                      node("Board Back", position=[0, y0 + h / 2, 0.0], components=[box_renderer([w, h, 0.1], color="#5a5e66")]),
                      node("Post West", position=[-1.1, y0 / 2, 0.02], components=[box_renderer([0.12, y0, 0.12], color="#5a5e66")]),
                      node("Post East", position=[1.1, y0 / 2, 0.02], components=[box_renderer([0.12, y0, 0.12], color="#5a5e66")])]))


# --- Writing ----------------------------------------------------------------------------------------------

def main():
    road_straight()
    road_curve()
    banked_turn()
    ramps()
    half_pipe()
    ground_tile()
    harbour_water()
    container()
    terrain()
    terrain_hill_country()
    pool()
    river(False)
    river(True)
    spike_strip()
    repair_pad()
    moving_platform()
    barrier()
    cone()
    tree()
    rock()
    gates()
    arrow_sign()
    arrow_sign(left=True)
    for name, mesh in MESHES.items():
        (ROOT / "assets" / "meshes" / f"{name}.mesh.json").write_text(json.dumps(mesh.json(), separators=(",", ":")) + "\n")
    folder = ROOT / "assets" / "templates" / "pieces"
    folder.mkdir(parents=True, exist_ok=True)
    for file_name, (title, about, root) in TEMPLATES.items():
        text = "// " + about + "\n// Made by scripts/make_level_pieces.py.\n"
        text += json.dumps({"template": title, "root": root}, indent=1) + "\n"
        (folder / f"{file_name}.json").write_text(text)


if __name__ == "__main__":
    main()
