#!/usr/bin/env bash
# The long soak: 1,000 races of the shipped game (or as many as the first argument says), played
# headless by the bot on a fresh data folder in the AddressSanitizer and UndefinedBehaviorSanitizer
# build. Fails on any sanitizer report, on a race that leaves more or fewer scene objects,
# behaviours, tweens, routines or physics bodies than the first race of its kind, and on resident
# memory after the last race more than 5 % away from its value after a tenth of the races.
# ./test.sh plays the short soak of 50 races of the tests' small game.
set -euo pipefail
cd "$(dirname "$0")/.."
races="${1:-1000}"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBALLRACE_SANITIZE=ON \
  -DBALLRACE_BENCHMARKS=OFF >/dev/null
cmake --build build/asan --target test_reliability
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
BALLRACE_SOAK_RACES="$races" BALLRACE_SOAK_CONTENT="$PWD/content" \
  build/asan/test_reliability --gtest_filter='Soak.*'
