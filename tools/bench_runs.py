"""Runs the benchmark programs of the release build of ./bench.sh's table and reads what they
report, for the table's rows and the window's."""

import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent
# A build folder of its own: ./run.sh builds build/release without the benchmarks.
BUILD = ROOT / "build" / "bench-release"


def idlest_core():
    """The core that was idlest over a quarter of a second (other work shares this machine), so
    that a figure timed on one core meets as little of it as can be had."""
    def ticks():
        cores = {}
        for line in pathlib.Path("/proc/stat").read_text().splitlines():
            fields = line.split()
            if re.fullmatch(r"cpu\d+", fields[0]):
                values = [int(v) for v in fields[1:]]
                # idle and iowait against all
                cores[int(fields[0][3:])] = (values[3] + values[4], sum(values))
        return cores
    allowed = os.sched_getaffinity(0)
    before = ticks()
    time.sleep(0.25)
    after = ticks()
    best, best_idle = 0, -1.0
    for core, (idle, total) in after.items():
        if core not in allowed or core not in before:
            continue
        spent = total - before[core][1]
        share = (idle - before[core][0]) / spent if spent else 1.0
        if share > best_idle:
            best, best_idle = core, share
    return best


# The game's own benchmarks open the game on a fresh data folder each. It is made under TMPDIR:
# in memory where the machine has it, so that a race's speed is the game's work on one core and
# not this machine's shared virtual disk (every commit of the preference store is synced, and
# those syncs are timed by a row of their own).
IN_MEMORY = "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None


def run_benchmarks(program, pattern, repetitions=0, one_core=False, interleaved=False,
                   fastest=False, in_memory=False, cores=None, display=False):
    """The benchmarks of `program` whose names match `pattern`, as Google Benchmark's JSON
    reports them: the median of the repetitions when there are any, or with `fastest` the
    fastest of them (a shared machine's other work only ever adds time). Interleaved, the
    repetitions of the benchmarks run in a shuffled order, so that a figure set against another
    meets the same moments of a shared machine's load. On the idlest core with `one_core`, or
    on the first `cores` cores this process may use; with `display`, on a virtual X display
    where the machine has one."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = [str(BUILD / program), "--benchmark_filter=" + pattern,
                   "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        if repetitions:
            command.append("--benchmark_repetitions={}".format(repetitions))
            if not fastest:
                command.append("--benchmark_report_aggregates_only=true")
        if interleaved:
            command.append("--benchmark_enable_random_interleaving=true")
        if one_core:
            command = ["taskset", "-c", str(idlest_core())] + command
        elif cores:
            allowed = sorted(os.sched_getaffinity(0))[:cores]
            command = ["taskset", "-c", ",".join(str(c) for c in allowed)] + command
        if display and shutil.which("xvfb-run"):
            command = ["xvfb-run", "-a", "-s", "-screen 0 1920x1280x24"] + command
        env = dict(os.environ)
        if in_memory and IN_MEMORY:
            env["TMPDIR"] = IN_MEMORY
        result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                text=True, env=env)
        if result.returncode != 0:
            sys.exit("error: {} failed:\n{}".format(program, result.stderr))
        text = pathlib.Path(out.name).read_text()
        runs = json.loads(text)["benchmarks"] if text else []
        if not runs:
            sys.exit("error: {} has no benchmark matching {}".format(program, pattern))
    found = {}
    for run in runs:
        if run.get("error_occurred"):
            sys.exit("error: {} {}: {}".format(program, run["name"], run.get("error_message")))
        aggregate = run.get("run_type") == "aggregate"
        if aggregate and (fastest or run.get("aggregate_name") != "median"):
            continue
        # The name without what the program adds to it (repeats, manual time, iterations).
        name = "/".join(part for part in run["run_name"].split("/")
                        if ":" not in part and part not in ("real_time", "manual_time"))
        if fastest and name in found and found[name]["cpu_time"] <= run["cpu_time"]:
            continue
        found[name] = run
    return found


def best_runs(program, pattern, runs, one_core=False, in_memory=False):
    """Each benchmark of `program` matching `pattern`, run `runs` times: for every counter, the
    best figure of the runs (the lowest, or for a speed the highest)."""
    faster = ("races_per_s", "x_realtime", "game_x_realtime", "floor_x_realtime")
    best = {}
    for _ in range(runs):
        for name, run in run_benchmarks(program, pattern, one_core=one_core,
                                        in_memory=in_memory).items():
            if name not in best:
                best[name] = dict(run)
                continue
            for key, value in run.items():
                if not isinstance(value, (int, float)) or isinstance(value, bool):
                    continue
                better = max if key in faster else min
                best[name][key] = better(best[name][key], value)
    return best
