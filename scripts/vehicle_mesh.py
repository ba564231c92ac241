"""Low-poly solids for the vehicle bodies, kept as flat faces until they are written as a mesh file.

Axes are the game's: x right, y up, z forward (left-handed). Every face keeps its own vertices, so the mesh
loader's normals come out flat per face, and carries an outward direction: when it is written, each triangle
is wound so that cross(b - a, c - a) points that way, which is the front the loader's normals take.
Colours are RGBA vertex colours (0..1); a face drawn in one colour is one facet of that colour.
"""
import json
import math


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, s):
    return (a[0] * s, a[1] * s, a[2] * s)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def length(a):
    return math.sqrt(dot(a, a))


def normalized(a):
    n = length(a)
    return mul(a, 1.0 / n) if n > 0 else (0.0, 0.0, 0.0)


def centroid(points):
    n = len(points)
    return (sum(p[0] for p in points) / n, sum(p[1] for p in points) / n, sum(p[2] for p in points) / n)


def newell_normal(points):
    # The polygon's area normal (length twice its area), whatever its winding.
    n = [0.0, 0.0, 0.0]
    for i, p in enumerate(points):
        q = points[(i + 1) % len(points)]
        n[0] += (p[1] - q[1]) * (p[2] + q[2])
        n[1] += (p[2] - q[2]) * (p[0] + q[0])
        n[2] += (p[0] - q[0]) * (p[1] + q[1])
    return tuple(n)


def shade(rgba, factor):
    """A colour made lighter (factor > 1) or darker (< 1), alpha kept."""
    return tuple(min(1.0, c * factor) for c in rgba[:3]) + (rgba[3],)


# ---- 2D profiles: points (u, v), e.g. (z, y) for a side view ----

def signed_area(poly):
    return 0.5 * sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(poly, poly[1:] + poly[:1]))


def offset_inward(poly, d):
    """The polygon moved inward by d along each corner's bisector (mitred, the mitre capped at 3 d)."""
    ccw = signed_area(poly) > 0
    out = []
    n = len(poly)
    for i, p in enumerate(poly):
        a, b = poly[i - 1], poly[(i + 1) % n]
        normals = []
        for s, e in ((a, p), (p, b)):
            du, dv = e[0] - s[0], e[1] - s[1]
            m = math.hypot(du, dv)
            left = (-dv / m, du / m)
            normals.append(left if ccw else (-left[0], -left[1]))
        mu, mv = normals[0][0] + normals[1][0], normals[0][1] + normals[1][1]
        m = math.hypot(mu, mv)
        if m < 1e-9:
            mu, mv, m = normals[0][0], normals[0][1], 1.0
        mu, mv = mu / m, mv / m
        k = min(3.0, 1.0 / max(1e-6, mu * normals[0][0] + mv * normals[0][1]))
        move = (mu * d * k, mv * d * k)
        # Along a short edge the corners would slide past each other: each moves at most 0.45 of the edges
        # it joins, so the bevel narrows there instead.
        for s, e in ((a, p), (p, b)):
            du, dv = e[0] - s[0], e[1] - s[1]
            m = math.hypot(du, dv)
            along = abs(move[0] * du + move[1] * dv) / m
            if along > 0.45 * m:
                move = (move[0] * 0.45 * m / along, move[1] * 0.45 * m / along)
        out.append((p[0] + move[0], p[1] + move[1]))
    return out


def arc(cu, cv, r, start_deg, end_deg, steps):
    """Points along a circular arc in a 2D profile, both ends included."""
    return [(cu + r * math.cos(math.radians(start_deg + (end_deg - start_deg) * i / steps)),
             cv + r * math.sin(math.radians(start_deg + (end_deg - start_deg) * i / steps)))
            for i in range(steps + 1)]


# ---- triangulation ----

def _project(points, normal):
    # Drops the axis the polygon faces most, keeping a right-handed pair of the other two.
    ax = max(range(3), key=lambda i: abs(normal[i]))
    u, v = [(1, 2), (2, 0), (0, 1)][ax]
    flip = normal[ax] < 0
    return [((p[v], p[u]) if flip else (p[u], p[v])) for p in points]


