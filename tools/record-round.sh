#!/usr/bin/env bash
# Records the README's round of sound (docs/round.ogg): the release build, headless, the bot
# playing the first race of a fresh save from seed 7, its sound mixed in game time; then
# measures it (tools/sound_report.py: the peak, and per second the loudness and the sounds that
# started). The same build and seed record the same samples.
#
# Usage: tools/record-round.sh [BUILD_DIR]   (default build/release; docs/round.ogg is overwritten)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ballrace
game="$build/ballrace"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
round=(--headless --autoplay --races 1 --seed 7)
"$game" "${round[@]}" --data-dir "$work/measured" --record-audio "$work/round.wav" | tail -1
tools/sound_report.py "$work/round.wav"
"$game" "${round[@]}" --data-dir "$work/kept" --record-audio docs/round.ogg | tail -1
rm -f docs/round.cues.tsv
