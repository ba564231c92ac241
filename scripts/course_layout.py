"""Laying a course's road out of the straight and curved road pieces, for the level scripts: straight runs of
20 m pieces (the last one stretched to make up the length) and quarter turns either way, each returning where
the road goes on from and the segments of its centre line (for keeping scenery off the road)."""
import math

from level_scene import forward, piece

ROAD_PIECE = 20.0    # the straight road piece's length
CURVE_RADIUS = 25.0  # the curved road piece's radius along its middle


def along(start, heading, distance):
    f = forward(heading)
    return [round(start[0] + f[0] * distance, 3), 0, round(start[2] + f[2] * distance, 3)]


def road(start, heading, length, label):
    """Straight road from start along heading: (pieces, end)."""
    nodes, done, k = [], 0.0, 0
    while done < length - 1e-6:
        part = min(ROAD_PIECE, length - done)
        nodes.append(piece("road_straight", along(start, heading, done), heading % 360, label=f"{label} {k}",
                           scale=None if part == ROAD_PIECE else [1, 1, round(part / ROAD_PIECE, 4)]))
        done += part
        k += 1
    return nodes, along(start, heading, length)


def turn(entry, heading, right, label):
    """A quarter turn from entry, heading, to the right or the left: (piece, exit, exit heading)."""
    exit_heading = heading + 90 if right else heading - 90
    corner = along(along(entry, heading, CURVE_RADIUS), exit_heading, CURVE_RADIUS)
    if right:
        node = piece("road_curve", entry, heading % 360, label=label)
    else:
        # The curve piece turns right; driven from its far end it turns left.
        node = piece("road_curve", corner, (heading + 90) % 360, label=label)
    return node, corner, exit_heading % 360


def distance_to_line(p, segments):
    """How far the point (x, z) is from the nearest of the segments ((x, y, z), (x, y, z))."""
    best = math.inf
    for a, b in segments:
        dx, dz = b[0] - a[0], b[2] - a[2]
        length2 = dx * dx + dz * dz
        t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[2]) * dz) / length2))
        best = min(best, math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[2] + t * dz)))
    return best
