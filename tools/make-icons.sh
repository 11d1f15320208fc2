#!/usr/bin/env bash
# Draws the game's icons again from the shipped roster and the renderer's ball look, into
# packaging/icons, which is committed: a build or a package then needs no OpenGL to have them.
# Run it after changing how a ball is drawn or the first ball's colour; the test
# Icons.MatchTheBallLook fails until then. Uses the build in build/icons.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build/icons -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALLRACE_TESTS=OFF \
  -DBALLRACE_BENCHMARKS=OFF >/dev/null
cmake --build build/icons --target make_icons
# Mesa's software renderer on SDL's offscreen driver: the same pixels on every machine, with or
# without a display.
SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 build/icons/make_icons content packaging/icons
