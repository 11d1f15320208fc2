#!/usr/bin/env python3
"""Mutated content against whole races: every number of the courses, of the camera rig and of
some vertices of each OBJ piece is set, one at a time, to values a broken or hostile file could
hold (0, tiny, huge, negative, scaled), and the game plays races on each mutated copy, headless,
as a returning player (eight balls, every track). Content that starts must give races that end:
a run either refuses the content (exit 2, one line) or plays its races (exit 0). A bot that gives
up (exit 3: a race that never ends, as far as 120 s of game time tell), a run past the wall-time
cap, a crash or a second line of error is a failure.

Usage: tools/content_sweep.py [--game BUILD/ballrace] [--content content] [--jobs 6]
       [--races 2] [--vertices 40] [--files levels/*.json,cameras.json] [--jitter 0]
Prints a count per outcome and every failure; exit code 1 when there is one."""

import argparse
import concurrent.futures
import json
import os
import pathlib
import shutil
import sqlite3
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
# Values that broken or hostile numbers take.
ABSOLUTE = [0.0, -1.0, 1e-45, 1e-6, 1e9, 1e30, 1e38, -1e38]
SCALES = [-1.0, 0.1, 0.5, 2.0, 10.0]
WALL_SECONDS = 120


def numbers(value, path=()):
    """Every number of a JSON value, as (path, number)."""
    if isinstance(value, bool):
        return
    if isinstance(value, (int, float)):
        yield path, value
    elif isinstance(value, dict):
        for key, member in value.items():
            yield from numbers(member, path + (key,))
    elif isinstance(value, list):
        for index, member in enumerate(value):
            yield from numbers(member, path + (index,))


def replaced(value, path, number):
    if not path:
        return number
    copy = json.loads(json.dumps(value))
    at = copy
    for step in path[:-1]:
        at = at[step]
    at[path[-1]] = number
    return copy


def mutations_of(number):
    """The values a number is set to; a whole number stays one where the value is whole, so
    that the mutation tests the value rather than the reader's refusal of a fraction."""
    seen = set()
    for candidate in ABSOLUTE + [number * scale for scale in SCALES]:
        if isinstance(number, int) and float(candidate).is_integer() and abs(candidate) < 2**63:
            candidate = int(candidate)
        if candidate != number and candidate not in seen:
            seen.add(candidate)
            yield candidate


def text_of(number):
    # JSON has no integer/float distinction for the game's reader of floats; keep integers whole.
    if float(number).is_integer() and abs(number) < 1e15:
        return str(int(number))
    return repr(float(number))


def json_cases(content, patterns):
    files = sorted({file for pattern in patterns for file in content.glob(pattern)})
    for file in files:
        relative = file.relative_to(content)
        original = json.loads(file.read_text())
        for path, number in numbers(original):
            for mutation in mutations_of(number):
                text = json.dumps(replaced(original, path, mutation), allow_nan=False)
                # The float text as the reader sees it, not Python's rounding of a tiny value.
                yield (str(relative), "/".join(map(str, path)), text_of(number),
                       text_of(mutation), text)


# Counts and names rather than measures: jittered, they only break the file's bookkeeping.
NOT_MEASURES = {"trackIndex", "rows", "columns"}


def jittered_cases(content, patterns, variants):
    """A fifth of the measures of a file at once, each scaled by its own factor from 0.75 to
    1.33, in `variants` copies of each file: the ranges of the numbers must hold together, not
    only one at a time."""
    random = __import__("random").Random(20240717)
    files = sorted({file for pattern in patterns for file in content.glob(pattern)})
    for file in files:
        relative = file.relative_to(content)
        original = json.loads(file.read_text())
        for variant in range(variants):
            value = original
            for path, number in numbers(original):
                if (path and path[-1] in NOT_MEASURES) or random.random() >= 0.2:
                    continue
                value = replaced(value, path, number * random.uniform(0.75, 4.0 / 3.0))
            yield (str(relative), "every number, variant {}".format(variant), "", "",
                   json.dumps(value, allow_nan=False))


