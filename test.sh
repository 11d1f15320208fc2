#!/usr/bin/env bash
# Set-up, then every check: the layout of the code, a GCC build with AddressSanitizer and
# UndefinedBehaviorSanitizer running every test, a clang build and a release build of the game
# (both without a warning), the release build's Debian package played from a scratch root, and a
# short fuzz run of every reader of outside text. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/check-format.sh

# Both builds take a compiler warning for an error, so that none reaches a player's build.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBALLRACE_SANITIZE=ON -DBALLRACE_BENCHMARKS=OFF \
  -DBALLRACE_WERROR=ON
cmake --build build/asan
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# The window tests draw with Mesa's software renderer on SDL's offscreen driver when there is no
# display; here they must run, so one that cannot open a window fails instead of skipping.
export BALLRACE_REQUIRE_WINDOW=1
ctest --test-dir build/asan --output-on-failure -j "$(nproc)"

# The same code with the other compiler.
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBALLRACE_TESTS=OFF -DBALLRACE_BENCHMARKS=OFF -DBALLRACE_WERROR=ON
cmake --build build/clang

# The player's build, as ./run.sh makes it: only the optimiser finds some warnings.
cmake -S . -B build/release-check -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALLRACE_TESTS=OFF \
  -DBALLRACE_BENCHMARKS=OFF -DBALLRACE_WERROR=ON
cmake --build build/release-check --target ballrace
# Its Debian package, unpacked into a scratch root and played from there.
bash tests/packaging/package_test.sh build/release-check

# Every reader of outside text fuzzed briefly from its seed corpus (tools/fuzz.sh 600 for long).
tools/fuzz.sh 10
