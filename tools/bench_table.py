#!/usr/bin/env python3
"""The table of ./bench.sh: builds the release build, runs the benchmark programs and timed
headless runs of the game, and prints one row per figure (name, figure, unit, target, verdict).
With --json FILE it also writes the rows to FILE."""

import argparse
import json
import math
import os
import pathlib
import re
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

from bench_runs import BUILD, ROOT, best_runs, run_benchmarks
from bench_window import add_window_rows

TARGETS = ["ballrace", "bench_physics_bench", "bench_game_bench", "bench_standings_bench",
           "bench_storage_bench", "bench_bet_board_bench", "bench_replay_bench",
           "bench_window_bench"]
# Runs of the quick programs, whose median is the figure: a shared machine has its moments.
REPETITIONS = 5
STRESS_BALLS = [2, 8, 100, 1000]
# Every frame of a race at 1,000 balls, its spawn and its end among them.
FRAME_BUDGET_MS = 8.0
# The 8-ball race of the shipped game on one core, in game seconds per second of wall time.
RACE_SPEED = 1800.0
# The whole game's racing frames over a bare Bullet world replaying them, and the physics
# layer's growth from 100 to 1,000 balls over Bullet's own growth in the same run.
OVER_FLOOR = 1.05
# Bullet's own work per racing second on the shipped course, over the course of triangle meshes
# on Bullet's general contact path that the game had before: at least a quarter less.
BULLET_OVER_MESHES = 0.75
MEMORY_RACES = 10
# Whole races: the best of this many runs is the figure, since a shared machine's other work
# only ever adds to a run's time.
RACE_RUNS = 3
# Each job of a timed run of jobs plays this many races of a fresh career.
JOB_RACES = 200
# The physics benchmarks time episodes of this many steps.
PHYSICS_STEPS = 150


class Progress:
    """One line on stderr, redrawn in place on a terminal, saying what runs now."""

    def __init__(self, steps):
        self.steps = steps
        self.done = 0
        self.tty = sys.stderr.isatty()

    def show(self, what):
        self.done += 1
        line = "[{}/{}] {}".format(self.done, self.steps, what)
        if self.tty:
            sys.stderr.write("\r\033[K" + line)
        else:
            sys.stderr.write(line + "\n")
        sys.stderr.flush()

    def clear(self):
        if self.tty:
            sys.stderr.write("\r\033[K")
            sys.stderr.flush()


def build(progress):
    progress.show("building the release build in build/bench-release")
    log = BUILD / "bench-build.log"
    BUILD.mkdir(parents=True, exist_ok=True)
    with open(log, "w") as out:
        steps = [
            ["cmake", "-S", str(ROOT), "-B", str(BUILD), "-G", "Ninja",
             "-DCMAKE_BUILD_TYPE=Release", "-DBALLRACE_TESTS=OFF", "-DBALLRACE_BENCHMARKS=ON"],
            ["ninja", "-C", str(BUILD), "-j6"] + TARGETS,
        ]
        for step in steps:
            if subprocess.run(step, stdout=out, stderr=subprocess.STDOUT).returncode != 0:
                progress.clear()
                sys.exit("error: the release build failed; its output is in " + str(log))


UNIT_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def milliseconds(run, field="cpu_time"):
    return run[field] * UNIT_MS[run["time_unit"]]


