"""The ground of Hill Country: a heightfield 520 m square of rolling hills with a road winding over them, for
scripts/make_level_pieces.py (which writes it as the terrain_hill_country piece) and
scripts/make_level_hill_country.py (which lays the course along ROAD).

The road is a smooth curve through ROAD_POINTS (x, z); its height follows the hills it crosses, smoothed
along it, with a short hump on top at the crests named in CRESTS that lifts a car driven over it at speed.
The terrain under the road and its shoulders is levelled across to the road's height, blending into the
hills beyond; along the square's edges it falls to y = 0 so ground tiles meet it. The road itself is a strip
drawn 4 cm over the terrain, which is what collides.
"""
import math

SIZE = 520.0        # metres along each side, centred on the origin
CELL = 5.0          # the grid's spacing
EDGE = 40.0         # the flat margin along the edges
ROAD_HALF = 5.0     # half the road's width
SHOULDER = 3.0      # level ground either side of the road
BLEND = 14.0        # from the shoulder out to where the hills take over
ROAD_LIFT = 0.04    # how far the drawn road lies above the terrain
STEP = 2.0          # metres between the road's samples

# Where the road goes, from the start in the south to the finish in the north.
ROAD_POINTS = [(0, -250), (0, -215), (-35, -180), (-110, -160), (-165, -105), (-160, -30), (-95, 5), (-30, -30),
               (40, -80), (120, -105), (185, -60), (190, 15), (125, 60), (40, 75), (-50, 100), (-130, 140),
               (-120, 195), (-40, 215), (50, 195), (130, 170), (175, 205), (175, 250)]
# Hills: centre (x, z), height, spread (metres).
HILLS = [((-160, -70), 16, 32), ((0, -55), 12, 30), ((190, -20), 18, 34), ((-10, 90), 14, 30),
         ((-130, 175), 10, 26), ((100, 180), 12, 28),
         # away from the road, for the views
         ((110, -200), 30, 45), ((-220, 50), 28, 45), ((60, 130), 22, 30), ((-60, -120), 16, 30),
         ((220, 120), 24, 40), ((-90, 250), 18, 40), ((230, -170), 20, 40), ((-220, -200), 22, 40)]
# Crests: distances along the road (metres) where a hump 1.2 m high and about 14 m long tops the rise.
CRESTS = []  # filled in by _crests() from the hilltops the road crosses
CREST_HEIGHT, CREST_SPREAD = 1.2, 7.0


def _catmull_rom(points, per_metre):
    out = []
    pts = [points[0]] + points + [points[-1]]
    for k in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[k - 1], pts[k], pts[k + 1], pts[k + 2]
        n = max(2, int(math.dist(p1, p2) * per_metre))
        for i in range(n):
            t = i / n
            out.append(tuple(0.5 * (2 * p1[d] + (-p0[d] + p2[d]) * t + (2 * p0[d] - 5 * p1[d] + 4 * p2[d] - p3[d]) * t * t
                                    + (-p0[d] + 3 * p1[d] - 3 * p2[d] + p3[d]) * t ** 3) for d in range(2)))
    out.append(points[-1])
    return out


def _resample(line, step):
    """Points every `step` metres along a polyline."""
    out = [line[0]]
    carry = 0.0
    for a, b in zip(line, line[1:]):
        seg = math.dist(a, b)
        d = step - carry
        while d <= seg:
            t = d / seg
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
            d += step
        carry = seg - (d - step)
    return out


def _edge_fade(x, z):
    half = SIZE / 2
    e = max(0.0, min(1.0, (half - abs(x)) / EDGE, (half - abs(z)) / EDGE))
    e = max(0.0, min(1.0, (e - 0.25) / 0.75))  # the outer quarter of the margin lies flat
    return e * e * (3 - 2 * e)


def hills(x, z):
    """The hills before the road is cut in."""
    y = sum(h * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * s * s)) for (cx, cz), h, s in HILLS)
    y += 1.2 * math.sin(x * 0.045 + 1.0) * math.cos(z * 0.038) + 0.6 * math.sin(x * 0.11) * math.sin(z * 0.09 + 2.0)
    return max(0.0, y) * _edge_fade(x, z)


ROAD = _resample(_catmull_rom(ROAD_POINTS, 1.0), STEP)


