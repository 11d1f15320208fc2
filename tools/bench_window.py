"""The window's rows of ./bench.sh's table: the game in its 540 x 960 window under Mesa's software
renderer (bench/window_bench.cpp), on a virtual X display as the window tests use: the CPU time
of a frame on all threads (the software renderer's included), the median frame on all cores and
held to four, the peak memory, and the same at 100 balls. Each figure is the best of WINDOW_RUNS
runs, since a shared machine's other work only ever adds to it; the absolute rows name the load
average of the hour they were measured in."""

import os

from bench_runs import run_benchmarks

PROGRAM = "bench_window_bench"
WINDOW_RUNS = 3
CPU_PER_FRAME_MS = 18.0
MEDIAN_FRAME_MS = 8.0
FOUR_CORES = 4
PEAK_MB = 150.0


def run_window_bench(balls, cores=None):
    """One run of the window benchmark at `balls` balls, in a process of its own (the peak memory
    is the process's), on the first `cores` cores the table may use when given: its counters."""
    pattern = "BM_BallsRacingInTheWindow/{}/".format(balls)
    return next(iter(run_benchmarks(PROGRAM, pattern, cores=cores, display=True).values()))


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
