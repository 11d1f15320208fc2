#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test, benchmark and run; does nothing when
# all are present. Every package is named here: the install takes no recommended packages, so
# nothing may come in only as one (clang merely recommends libFuzzer's runtime, for one).
set -euo pipefail

packages=(
  # The build, and the layout check (it lists the files through git).
  build-essential cmake ninja-build pkg-config git clang-format
  # The game's libraries, and the font of its labels.
  libbullet-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev libgl-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev libcli11-dev libstb-dev libtinyobjloader-dev libjemalloc-dev
  # The race recordings' checksums.
  zlib1g-dev
  # The sound recorder's WAV and OGG files.
  libsndfile1-dev
  # The fairness report's statistics and its chart.
  libboost-math-dev libcairo2-dev libfreetype-dev
  # Mesa's OpenGL, which draws the window (in software where there is no GPU).
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # The tests: GoogleTest, a virtual display for the window tests, and sqlite3, which holds the
  # preference database as another program would.
  libgtest-dev libgmock-dev xvfb xauth sqlite3
  # The install and package tests: the desktop entry's and the metainfo's checkers, the man
  # page's formatter, the window's properties read off the virtual display, and dpkg-shlibdeps,
  # which finds the package's dependencies.
  desktop-file-utils appstream groff-base x11-utils dpkg-dev
  # The clang build, and the fuzz targets with libFuzzer's runtime.
  clang libclang-rt-14-dev
  # The benchmarks, and ./bench.sh's table.
  libbenchmark-dev python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
# sudo clears the environment, so the setting goes on the command line, past sudo.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo "${as_root[@]}")
fi
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
