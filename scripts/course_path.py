"""A road laid piece by piece, as a turtle walks: the level scripts (scripts/make_level_*.py) say "20 m on",
"a right turn", "a banked left" and the path places the road pieces of assets/templates/pieces/ end to end,
keeping where the road has got to and which way it faces. Other pieces (ramps, signs, gates, scenery) go at
points given along the road and across it from the middle.

World axes as in level_scene.py: y up, a heading of 0 faces +z and 90 faces +x; a right turn adds 90 degrees.
"""
import math

from level_scene import piece

STRAIGHT_LENGTH = 20.0  # road_straight
CURVE_RADIUS = 25.0     # road_curve, along its middle
BANKED_RADIUS = 30.0    # banked_turn, along its middle


def rotate(x, z, heading):
    """(x, z) in a piece's own axes, in the world's once the piece is turned heading degrees about up."""
    h = math.radians(heading)
    return x * math.cos(h) + z * math.sin(h), -x * math.sin(h) + z * math.cos(h)


class Path:
    def __init__(self, x, z, heading, y=0.0):
        self.x, self.z, self.heading, self.y = x, z, heading, y
        self.nodes = []
        self.length = 0.0  # metres of road along its middle
        self.points = []   # (x, z) every few metres along the middle, for the ground and the scenery

    def _mark(self):
        self.points.append((round(self.x, 3), round(self.z, 3)))

    def at(self, ahead, right=0.0):
        """The point `ahead` metres on from where the road has got to and `right` metres to its right."""
        dx, dz = rotate(right, ahead, self.heading)
        return [round(self.x + dx, 3), self.y, round(self.z + dz, 3)]

    def place(self, name, ahead=0.0, right=0.0, turn=0, label=None, scale=None):
        """A piece `ahead` metres on and `right` to the right, turned `turn` degrees from the road's heading."""
        self.nodes.append(piece(name, self.at(ahead, right), (self.heading + turn) % 360, label, scale))
        return self.nodes[-1]

    def straight(self, pieces, label="Road"):
        for _ in range(pieces):
            self.place("road_straight", label=f"{label} {len(self.nodes)}")
            for _ in range(4):
                ahead = self.at(STRAIGHT_LENGTH / 4)
                self.x, self.z = ahead[0], ahead[2]
                self._mark()
            self.length += STRAIGHT_LENGTH

    def _turn(self, name, radius, right, label):
        # A right turn is the piece as it is; a left one drives the same piece from its end back to its start.
        if right:
            self.place(name, label=label)
            end_x, end_z = rotate(radius, radius, self.heading)
            centre = rotate(radius, 0, self.heading)
            new_heading = self.heading + 90
        else:
            yaw = self.heading + 90
            end_x, end_z = rotate(radius, radius, yaw)
            origin = [round(self.x - end_x, 3), self.y, round(self.z - end_z, 3)]
            self.nodes.append(piece(name, origin, yaw % 360, label))
            centre = rotate(-radius, 0, self.heading)
            end_x, end_z = -end_x, -end_z
            new_heading = self.heading - 90
        cx, cz = self.x + centre[0], self.z + centre[1]
        start = math.atan2(self.x - cx, self.z - cz)
        sweep = math.pi / 2 * (1 if right else -1)
        for i in range(1, 7):
            a = start + sweep * i / 6
            self.points.append((round(cx + radius * math.sin(a), 3), round(cz + radius * math.cos(a), 3)))
        self.x, self.z = round(self.x + end_x, 3), round(self.z + end_z, 3)
        self.heading = new_heading % 360
        self.length += radius * math.pi / 2

    def curve(self, right, label=None):
        """The curved road: a quarter turn of 25 m radius."""
        self._turn("road_curve", CURVE_RADIUS, right, label or f"Curve {len(self.nodes)}")

    def banked(self, right, label=None):
        """The banked turn: a quarter turn of 30 m radius, banked to its outside."""
        self._turn("banked_turn", BANKED_RADIUS, right, label or f"Banked Turn {len(self.nodes)}")

    def bounds(self, margin):
        xs = [p[0] for p in self.points] + [self.x]
        zs = [p[1] for p in self.points] + [self.z]
        return min(xs) - margin, max(xs) + margin, min(zs) - margin, max(zs) + margin


def _tiles(name, west, east, south, north, tile, label):
    """Tiles of about `tile` metres (the 40 m piece scaled) exactly covering west..east by south..north."""
    columns, rows = max(1, round((east - west) / tile)), max(1, round((north - south) / tile))
    sx, sz = (east - west) / columns, (north - south) / rows
    return [piece(name, [round(west + (i + 0.5) * sx, 3), 0, round(south + (j + 0.5) * sz, 3)],
                  label=f"{label} {i} {j}", scale=[round(sx / 40.0, 4), 1, round(sz / 40.0, 4)])
            for i in range(columns) for j in range(rows)]


def ground(bounds, tile=80.0, far=1500.0, name="ground_tile", cut=None):
    """Ground tiles over bounds = (west, east, south, north) and four wide fields out to `far` metres round
    them, so that the ground reaches the haze; cut = (south, north) leaves a band along x with no ground, from
    one side of the world to the other (a canyon)."""
    west, east, south, north = bounds
    bands = [(south, north)] if cut is None else [(south, cut[0]), (cut[1], north)]
    outer_bands = [(south - far, north + far)] if cut is None else [(south - far, cut[0]), (cut[1], north + far)]
    nodes = []
    for k, (z0, z1) in enumerate(bands):
        nodes += _tiles(name, west, east, z0, z1, tile, f"Ground {k}")
    for k, (z0, z1) in enumerate(outer_bands):
        nodes += _tiles(name, west - far, west, z0, z1, far * 2, f"Outer Field West {k}")
        nodes += _tiles(name, east, east + far, z0, z1, far * 2, f"Outer Field East {k}")
    nodes += _tiles(name, west, east, south - far, south, far * 2, "Outer Field South")
    nodes += _tiles(name, west, east, north, north + far, far * 2, "Outer Field North")
    return nodes


def clear_of(points, x, z, distance):
    """Whether (x, z) is at least `distance` metres from every point of the road's middle."""
    return all(math.hypot(x - px, z - pz) >= distance for px, pz in points)


# Furniture every course lays the same way.

def kicker(path, ahead, label):
    """A kicker in the middle of the road with a cone either side of its foot."""
    path.place("kicker", ahead, label=label)
    for side in (-1, 1):
        path.place("cone", ahead - 2, side * 4.2, label=f"{label} Cone {side}")


def arrow(path, right_turn, label):
    """A sign beside the road just before the turn, on its outside, facing the car, its chevrons pointing the
    way (further on, a banked turn's high outer edge would hide it)."""
    path.place("arrow_sign" if right_turn else "arrow_sign_left", 4, -8 if right_turn else 8, label=label)


def turn_barriers(path, right_turn, radius, label):
    """Barriers round the outside of the turn the road is about to take, along its outer circle."""
    side = 1 if right_turn else -1
    outer = radius + 8.5
    for k, deg in enumerate((30, 45, 60)):
        a = math.radians(deg)
        path.place("barrier", outer * math.sin(a), side * (radius - outer * math.cos(a)), turn=90 + side * deg,
                   label=f"{label} Barrier {k}")
