#!/usr/bin/env python3
"""Builds and runs the benchmarks and prints each performance goal's figure beside the figure it must beat.

  scripts/bench.py [--build-dir build] [--scene NAME]... [--runs 5] [--skip-build] [--no-callgrind]
                   [--no-frames] [--clean-build]

Times are medians of --runs runs: Google Benchmark repetitions inside the benchmark program, whole processes
(wall clock from start to exit, peak resident memory from the kernel's accounting of the child) for `airtime
run`. Instruction counts come from callgrind, which counts exactly: one run each. The scene goals are measured
on each --scene (default: the Proving Ground); a scene's drive for the headless run is listed in
tests/bench/routes.json (a scene without one is driven at full throttle). Frames are drawn on one core of
Mesa's software renderer (LP_NUM_THREADS=1) through SDL's offscreen driver. --clean-build also times a clean
build of everything with 2 jobs in a temporary folder (several minutes). Run from the repository root, or
through `make bench`. Needs valgrind for the instruction counts.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CALLGRIND_ITERATIONS = 300


def parse_args():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build-dir", default="build")
    p.add_argument("--preset", default="default")
    p.add_argument("--scene", action="append", dest="scenes")
    p.add_argument("--runs", type=int, default=5)
    p.add_argument("--skip-build", action="store_true")
    p.add_argument("--no-callgrind", action="store_true")
    p.add_argument("--no-frames", action="store_true")
    p.add_argument("--clean-build", action="store_true")
    args = p.parse_args()
    args.scenes = args.scenes or ["Proving Ground"]
    args.build_dir = os.path.join(ROOT, args.build_dir)
    return args


def build(args):
    subprocess.run(["cmake", "--preset", args.preset], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", "--preset", args.preset, "-j", "4", "--target", "airtime", "airtime_bench"],
                   cwd=ROOT, check=True)


def bench_exe(args):
    return os.path.join(args.build_dir, "tests", "airtime_bench")


def game_exe(args):
    return os.path.join(args.build_dir, "app", "airtime")


def scene_flags(args):
    return [flag for scene in args.scenes for flag in ("--scene", scene)]


def benchmark_medians(args):
    """Median real time in seconds of each benchmark, by name."""
    out = subprocess.run([bench_exe(args), *scene_flags(args), "--benchmark_format=json",
                          f"--benchmark_repetitions={args.runs}", "--benchmark_report_aggregates_only=true",
                          "--benchmark_filter=FlatGround|ourLevelWithCars|gameStep"],
                         check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    medians = {}
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b["real_time"] * scale[b["time_unit"]]
    return medians


def frame_medians(args, scene):
    """Median seconds of a rendered frame of the scene at quality levels 0 and 1, on one core."""
    env = dict(os.environ, LP_NUM_THREADS="1")
    if not env.get("DISPLAY"):
        env["SDL_VIDEODRIVER"] = "offscreen"
    name = f"renderedFrame/{regex_literal(scene)}/effects:0/quality:[01]$"
    out = subprocess.run([bench_exe(args), "--scene", scene, "--benchmark_format=json",
                          f"--benchmark_repetitions={args.runs}", "--benchmark_report_aggregates_only=true",
                          f"--benchmark_filter={name}"],
                         check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env).stdout
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            medians[int(b["run_name"].rsplit(":", 1)[1])] = b["real_time"] * scale[b["time_unit"]]
    return medians


def clean_build_minutes(args):
    """Minutes of a clean configure and build of everything with 2 jobs, in a temporary folder."""
    with tempfile.TemporaryDirectory() as tmp:
        start = time.monotonic()
        subprocess.run(["cmake", "-S", ROOT, "-B", tmp, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", tmp, "-j", "2"], check=True, stdout=subprocess.DEVNULL)
        return (time.monotonic() - start) / 60.0


def regex_literal(text):
    """The text as a regular expression that matches it alone (spaces stay as they are)."""
    return re.sub(r"([.^$*+?()\[\]{}|\\])", r"\\\1", text)


def instructions(args, benchmark, function):
    """Instructions of one call of `function` (a name pattern) in `benchmark`, counted by callgrind."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--collect-atstart=no",
                        f"--toggle-collect={function}", bench_exe(args), *scene_flags(args),
                        "--iterations", str(CALLGRIND_ITERATIONS), f"--benchmark_filter=^{regex_literal(benchmark)}/iterations:"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(out) as f:
            for line in f:
                if line.startswith(("summary:", "totals:")):
                    return int(line.split()[1]) / CALLGRIND_ITERATIONS
    raise RuntimeError("no totals in the callgrind output")