def _road_heights():
    raw = [hills(x, z) for x, z in ROAD]
    window = 12  # samples either side: a 48 m average
    smooth = []
    for i in range(len(raw)):
        lo, hi = max(0, i - window), min(len(raw), i + window + 1)
        weights = [1 + math.cos(math.pi * (j - i) / (window + 1)) for j in range(lo, hi)]
        smooth.append(sum(w * raw[j] for w, j in zip(weights, range(lo, hi))) / sum(weights))
    # Humps on the hilltops the road crosses: local highs of the smoothed road more than 8 m up.
    for i in range(1, len(smooth) - 1):
        if smooth[i] > 8 and smooth[i] >= max(smooth[max(0, i - 15):i + 16]):
            CRESTS.append(i * STEP)
    heights = []
    for i, y in enumerate(smooth):
        s = i * STEP
        y += sum(CREST_HEIGHT * math.exp(-((s - c) ** 2) / (2 * CREST_SPREAD ** 2)) for c in CRESTS)
        heights.append(y)
    return heights


ROAD_Y = _road_heights()
LENGTH = (len(ROAD) - 1) * STEP


def road_at(s):
    """The road's middle (x, y, z) and heading (degrees, 0 = +z) s metres along it."""
    i = max(0, min(len(ROAD) - 2, int(s / STEP)))
    t = max(0.0, min(1.0, s / STEP - i))
    (ax, az), (bx, bz) = ROAD[i], ROAD[i + 1]
    y = ROAD_Y[i] + (ROAD_Y[i + 1] - ROAD_Y[i]) * t
    return (ax + (bx - ax) * t, y, az + (bz - az) * t), math.degrees(math.atan2(bx - ax, bz - az))


def _nearest_on_road(x, z, cells):
    """Distance to the road's middle line and the road's height there (the nearest of its segments)."""
    best, best_y = float("inf"), 0.0
    key = (int(x // 20), int(z // 20))
    for i in cells.get(key, ()):
        (ax, az), (bx, bz) = ROAD[i], ROAD[i + 1]
        dx, dz = bx - ax, bz - az
        t = max(0.0, min(1.0, ((x - ax) * dx + (z - az) * dz) / (dx * dx + dz * dz)))
        d = math.hypot(x - ax - dx * t, z - az - dz * t)
        if d < best:
            best, best_y = d, ROAD_Y[i] + (ROAD_Y[i + 1] - ROAD_Y[i]) * t
    return best, best_y


def _segment_cells():
    # Segments by the 20 m cells within reach of them, so a grid point looks at the few nearby.
    reach = ROAD_HALF + SHOULDER + BLEND + 2
    cells = {}
    for i in range(len(ROAD) - 1):
        (ax, az), (bx, bz) = ROAD[i], ROAD[i + 1]
        for cx in range(int((min(ax, bx) - reach) // 20), int((max(ax, bx) + reach) // 20) + 1):
            for cz in range(int((min(az, bz) - reach) // 20), int((max(az, bz) + reach) // 20) + 1):
                cells.setdefault((cx, cz), []).append(i)
    return cells


def height_grid():
    """The terrain's heights on its grid, rows along z from -SIZE/2, and how near the road each point lies
    (1 on the road and its shoulders, falling to 0 where the hills take over)."""
    cells = _segment_cells()
    n = int(SIZE / CELL)
    heights, near = [], []
    for i in range(n + 1):
        row_h, row_n = [], []
        for j in range(n + 1):
            x, z = -SIZE / 2 + j * CELL, -SIZE / 2 + i * CELL
            h = hills(x, z)
            d, road_y = _nearest_on_road(x, z, cells)
            w = max(0.0, min(1.0, 1 - (d - ROAD_HALF - SHOULDER) / BLEND))
            w = w * w * (3 - 2 * w)
            row_h.append(h + (road_y - h) * w)
            row_n.append(w)
        heights.append(row_h)
        near.append(row_n)
    return heights, near


def height_at(heights, x, z):
    """The terrain's surface height at (x, z), on the triangles the grid is cut into (diagonal from each
    cell's low corner to its high one)."""
    fx, fz = (x + SIZE / 2) / CELL, (z + SIZE / 2) / CELL
    j, i = max(0, min(len(heights) - 2, int(fx))), max(0, min(len(heights) - 2, int(fz)))
    u, v = fx - j, fz - i
    h00, h01, h10, h11 = heights[i][j], heights[i][j + 1], heights[i + 1][j], heights[i + 1][j + 1]
    if v >= u:  # the triangle (i, j), (i+1, j), (i+1, j+1)
        return h00 + (h10 - h00) * (v - u) + (h11 - h00) * u
    return h00 + (h01 - h00) * (u - v) + (h11 - h00) * v