def obj_cases(content, vertices):
    for file in sorted(content.glob("pieces/*.obj")):
        relative = file.relative_to(content)
        lines = file.read_text().splitlines()
        vertex_lines = [i for i, line in enumerate(lines) if line.startswith("v ")]
        step = max(1, len(vertex_lines) // max(1, vertices))
        for i in vertex_lines[::step]:
            parts = lines[i].split()
            for axis in (1, 2, 3):
                number = float(parts[axis])
                for mutation in (1e30, -1e30, 1e9, number * 10.0):
                    mutated = list(parts)
                    mutated[axis] = repr(mutation)
                    changed = list(lines)
                    changed[i] = " ".join(mutated)
                    yield (str(relative), "line {} axis {}".format(i + 1, "xyz"[axis - 1]),
                           repr(number), repr(mutation), "\n".join(changed) + "\n")


def level_of(content, relative):
    """The level scene that races on a file: its own, or the first whose course uses it."""
    name = pathlib.Path(relative).stem
    if name.startswith("Level"):
        return int(name[len("Level"):])
    for course in sorted(content.glob("levels/Level*.json")):
        if relative in course.read_text():
            return int(course.stem[len("Level"):])
    return 1


def returning_player(game, content, work):
    """A data folder with eight balls and every track, for each level scene."""
    folders = {}
    levels = json.loads((content / "levels.json").read_text())["levelCount"]
    tracks = len(json.loads((content / "tracks.json").read_text())["trackDataCollection"])
    for level in range(1, levels + 1):
        folder = work / "player-{}".format(level)
        subprocess.run([str(game), "--content", str(content), "--print-prefs", "--data-dir",
                        str(folder)], stdout=subprocess.DEVNULL, check=True)
        with sqlite3.connect(folder / "prefs.sqlite") as database:
            for key, value in (("BallCount", 8), ("TrackDataSave", tracks - 1),
                               ("LevelData", json.dumps({"currentLevel": level,
                                                         "currentLevelIndex": level}))):
                database.execute("INSERT OR REPLACE INTO preferences VALUES (?, ?)", (key, value))
        folders[level] = folder
    return folders


def run(game, content, players, races, number, case):
    relative, where, was, now, text = case
    work = pathlib.Path(tempfile.mkdtemp(prefix="ballrace-sweep-"))
    try:
        mutated = work / "content"
        shutil.copytree(content, mutated)
        (mutated / relative).write_text(text)
        data = work / "data"
        shutil.copytree(players[level_of(content, relative)], data)
        try:
            done = subprocess.run([str(game), "--headless", "--autoplay=idle", "--races",
                                   str(races), "--seed", str(number % 7 + 1), "--content",
                                   str(mutated), "--data-dir", str(data)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                                  timeout=WALL_SECONDS)
        except subprocess.TimeoutExpired:
            return case, "past the wall-time cap", ""
        errors = [line for line in done.stderr.splitlines() if line.strip()]
        if done.returncode == 0 and not errors:
            return case, "played", ""
        if done.returncode == 2 and len(errors) == 1 and errors[0].startswith("error: "):
            return case, "refused", errors[0]
        if done.returncode == 3:
            return case, "a race that never ends", "\n".join(errors)
        return case, "exit {}".format(done.returncode), "\n".join(errors[:3])
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "release" / "ballrace"))
    parser.add_argument("--content", default=str(ROOT / "content"))
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--races", type=int, default=2)
    parser.add_argument("--vertices", type=int, default=40)
    parser.add_argument("--files", default="levels/*.json,cameras.json",
                        help="the JSON files to mutate, as globs in the content folder")
    parser.add_argument("--jitter", type=int, default=0,
                        help="also this many copies of each file with every number scaled")
    options = parser.parse_args()
    game = pathlib.Path(options.game).resolve()
    content = pathlib.Path(options.content).resolve()

    patterns = options.files.split(",")
    cases = (list(json_cases(content, patterns)) + list(obj_cases(content, options.vertices)) +
             list(jittered_cases(content, patterns, options.jitter)))
    outcomes = {}
    failures = []
    work = pathlib.Path(tempfile.mkdtemp(prefix="ballrace-sweep-players-"))
    try:
        players = returning_player(game, content, work)
        with concurrent.futures.ThreadPoolExecutor(options.jobs) as pool:
            runs = [pool.submit(run, game, content, players, options.races, number, case)
                    for number, case in enumerate(cases)]
            for done, future in enumerate(concurrent.futures.as_completed(runs), 1):
                case, outcome, detail = future.result()
                outcomes[outcome] = outcomes.get(outcome, 0) + 1
                if outcome not in ("played", "refused"):
                    failures.append((case, outcome, detail))
                if sys.stderr.isatty():
                    sys.stderr.write("\r{}/{} runs".format(done, len(cases)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if sys.stderr.isatty():
        sys.stderr.write("\r\033[K")
    print("{} mutated content files, {} races each:".format(len(cases), options.races))
    for outcome, count in sorted(outcomes.items(), key=lambda item: -item[1]):
        print("  {:>6}  {}".format(count, outcome))
    for (relative, where, was, now, _), outcome, detail in failures:
        print("FAILED: {} {}: {} -> {}: {}{}".format(relative, where, was, now, outcome,
                                                       (": " + detail) if detail else ""))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
