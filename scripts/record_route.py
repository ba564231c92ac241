#!/usr/bin/env python3
"""Records a level's route: drives the vehicle along a plan's waypoints through `airtime run` and writes the
keys it pressed as an input file that takes the vehicle from the start to the finish.

The driver looks at the vehicle every `step` seconds of the run and sets the keys for the next step: it steers
towards the next waypoint in proportion to the heading error and holds the waypoint's speed with the
accelerator (a negative accelerator brakes), with the waypoint's buttons held down. Each look is a whole run
from the start with the keys chosen so far, so the last run, which reaches the level's end, is exactly what
the input file replays. To save runs, each run goes LOOK_AHEAD seconds further with the keys held and the
driver reads the report's samples (one every 0.1 s) for the following looks, until it wants a change: the
samples before that change are what runs to those times would have ended on. Run it again after a change to
the level or to the vehicle has broken the route.

A plan (JSON):
    {"scene": "Ridge Run", "step": 0.25, "seconds": 240, "args": ["--vehicle", "RWD Car"],
     "waypoints": [{"at": [0, 120], "speed": 20}, {"at": [40, 200], "speed": 14, "reach": 6,
                   "buttons": ["Boost"]}, ...]}
`at` is a point on the ground (x, z); the driver turns to the next waypoint once within `reach` metres (8 unless
given) or past the line through this one square to the way from the one before. `steerGain` (degrees of heading
error for a full lock, 25 unless given), `lookahead` (metres: steer for the point that far on along the line
between waypoints instead of for the waypoint itself, which brings a vehicle that has drifted off the line back
onto it) and `args` (more arguments for airtime run) are optional.

Build the game first; then, from the repository root:
    python3 scripts/record_route.py PLAN.json OUT.json [path/to/airtime]
"""
import json
import math
import os
import subprocess
import sys
import tempfile

LOOK_AHEAD = 3.0  # seconds each run goes on past the look it was started for


def airtime_run(airtime, plan, keys, seconds, scratch):
    inputs = os.path.join(scratch, "inputs.json")
    report = os.path.join(scratch, "report.json")
    with open(inputs, "w") as f:
        json.dump({"keys": keys}, f)
    command = [airtime, "run", "--scene", plan["scene"], "--seconds", f"{seconds:.3f}", "--inputs", inputs,
               "--report", report, "--data-dir", os.path.join(scratch, "data")] + plan.get("args", [])
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(report) as f:
        return json.load(f)


def level_ended(sample):
    return sample.get("flow", {}).get("states", {}).get("Level Flow") == "Level End"


def angle_between(a, b):
    """b - a in degrees, in -180..180."""
    return (b - a + 180.0) % 360.0 - 180.0


class Driver:
    def __init__(self, plan):
        self.waypoints = plan["waypoints"]
        self.gain = plan.get("steerGain", 25.0)
        self.lookahead = plan.get("lookahead")
        self.index = 0

    def passed(self, x, z):
        wp = self.waypoints[self.index]
        tx, tz = wp["at"]
        if math.hypot(tx - x, tz - z) < wp.get("reach", 8.0):
            return True
        if self.index == 0:
            return False
        px, pz = self.waypoints[self.index - 1]["at"]
        return (tx - px) * (x - tx) + (tz - pz) * (z - tz) > 0

    def aim(self, x, z):
        """The waypoint; or, with a lookahead, the point that far on along the line from the waypoint before to
        this one past the vehicle's place on it (so that the vehicle steers back onto the line), up to the
        waypoint itself."""
        tx, tz = self.waypoints[self.index]["at"]
        if not self.lookahead or self.index == 0:
            return tx, tz
        px, pz = self.waypoints[self.index - 1]["at"]
        length = math.hypot(tx - px, tz - pz)
        if length == 0:
            return tx, tz
        ux, uz = (tx - px) / length, (tz - pz) / length
        along = (x - px) * ux + (z - pz) * uz + self.lookahead
        if along >= length:
            return tx, tz
        return px + ux * max(along, 0.0), pz + uz * max(along, 0.0)

    def keys(self, sample):
        vehicle = sample["vehicle"]
        x, _, z = vehicle["position"]
        while self.index < len(self.waypoints) - 1 and self.passed(x, z):
            self.index += 1
        wp = self.waypoints[self.index]
        tx, tz = self.aim(x, z)
        wanted = math.degrees(math.atan2(tx - x, tz - z))
        error = angle_between(vehicle["rotation"][1], wanted)
        grounded = vehicle["oneGrounded"]
        steer = max(-1.0, min(1.0, error / self.gain)) if grounded else 0.0
        speed = vehicle["forwardSpeed"]
        accel = max(-1.0, min(1.0, 0.3 + 0.25 * (wp.get("speed", 15.0) - speed)))
        # In tenths: the keys then hold still for a while on a straight, and a run looks further ahead.
        return {"accel": round(accel, 1), "steer": round(steer, 1), "buttons": wp.get("buttons", [])}


def record(plan, airtime):
    step = plan.get("step", 0.25)
    limit = plan.get("seconds", 240.0)
    driver = Driver(plan)
    keys = [{"t": 0.0, "accel": 0, "steer": 0, "buttons": []}]
    held = dict(keys[0])
    t = 1.0  # the drop from the spawn point
    with tempfile.TemporaryDirectory() as scratch:
        while t <= limit:
            report = airtime_run(airtime, plan, keys, min(t + LOOK_AHEAD, limit), scratch)
            by_time = {round(sample["t"], 3): sample for sample in report["samples"]}
            if round(t, 3) not in by_time:  # a step off the samples' 0.1 s grid: a run that ends there
                by_time = {round(t, 3): airtime_run(airtime, plan, keys, t, scratch)["final"]}
            while t <= limit:
                sample = by_time.get(round(t, 3))
                if sample is None:
                    break  # past this run's end, or between its samples: run again to here
                if level_ended(sample):
                    return keys, t
                wanted = driver.keys(sample)
                changed = {k: v for k, v in wanted.items() if held.get(k) != v}
                t += step
                if changed:
                    keys.append({"t": round(t - step, 3), **changed})
                    held.update(changed)
                    break
            print(f"\r{t:7.2f} s  waypoint {driver.index + 1}/{len(driver.waypoints)}", end="", file=sys.stderr)
    raise SystemExit(f"\nno level end within {limit} s (last waypoint reached: {driver.index + 1})")


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    with open(sys.argv[1]) as f:
        plan = json.load(f)
    airtime = sys.argv[3] if len(sys.argv) > 3 else os.path.join("build", "app", "airtime")
    keys, seconds = record(plan, airtime)
    with open(sys.argv[2], "w") as f:
        f.write('{"keys": [\n' + ",\n".join(json.dumps(k) for k in keys) + "\n]}\n")
    print(f"\nwrote {sys.argv[2]}: the level ends {seconds:.2f} s into the run, {len(keys)} keys", file=sys.stderr)


if __name__ == "__main__":
    main()
