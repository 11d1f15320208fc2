#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, test and run; does nothing when all are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang clang-format
  libbullet-dev libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libepoxy-dev libglm-dev
  nlohmann-json3-dev libsqlite3-dev libcli11-dev libstb-dev libtinyobjloader-dev
  libgtest-dev libgmock-dev libbenchmark-dev libjemalloc-dev zlib1g-dev
  xvfb xauth sqlite3
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
