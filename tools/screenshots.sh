#!/usr/bin/env bash
# Takes the README's pictures of the game (docs/*.png): the release build in its 540 x 960
# window on a virtual X display, drawn by Mesa's software renderer, with the bot at the controls.
#
# The pictures show a returning player: the bot first plays races headless on a throw-away data
# folder until eight balls race on every track, then each picture is one seeded windowed run on
# a copy of that folder, stopped after a set amount of game time. A screenshot run steps whole
# frames of game time, so the same build and seed replay the same frames however fast the
# machine draws; after a change to the game's timing, open the pictures and move the moments
# below.
#
# Usage: tools/screenshots.sh [BUILD_DIR]   (default build/release; docs/ is overwritten)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ballrace
game="$build/ballrace"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed=3
"$game" --headless --autoplay full --seed "$seed" --races 30 --data-dir "$work/player" >/dev/null

export LIBGL_ALWAYS_SOFTWARE=1
# name, seconds of game time: the first start screen, the bet board the bot opens (with each
# ball's career), the balls shown on the bench, the race, the finish, the level-end panel, the
# ranking board's last rank.
shots=(
  "start-screen 3"
  "bet-board 4"
  "bench 7"
  "race 10"
  "finish 50.5"
  "level-end 51"
  "ranking 56.5"
)
for shot in "${shots[@]}"; do
  read -r name after <<<"$shot"
  rm -rf "$work/data"
  cp -r "$work/player" "$work/data"
  xvfb-run -a -s "-screen 0 720x1280x24" \
    "$game" --autoplay full --seed "$seed" --data-dir "$work/data" \
    --screenshot "docs/$name.png" --after "$after" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
  echo "docs/$name.png: after $after s"
done

# The photo finish of the bot's last race played again: the headless replay says when its slow
# motion plays, and the first finish comes 2 s of the race (8 s of the replay) into it.
kept=$("$game" --print-prefs --data-dir "$work/player" | sed -n 's/^RacesRecorded = //p')
newest=$(( (kept - 1) % 20 ))
recording=$(printf "%s/player/race-%02d.replay" "$work" "$newest")
from=$("$game" --headless --replay "$recording" |
  sed -n 's/^photo finish at 0.25x: \([0-9.]*\) s to .*/\1/p')
after=$(python3 -c "print($from + 7.6)")
xvfb-run -a -s "-screen 0 720x1280x24" \
  "$game" --replay "$recording" --screenshot docs/replay.png --after "$after" \
  >"$work/replay.log" 2>&1 ||
  { cat "$work/replay.log" >&2; exit 1; }
echo "docs/replay.png: after $after s"
