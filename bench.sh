#!/usr/bin/env bash
# The game's figures in one table: builds a release build of its own (build/bench-release),
# runs the benchmark programs and timed headless runs of the game, and prints each figure with
# its unit, its target and whether it meets it. A progress line on stderr says what runs; the
# exit code is 1 when a figure misses its target.
#   ./bench.sh              the table
#   ./bench.sh --json FILE  the table, and the same rows as JSON in FILE
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh >&2
exec python3 tools/bench_table.py "$@"
