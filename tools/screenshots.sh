#!/usr/bin/env bash
# Takes the README's pictures of the game (docs/*.png): the release build in its 540 x 960
# window on a virtual X display, drawn by Mesa's software renderer, with the bot at the controls.
#
# The first picture is a fresh installation's first start, with nobody at the controls. The
# others show a returning player (the last four taken by tools/screens, see the end): the bot first plays races headless on a throw-away data
# folder until eight balls race on every track, then each picture is one seeded windowed run on
# a copy of that folder, stopped after a set amount of game time; the last one in a landscape
# 1920 x 1080 window, as a maximised window on a common desktop screen leaves it. A screenshot run steps whole
# frames of game time, so the same build and seed replay the same frames however fast the
# machine draws; after a change to the game's timing, open the pictures and move the moments
# below.
#
# Usage: tools/screenshots.sh [BUILD_DIR [OUT_DIR]]   (default build/release and docs, whose
# pictures are overwritten; tools/compare-screenshots.sh takes them into a folder of its own)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-docs}
mkdir -p "$out"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target ballrace
game="$build/ballrace"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed=3
"$game" --headless --autoplay full --seed "$seed" --races 30 --data-dir "$work/player" >/dev/null

export LIBGL_ALWAYS_SOFTWARE=1
screen="-screen 0 1920x1280x24"
xvfb-run -a -s "$screen" "$game" --seed "$seed" --data-dir "$work/fresh" \
  --screenshot "$out/first-start.png" --after 3 >"$work/first-start.log" 2>&1 ||
  { cat "$work/first-start.log" >&2; exit 1; }
echo "$out/first-start.png: a fresh installation after 3 s"

# name, seconds of game time: the first start screen, the bet board the bot opens (with each
# ball's career), the balls shown on the bench, the race, the finish, the level-end panel, the
# ranking board's last rank.
shots=(
  "start-screen 3"
  "bet-board 4"
  "bench 8"
  "race 11"
  "finish 51.5"
  "level-end 54.5"
  "ranking 59.75"
)
# A shot's window: the default portrait one, or the size the saves give it.
placement() {
  sqlite3 "$work/data/prefs.sqlite" "INSERT INTO preferences (key, value) VALUES
    ('WindowPlacement', '{\"width\":$1,\"height\":$2,\"fullscreen\":false}')"
}
shots+=("landscape 3 1920 1080")
for shot in "${shots[@]}"; do
  read -r name after width height <<<"$shot"
  rm -rf "$work/data"
  cp -r "$work/player" "$work/data"
  [ -n "${width:-}" ] && placement "$width" "$height"
  xvfb-run -a -s "$screen" \
    "$game" --autoplay full --seed "$seed" --data-dir "$work/data" \
    --screenshot "$out/$name.png" --after "$after" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; exit 1; }
  echo "$out/$name.png: after $after s"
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
  "$game" --replay "$recording" --screenshot "$out/replay.png" --after "$after" \
  >"$work/replay.log" 2>&1 ||
  { cat "$work/replay.log" >&2; exit 1; }
echo "$out/replay.png: after $after s"

# The screens a player opens beside the race, which the bot never does: the settings panel (the
# balls' markings switched on there), a race paused, the winner's banner and the level-end
# panel with the stakes, staked on every ball.
cmake --build "$build" --target take_screens
rm -rf "$work/data"
cp -r "$work/player" "$work/data"
xvfb-run -a -s "$screen" "$build/take_screens" content "$work/data" "$seed" "$out" \
  >"$work/screens.log" 2>&1 || { cat "$work/screens.log" >&2; exit 1; }
echo "$out/settings.png, $out/paused.png, $out/winner.png, $out/level-end-stakes.png"
