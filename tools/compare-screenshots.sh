#!/usr/bin/env bash
# Takes the README's pictures again from a build (tools/screenshots.sh, into a folder of its own)
# and compares each with the one of that name in a folder of reference pictures, pixel by pixel
# within a small tolerance (tools/screens/compare_pictures.cpp says which): a change to the
# renderer that should leave the picture as it was shows here that it did. The reference is the
# committed docs/ unless given; after a change to the game itself (a race runs otherwise), take
# the reference with the build before the renderer's change (tools/screenshots.sh OLD_BUILD DIR).
# Prints one line per picture; the exit code is 1 when a picture differs beyond the tolerance.
#
# Usage: tools/compare-screenshots.sh [BUILD_DIR [REFERENCE_DIR]]   (default build/release and
# docs, which is left alone)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
reference=${2:-docs}

taken=$(mktemp -d)
trap 'rm -rf "$taken"' EXIT
tools/screenshots.sh "$build" "$taken" >&2
cmake --build "$build" --target compare_pictures >&2
"$build/compare_pictures" "$reference" "$taken"
