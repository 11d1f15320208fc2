#!/usr/bin/env bash
# Set-up, release build and start of the game. Arguments go to the game: ./run.sh --help
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh >&2
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALLRACE_TESTS=OFF -DBALLRACE_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target ballrace >&2
exec build/release/ballrace "$@"