def _inside(p, a, b, c):
    def side(p1, p2, p3):
        return (p1[0] - p3[0]) * (p2[1] - p3[1]) - (p2[0] - p3[0]) * (p1[1] - p3[1])
    d1, d2, d3 = side(p, a, b), side(p, b, c), side(p, c, a)
    return not ((d1 < -1e-12 or d2 < -1e-12 or d3 < -1e-12) and (d1 > 1e-12 or d2 > 1e-12 or d3 > 1e-12))


def triangulate(points):
    """Index triples covering a simple planar polygon (convex or not), by ear clipping."""
    n = len(points)
    if n == 3:
        return [(0, 1, 2)]
    flat = _project(points, newell_normal(points))
    if signed_area(flat) < 0:
        flat = [(p[1], p[0]) for p in flat]
    idx = list(range(n))
    tris = []
    guard = 0
    while len(idx) > 3 and guard < 10 * n:
        guard += 1
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = flat[i0], flat[i1], flat[i2]
            if (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]) <= 1e-12:
                continue  # a reflex or flat corner
            if any(_inside(flat[j], a, b, c) for j in idx if j not in (i0, i1, i2)):
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            break
        else:
            # No ear: drop a corner that lies on the line between its neighbours (it adds no area).
            for k in range(len(idx)):
                a, b, c = flat[idx[k - 1]], flat[idx[k]], flat[idx[(k + 1) % len(idx)]]
                if abs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) <= 1e-10:
                    idx.pop(k)
                    break
            else:
                break
    if len(idx) == 3:
        tris.append(tuple(idx))
    elif len(idx) > 3:
        raise ValueError("polygon cannot be triangulated (self-crossing?)")
    return tris


# ---- the face list ----

class Mesh:
    def __init__(self):
        self.faces = []  # (points, rgba, outward)

    def face(self, points, color, outward):
        if color is not None:
            self.faces.append(([tuple(float(c) for c in p) for p in points], tuple(color), tuple(outward)))
        return self

    def add(self, *others):
        for o in others:
            self.faces += o.faces
        return self

    def mapped(self, linear, offset=(0, 0, 0)):
        """A copy moved by the 3x3 matrix `linear` (rows) then `offset`. Rotations and mirrors keep the faces'
        outward sides right."""
        def apply(p):
            return (dot(linear[0], p), dot(linear[1], p), dot(linear[2], p))
        out = Mesh()
        out.faces = [([add(apply(p), offset) for p in pts], col, apply(n)) for pts, col, n in self.faces]
        return out

    def moved(self, offset):
        return self.mapped(((1, 0, 0), (0, 1, 0), (0, 0, 1)), offset)

    def rotated(self, axis, degrees, offset=(0, 0, 0)):
        c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
        # Left-handed, as the game turns nodes: positive yaw turns +z towards +x, positive pitch +z towards -y,
        # positive roll +x towards +y.
        matrices = {"x": ((1, 0, 0), (0, c, -s), (0, s, c)),
                    "y": ((c, 0, s), (0, 1, 0), (-s, 0, c)),
                    "z": ((c, -s, 0), (s, c, 0), (0, 0, 1))}
        return self.mapped(matrices[axis], offset)

    def mirrored_x(self):
        return self.mapped(((-1, 0, 0), (0, 1, 0), (0, 0, 1)))

    def with_mirror_x(self):
        """This and its mirror image across x = 0 (parts drawn on the right, made for both sides)."""
        return Mesh().add(self, self.mirrored_x())

    def wound_faces(self):
        """(points, rgba, index triples) per face, each triangle wound towards the face's outward side."""
        for pts, col, n in self.faces:
            tris = []
            for i, j, k in triangulate(pts):
                if dot(cross(sub(pts[j], pts[i]), sub(pts[k], pts[i])), n) < 0:
                    j, k = k, j
                tris.append((i, j, k))
            yield pts, col, tris

    def triangle_count(self):
        return sum(len(pts) - 2 for pts, _, _ in self.faces)

    def bounds(self):
        pts = [p for f in self.faces for p in f[0]]
        return ([min(p[i] for p in pts) for i in range(3)], [max(p[i] for p in pts) for i in range(3)])

    def json(self):
        vertices, colors, triangles = [], [], []
        for pts, col, tris in self.wound_faces():
            base = len(vertices)
            vertices += [[round(c, 3) for c in p] for p in pts]
            colors += [[round(c, 3) for c in col]] * len(pts)
            for tri in tris:
                triangles += [base + i for i in tri]
        return {"vertices": vertices, "triangles": triangles, "colors": colors}

    def write(self, path):
        path.write_text(json.dumps(self.json(), separators=(",", ":")) + "\n")


