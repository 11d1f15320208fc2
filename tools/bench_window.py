"""The window's rows of ./bench.sh's table: the game in its 540 x 960 window under Mesa's software
renderer (bench/window_bench.cpp), on a virtual X display as the window tests use: the CPU time
of a frame on all threads (the software renderer's included), the median frame on all cores and
held to four, the peak memory, and the same at 100 balls. Each figure is the best of WINDOW_RUNS
runs, since a shared machine's other work only ever adds to it; the absolute rows name the load
average of the hour they were measured in."""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
BUILD = ROOT / "build" / "bench-release"
PROGRAM = "bench_window_bench"
WINDOW_RUNS = 3
CPU_PER_FRAME_MS = 18.0
MEDIAN_FRAME_MS = 8.0
FOUR_CORES = 4
PEAK_MB = 150.0


def run_window_bench(balls, cores=None):
    """One run of the window benchmark at `balls` balls, in a process of its own (the peak memory
    is the process's), on the first `cores` cores the table may use when given: its counters."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [str(BUILD / PROGRAM),
                   "--benchmark_filter=BM_BallsRacingInTheWindow/{}/".format(balls),
                   "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        if cores:
            allowed = sorted(os.sched_getaffinity(0))[:cores]
            command = ["taskset", "-c", ",".join(str(c) for c in allowed)] + command
        if shutil.which("xvfb-run"):
            command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1280x24"] + command
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True)
        if result.returncode != 0:
            sys.exit("error: {} failed:\n{}".format(PROGRAM, result.stderr))
        text = pathlib.Path(out.name).read_text()
    runs = json.loads(text)["benchmarks"] if text else []
    if not runs:
        sys.exit("error: {} has no run at {} balls".format(PROGRAM, balls))
    run = runs[0]
    if run.get("error_occurred"):
        sys.exit("error: {} at {} balls: {}".format(PROGRAM, balls, run.get("error_message")))
    return run


def best_of(balls, cores=None):
    """For every counter, the lowest of WINDOW_RUNS runs, and the load average over them."""
    best, loads = {}, []
    for _ in range(WINDOW_RUNS):
        run = run_window_bench(balls, cores)
        loads.append(os.getloadavg()[0])
        for key, value in run.items():
            if isinstance(value, (int, float)) and not isinstance(value, bool):
                best[key] = min(best.get(key, value), value)
    return best, sum(loads) / len(loads)


def add_window_rows(row, progress):
    progress.steps += 3
    progress.show("the game in its window, 8 balls, all cores, best of {}".format(WINDOW_RUNS))
    eight, load = best_of(8)
    at = "load {:.1f}".format(load)
    row("window 540x960, 8 balls: CPU per frame, all threads ({})".format(at),
        eight["cpu_ms_per_frame"], "ms", "<= {:g}".format(CPU_PER_FRAME_MS),
        eight["cpu_ms_per_frame"] <= CPU_PER_FRAME_MS)
    row("window 540x960, 8 balls: main thread per frame ({})".format(at),
        eight["main_thread_ms_per_frame"], "ms")
    row("window 540x960, 8 balls: median frame, {} cores ({})".format(int(eight["cores"]), at),
        eight["median_frame_ms"], "ms")
    row("window 540x960, 8 balls: peak memory", eight["peak_mb"], "MB",
        "<= {:g}".format(PEAK_MB), eight["peak_mb"] <= PEAK_MB, digits=1)

    progress.show("the game in its window, 8 balls, on {} cores, best of {}".format(
        FOUR_CORES, WINDOW_RUNS))
    four, load = best_of(8, FOUR_CORES)
    row("window 540x960, 8 balls: median frame, {} cores (load {:.1f})".format(
        int(four["cores"]), load), four["median_frame_ms"], "ms",
        "<= {:g}".format(MEDIAN_FRAME_MS), four["median_frame_ms"] <= MEDIAN_FRAME_MS)

    progress.show("the game in its window, 100 balls (bench/content), best of {}".format(
        WINDOW_RUNS))
    hundred, load = best_of(100)
    at = "load {:.1f}".format(load)
    row("window 540x960, 100 balls: CPU per frame, all threads ({})".format(at),
        hundred["cpu_ms_per_frame"], "ms")
    row("window 540x960, 100 balls: median frame, {} cores ({})".format(
        int(hundred["cores"]), at), hundred["median_frame_ms"], "ms")
    row("window 540x960, 100 balls: peak memory", hundred["peak_mb"], "MB", digits=1)