def timed_headless_run(progress):
    """The game as a player starts it, headless, with 8 balls: its peak resident memory and
    races per second. The data folder is made by a first short run, then given 8 balls."""
    progress.show("the game headless, 8 balls, {} races (peak memory)".format(MEMORY_RACES))
    folder = pathlib.Path(tempfile.mkdtemp(prefix="ballrace-bench-"))
    try:
        game = [str(BUILD / "ballrace"), "--headless", "--autoplay", "idle", "--seed", "3",
                "--data-dir", str(folder)]
        subprocess.run(game + ["--races", "1"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        with sqlite3.connect(folder / "prefs.sqlite") as database:
            database.execute("INSERT OR REPLACE INTO preferences VALUES ('BallCount', 8)")
        started = time.monotonic()
        with tempfile.TemporaryFile(mode="w+") as out:
            child = subprocess.Popen(game + ["--races", str(MEMORY_RACES), "--report"],
                                     stdout=out, stderr=subprocess.DEVNULL)
            # The child's own resource use, its peak resident memory among it (in KiB).
            _, status, usage = os.wait4(child.pid, 0)
            child.returncode = os.waitstatus_to_exitcode(status)
            wall = time.monotonic() - started
            out.seek(0)
            stdout = out.read()
        if child.returncode != 0:
            sys.exit("error: the headless game exited with {}".format(child.returncode))
        # The race report has one row per ball that raced: index, name, races, ...
        report = stdout[stdout.rfind("race report:"):]
        balls = sum(1 for line in report.splitlines()
                    if re.match(r"\s+\d+\s+\S+\s+{}\s".format(MEMORY_RACES), line))
        if balls != 8:
            sys.exit("error: the headless game raced {} balls, not 8".format(balls))
        peak_mb = usage.ru_maxrss / 1024.0
        return peak_mb, MEMORY_RACES / wall
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def jobs_run(progress, jobs):
    """A fairness run of the shipped game as a designer starts it, in `jobs` processes
    (--jobs), each job playing JOB_RACES races from a fresh save: races per second of wall time,
    the best of RACE_RUNS runs."""
    progress.show("{} races in {} job(s), best of {}".format(JOB_RACES * jobs, jobs, RACE_RUNS))
    best = 0.0
    for _ in range(RACE_RUNS):
        folder = pathlib.Path(tempfile.mkdtemp(prefix="ballrace-bench-"))
        try:
            started = time.monotonic()
            subprocess.run([str(BUILD / "ballrace"), "--content", str(ROOT / "content"),
                            "--autoplay", "--seed", "1", "--races", str(JOB_RACES * jobs),
                            "--jobs", str(jobs), "--report-json", str(folder / "report.json")],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True,
                           env=dict(os.environ, TMPDIR=str(folder)))
            wall = time.monotonic() - started
            races = json.loads((folder / "report.json").read_text())["races"]
            best = max(best, races / wall)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    return best


def load_average():
    return ", ".join("{:.1f}".format(value) for value in os.getloadavg())


def machine(load_at_start):
    """The machine the figures come from, and how busy it was at the start and end of the run."""
    model = "unknown CPU"
    for line in pathlib.Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    return "machine: {} cores, {}; load average (1, 5, 15 min) at the start {}, at the end {}" \
        .format(os.cpu_count(), model, load_at_start, load_average())


def verdict(ok):
    return "PASS" if ok else "FAIL"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--json", metavar="FILE", help="also write the rows to FILE as JSON")
    options = parser.parse_args()

    progress = Progress(14)
    build(progress)
    load_at_start = load_average()
    rows = []

    def row(name, figure, unit, target="-", ok=None, digits=2):
        rows.append({"name": name, "figure": round(figure, digits), "unit": unit,
                     "target": target, "verdict": "info" if ok is None else verdict(ok)})

    progress.show("physics layer against Bullet driven directly, fastest of {}".format(
        REPETITIONS))
    physics = run_benchmarks("bench_physics_bench", "BM_(PhysicsLayer|BulletDirect)Step",
                             REPETITIONS, one_core=True, interleaved=True, fastest=True)
    step_ms, direct_ms = {}, {}
    for balls in (10, 100, 1000):
        layer = milliseconds(physics["BM_PhysicsLayerStep/{}".format(balls)])
        direct = milliseconds(physics["BM_BulletDirectStep/{}".format(balls)])
        step_ms[balls] = layer
        direct_ms[balls] = direct
        row("physics step, layer, {} balls".format(balls), layer / PHYSICS_STEPS, "ms", digits=3)
        row("physics step, raw Bullet, {} balls".format(balls), direct / PHYSICS_STEPS, "ms",
            digits=3)
        ratio = layer / direct
        if balls == 100:
            row("physics layer / raw Bullet, 100 balls", ratio, "x", digits=3)
        else:
            row("physics layer / raw Bullet, {} balls".format(balls), ratio, "x", "<= 1.10",
                ratio <= 1.10, digits=3)
    layer_growth = step_ms[1000] / step_ms[100]
    bullet_growth = direct_ms[1000] / direct_ms[100]
    row("physics step growth 100 -> 1000 balls, layer", layer_growth, "x")
    row("physics step growth 100 -> 1000 balls, raw Bullet", bullet_growth, "x")
    growth = layer_growth / bullet_growth
    row("physics layer growth / raw Bullet growth", growth, "x", "<= {:.2f}".format(OVER_FLOOR),
        growth <= OVER_FLOOR, digits=3)

    progress.show("40 races of the shipped game, 8 balls, on one core, best of {}".format(
        RACE_RUNS))
    race = best_runs("bench_game_bench", "BM_ShippedRace/8/", RACE_RUNS, one_core=True,
                     in_memory=True)["BM_ShippedRace/8"]
    row("race 8 balls headless, one core, races", race["races_per_s"], "races/s")
    row("race 8 balls headless, one core, speed", race["x_realtime"], "x real time",
        ">= {:g}".format(RACE_SPEED), race["x_realtime"] >= RACE_SPEED, digits=0)
    progress.show("the same 40 races with the data folder on the disk, once")
    on_disk = run_benchmarks("bench_game_bench", "BM_ShippedRace/8/",
                             one_core=True)["BM_ShippedRace/8"]
    row("race 8 balls headless, one core, data folder on disk", on_disk["x_realtime"],
        "x real time", digits=0)

    progress.show("the game's racing frames against bare Bullet replaying them, at 8, 100 and "
                  "1,000 balls")
    floor = best_runs("bench_game_bench", "BM_GameOverBulletFloor", 1, one_core=True,
                      in_memory=True)
    for balls, course in ((8, "shipped course"), (100, "bench course"), (1000, "bench course")):
        run = floor["BM_GameOverBulletFloor/{}".format(balls)]
        if not run.get("replay_identical"):
            sys.exit("error: the bare Bullet replay of {} balls ran another race".format(balls))
        row("racing second, {} balls ({}): game / bare Bullet".format(balls, course),
            run["game_over_floor"], "x", "<= {:.2f}".format(OVER_FLOOR),
            run["game_over_floor"] <= OVER_FLOOR, digits=3)
        row("racing second, {} balls: bare Bullet".format(balls), run["floor_ms_per_s"], "ms",
            digits=3)

    progress.show("Bullet on the shipped course against the course of triangle meshes")
    bullet = best_runs("bench_game_bench", "BM_BulletPerRacingSecond", 1, one_core=True,
                       in_memory=True)["BM_BulletPerRacingSecond"]
    row("Bullet per racing second, 8 balls, shipped course", bullet["ms_per_s"], "ms", digits=3)
    row("Bullet per racing second, 8 balls, triangle meshes, general path",
        bullet["before_ms_per_s"], "ms", digits=3)
    row("Bullet per racing second: shipped course / triangle meshes", bullet["over_before"], "x",
        "<= {:.2f}".format(BULLET_OVER_MESHES), bullet["over_before"] <= BULLET_OVER_MESHES,
        digits=3)

    progress.show("stress races at {} balls (bench/content), best of {}".format(
        ", ".join(str(b) for b in STRESS_BALLS), RACE_RUNS))
    stress = best_runs("bench_game_bench", "BM_StressRace", RACE_RUNS, one_core=True,
                       in_memory=True)
    for balls in STRESS_BALLS:
        run = stress["BM_StressRace/{}".format(balls)]
        at_scale = balls == 1000
        row("stress race, {} balls".format(balls), run["race_ms"], "ms/race")
        row("stress frame median, {} balls".format(balls), run["frame_median_ms"], "ms")
        for counter, what in (("spawn_frame_ms", "spawn frame"),
                              ("race_end_frame_ms", "race-end frame"),
                              ("frame_max_ms", "slowest frame")):
            if at_scale:
                row("stress {}, {} balls".format(what, balls), run[counter], "ms",
                    "<= {:g}".format(FRAME_BUDGET_MS), run[counter] <= FRAME_BUDGET_MS)
            else:
                row("stress {}, {} balls".format(what, balls), run[counter], "ms")

    board = run_benchmarks("bench_bet_board_bench", "BM_BetBoardRebuild/1000/1", REPETITIONS)
    row("bet board rebuild at a race end, 1000 balls", milliseconds(
        board["BM_BetBoardRebuild/1000/1"]), "ms")

    progress.show("standings re-rank at 10, 100 and 1,000 balls")
    standings = run_benchmarks("bench_standings_bench", "BM_ProgressReport/(10|100|1000)$",
                               REPETITIONS)
    rerank = {}
    for balls in (10, 100, 1000):
        rerank[balls] = milliseconds(standings["BM_ProgressReport/{}".format(balls)]) * 1000.0
        row("standings re-rank, {} balls".format(balls), rerank[balls], "us")
    limit = (1000 * math.log(1000)) / (100 * math.log(100))
    growth = rerank[1000] / rerank[100]
    row("standings growth 100 -> 1000 balls", growth, "x",
        "<= {:.0f} (n log n)".format(limit), growth <= limit)

    progress.show("race recording at 8, 100 and 1,000 balls, fastest of {}".format(RACE_RUNS))
    replay = best_runs("bench_replay_bench", "BM_RaceSteps", RACE_RUNS)
    for balls in (8, 100, 1000):
        per_step = {}
        for recording in (0, 1):
            run = replay["BM_RaceSteps/{}/{}".format(balls, recording)]
            per_step[recording] = run["seconds_per_step"] * 1e6
        cost = max(0.0, per_step[1] - per_step[0])
        if balls == 1000:
            row("race recording per physics step, {} balls".format(balls), cost, "us",
                "< 50", cost < 50.0)
        else:
            row("race recording per physics step, {} balls".format(balls), cost, "us")
    files = run_benchmarks("bench_replay_bench", "BM_(Keep|Read)Recording")
    for balls in (8, 1000):
        keep = files["BM_KeepRecording/{}".format(balls)]
        row("race recording written whole, {} balls ({:.0f} kB)".format(
            balls, keep["bytes"] / 1000.0), milliseconds(keep, "real_time"), "ms")
        row("race recording read and checked, {} balls".format(balls),
            milliseconds(files["BM_ReadRecording/{}".format(balls)]), "ms", digits=3)

    progress.show("a preference-store set and a JSON save of the money holder")
    storage = run_benchmarks("bench_storage_bench", "PreferenceSetOfOneKilobyte|"
                             "JsonWriteOfThreeUpgrades|PreferenceSetsOfASpawnFrame|"
                             "PreferenceCommitsOfARace")
    row("preference store set, 1 KB", milliseconds(storage["PreferenceSetOfOneKilobyte"],
                                                   "real_time") * 1000.0, "us")
    row("preference sets of a 1000-ball spawn frame, each committed",
        milliseconds(storage["PreferenceSetsOfASpawnFrame/0"], "real_time"), "ms")
    row("preference sets of a 1000-ball spawn frame, one commit",
        milliseconds(storage["PreferenceSetsOfASpawnFrame/1"], "real_time"), "ms", digits=3)
    commits = storage["PreferenceCommitsOfARace"]
    row("the frame commits of a race of the shipped game ({:.0f}), each on disk".format(
        commits.get("commits", 0)), milliseconds(commits, "real_time"), "ms", digits=2)
    row("JSON save of the money holder", milliseconds(storage["JsonWriteOfThreeUpgrades"]) *
        1000.0, "us")

    progress.show("start-up to the first level frame")
    startup = run_benchmarks("bench_game_bench", "BM_StartUpToFirstLevelFrame")
    row("start-up to the first level frame", milliseconds(
        startup["BM_StartUpToFirstLevelFrame"], "real_time"), "ms")

    peak_mb, races_per_s = timed_headless_run(progress)
    row("headless game, 8 balls (executable)", races_per_s, "races/s")
    row("peak memory headless, 8 balls", peak_mb, "MB", "< 60", peak_mb < 60.0, digits=1)
    cores = os.cpu_count() or 1
    one_job = jobs_run(progress, 1)
    all_jobs = jobs_run(progress, cores)
    row("fairness run, 1 job of {} races".format(JOB_RACES), one_job, "races/s")
    row("fairness run, {} jobs of {} races (all cores)".format(cores, JOB_RACES), all_jobs,
        "races/s")
    row("fairness run, {} jobs against 1".format(cores), all_jobs / one_job, "x")
    add_window_rows(row, progress)
    progress.clear()
    where = machine(load_at_start)

    width = max(len(r["name"]) for r in rows)
    print("{:<{w}}  {:>10}  {:<12}  {:<16}  {}".format("name", "figure", "unit", "target",
                                                       "verdict", w=width))
    for r in rows:
        print("{:<{w}}  {:>10}  {:<12}  {:<16}  {}".format(r["name"], r["figure"], r["unit"],
                                                           r["target"], r["verdict"], w=width))
    # The absolute times are this machine's at this load: they go with the table.
    print(where)
    if options.json:
        pathlib.Path(options.json).write_text(json.dumps(rows, indent=2) + "\n")
    return 1 if any(r["verdict"] == "FAIL" for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