# ---- solids ----

# Face names of a hexahedron and the corner indices (bit 0: +x, bit 1: +y, bit 2: +z) of each.
HEXA_FACES = {"-x": (0, 2, 6, 4), "+x": (1, 3, 7, 5), "-y": (0, 1, 5, 4), "+y": (2, 3, 7, 6),
              "-z": (0, 1, 3, 2), "+z": (4, 5, 7, 6)}


def hexa(corners, color):
    """A six-sided convex solid from its eight corners (index: 1 for +x, 2 for +y, 4 for +z). `color` is one
    colour or a dict from face name ("-x" ... "+z") to colour, a missing or None face left open."""
    m = Mesh()
    middle = centroid(corners)
    for name, idx in HEXA_FACES.items():
        col = color.get(name) if isinstance(color, dict) else color
        pts = [corners[i] for i in idx]
        m.face(pts, col, sub(centroid(pts), middle))
    return m


def box(lo, hi, color):
    return hexa([(hi[0] if i & 1 else lo[0], hi[1] if i & 2 else lo[1], hi[2] if i & 4 else lo[2])
                 for i in range(8)], color)


def tapered_box(x_bottom, x_top, y0, y1, z_bottom, z_top, color):
    """A block whose bottom spans |x| <= x_bottom, z_bottom = (z0, z1) and whose top spans |x| <= x_top,
    z_top = (z0, z1): cabs, noses, wedges."""
    corners = []
    for i in range(8):
        top = bool(i & 2)
        hx = x_top if top else x_bottom
        zs = z_top if top else z_bottom
        corners.append((hx if i & 1 else -hx, y1 if top else y0, zs[1] if i & 4 else zs[0]))
    return hexa(corners, color)


def loft(rings, side_colors, cap_colors=(None, None)):
    """The skin through rings of 3D points (each a planar closed polygon, all with the same count), with the
    first and last ring capped. side_colors[k][i] colours the band from ring k to k + 1 along edge i (a single
    colour, or a list per band of one colour or a list per edge)."""
    m = Mesh()
    centres = [centroid(r) for r in rings]
    for k in range(len(rings) - 1):
        a, b = rings[k], rings[k + 1]
        axis = sub(centres[k + 1], centres[k])
        orient = 1.0 if dot(newell_normal(a), axis) > 0 else -1.0
        band = side_colors[k] if isinstance(side_colors, list) else side_colors
        n = len(a)
        for i in range(n):
            j = (i + 1) % n
            col = band[i] if isinstance(band, list) else band
            edge = sub(a[j], a[i])
            out = mul(cross(edge, axis), orient)
            quad = [a[i], a[j], b[j], b[i]]
            if length(sub(a[i], b[i])) < 1e-9:
                quad = [a[i], a[j], b[j]]
            elif length(sub(a[j], b[j])) < 1e-9:
                quad = [a[i], a[j], b[i]]
            # The quad may bend (rings of unequal shape): two triangles keep it watertight.
            if len(quad) == 4 and abs(dot(normalized(cross(sub(quad[1], quad[0]), sub(quad[2], quad[0]))),
                                          sub(quad[3], quad[0]))) > 1e-4:
                m.face(quad[:3], col, out)
                m.face([quad[0], quad[2], quad[3]], col, out)
            else:
                m.face(quad, col, out)
    axis = sub(centres[-1], centres[0])
    m.face(rings[0], cap_colors[0], mul(axis, -1))
    m.face(rings[-1], cap_colors[1], axis)
    return m