def run_process(command):
    """Wall seconds and peak resident memory (MB) of one whole process."""
    start = time.monotonic()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{' '.join(command)} failed")
    return wall, usage.ru_maxrss / 1024.0


def whole_process(args, command):
    runs = [run_process(command) for _ in range(args.runs)]
    return statistics.median(w for w, _ in runs), statistics.median(m for _, m in runs)


def build_list():
    with open(os.path.join(ROOT, "assets", "build.json")) as f:
        return [s["name"] for s in json.load(f)["scenes"]]


def route_of(scene):
    with open(os.path.join(ROOT, "tests", "bench", "routes.json")) as f:
        routes = json.load(f)
    if scene in routes:
        r = routes[scene]
        return os.path.join(ROOT, "tests", "bench", r["inputs"]), r["seconds"]
    return None, 60.0


def main():
    args = parse_args()
    if not args.skip_build:
        build(args)
    rows = []

    def row(goal, figure, limit, better):
        ok = figure <= limit if better == "<=" else figure >= limit
        rows.append((goal, figure, f"{better} {limit:g}", "met" if ok else "NOT MET"))

    with tempfile.TemporaryDirectory() as data:
        # Item 2: headless speed, start-up and memory, whole processes.
        for scene in args.scenes:
            inputs, seconds = route_of(scene)
            command = [game_exe(args), "run", "--scene", scene, "--seconds", str(seconds), "--data-dir", data]
            if inputs:
                command += ["--inputs", inputs]
            else:
                with open(os.path.join(data, "throttle.json"), "w") as f:
                    f.write('{"keys": [{"t": 0, "accel": 1}]}')
                command += ["--inputs", os.path.join(data, "throttle.json")]
            wall, peak = whole_process(args, command)
            row(f"headless run of {scene}, {seconds:g} s drive: x real time", seconds / wall, 300, ">=")
            row(f"headless run of {scene}: peak memory, MB", peak, 150, "<=")
        for scene in build_list():
            wall, peak = whole_process(args, [game_exe(args), "run", "--scene", scene, "--seconds", "0.02",
                                              "--data-dir", data])
            row(f"start-up of {scene} (a one-frame run), s", wall, 0.5, "<=")

    # Items 1 and 3: benchmarks.
    medians = benchmark_medians(args)
    ours, bullet = medians["ourWheelCollidersFlatGround"], medians["bulletRaycastVehicleFlatGround"]
    row("vehicle physics step, ours / Bullet's raycast vehicle, time", ours / bullet, 1.0, "<=")
    level = medians["ourLevelWithCars/0"]
    per_car = {n: (medians[f"ourLevelWithCars/{n}"] - level) / n for n in (10, 200)}
    row("per car-step at 200 cars / at 10 cars (level's own cost apart)", per_car[200] / per_car[10], 1.5, "<=")
    row("200 cars: x real time (0.01 s steps)", 0.01 / medians["ourLevelWithCars/200"], 10, ">=")
    if not args.no_callgrind:
        ours_i = instructions(args, "ourWheelCollidersFlatGround", "airtime::bench::stepOurWorld*")
        bullet_i = instructions(args, "bulletRaycastVehicleFlatGround", "airtime::bench::stepBulletWorld*")
        row(f"vehicle physics step, ours / Bullet's, instructions ({ours_i:,.0f} / {bullet_i:,.0f})",
            ours_i / bullet_i, 1.0, "<=")
        for scene in args.scenes:
            game = instructions(args, f"gameStep/{scene}", "airtime::bench::runGameFrame*")
            row(f"game step of one car on {scene} (all components), instructions", game, 150000, "<=")

    # Item 4: frames at 1280 x 720 on one core.
    if not args.no_frames:
        for scene in args.scenes:
            frames = frame_medians(args, scene)
            row(f"frames of {scene} at quality 1, one core: fps", 1.0 / frames[1], 60, ">=")
            row(f"frames of {scene}: quality 0 faster than quality 1 by", frames[1] / frames[0], 1.5, ">=")

    # Item 5: a clean build.
    if args.clean_build:
        row("clean build with 2 jobs, minutes", clean_build_minutes(args), 5, "<=")

    width = max(len(r[0]) for r in rows)
    print(f"\n{'goal':<{width}}  {'figure':>12}  {'must be':>10}")
    for goal, figure, limit, verdict in rows:
        print(f"{goal:<{width}}  {figure:>12,.3f}  {limit:>10}  {verdict}")
    print(f"\nmedians of {args.runs} runs; instructions counted by callgrind over {CALLGRIND_ITERATIONS} iterations")
    return 0


if __name__ == "__main__":
    sys.exit(main())