def slab(profile, half_width, bevel, edge_colors, cap_color, bevel_colors=None, x_offset=0.0):
    """A side profile (points (z, y)) extruded across |x - x_offset| <= half_width, its outer edges
    chamfered by `bevel`: car bodies, cabs, bus decks. edge_colors[i] colours the face along profile edge i
    (one colour for all), bevel_colors the chamfers (the edge colours when not given), cap_color both
    sides."""
    inner = [(z, y) for z, y in profile]
    outer = offset_inward(profile, bevel) if bevel > 0 else inner
    xs = [-half_width, -half_width + bevel, half_width - bevel, half_width]
    rings = [[(x + x_offset, y, z) for z, y in (outer if k in (0, 3) else inner)] for k, x in enumerate(xs)]
    if bevel <= 0:
        rings = [rings[0], rings[3]]
    bevel_colors = edge_colors if bevel_colors is None else bevel_colors
    bands = [bevel_colors, edge_colors, bevel_colors] if bevel > 0 else [edge_colors]
    return loft(rings, bands, (cap_color, cap_color))


def lathe(profile, segments, colors, stripes=None, phase=0.0):
    """A solid of revolution about the z axis from a closed profile of (radius, z) points. colors[i] colours
    the faces along profile edge i (one colour for all); stripes[i], when given, is a second colour for
    every other segment of that edge (tread blocks, so a turning wheel is seen to turn)."""
    m = Mesh()
    n = len(profile)
    ccw = signed_area(profile) > 0
    for s in range(segments):
        t0 = 2 * math.pi * (s + phase) / segments
        t1 = 2 * math.pi * (s + 1 + phase) / segments
        tm = (t0 + t1) / 2
        radial = (math.cos(tm), math.sin(tm), 0.0)
        for i in range(n):
            (r0, z0), (r1, z1) = profile[i], profile[(i + 1) % n]
            if r0 <= 0 and r1 <= 0:
                continue
            col = colors[i] if isinstance(colors, list) else colors
            if stripes and stripes[i] is not None and s % 2:
                col = stripes[i]
            dr, dz = r1 - r0, z1 - z0
            nr, nz = (dz, -dr) if ccw else (-dz, dr)
            out = add(mul(radial, nr), (0.0, 0.0, nz))
            pts = []
            for r, z, t in ((r0, z0, t0), (r1, z1, t0), (r1, z1, t1), (r0, z0, t1)):
                p = (r * math.cos(t), r * math.sin(t), z)
                if not pts or length(sub(p, pts[-1])) > 1e-9:
                    pts.append(p)
            if len(pts) > 3 and length(sub(pts[0], pts[-1])) < 1e-9:
                pts.pop()
            if len(pts) >= 3:
                m.face(pts, col, out)
    return m


def basis_along(direction):
    """Rows of a matrix that turns +z into `direction` (unit), for solids made about the z axis."""
    w = normalized(direction)
    helper = (0.0, 1.0, 0.0) if abs(w[1]) < 0.9 else (1.0, 0.0, 0.0)
    u = normalized(cross(helper, w))
    v = cross(w, u)
    # Columns u, v, w; the mapped() matrix takes rows.
    return ((u[0], v[0], w[0]), (u[1], v[1], w[1]), (u[2], v[2], w[2]))


def cylinder(p0, p1, radius, color, segments=8, cap_color="same", radius1=None):
    """A closed cylinder (or cone frustum, with radius1) from point p0 to p1."""
    r1 = radius if radius1 is None else radius1
    h = length(sub(p1, p0))
    cap = color if cap_color == "same" else cap_color
    profile = [(0.0, 0.0), (radius, 0.0), (r1, h), (0.0, h)]
    colors = [cap, color, cap, None]
    return lathe(profile, segments, colors, phase=0.5).mapped(basis_along(sub(p1, p0)), p0)


def tube(points, radius, color, segments=6):
    """Cylinders along a polyline (frames, bars, exhausts), a joint ball-less but closed at each end."""
    m = Mesh()
    for a, b in zip(points, points[1:]):
        m.add(cylinder(a, b, radius, color, segments))
    return m
