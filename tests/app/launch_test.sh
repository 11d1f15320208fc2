#!/usr/bin/env bash
# How the executable starts wherever it is run from: where it finds its content, and what it
# does when there is no display to open its window on. Runs that only need the content found
# list the preference store (--print-prefs), which reads the content first.
set -u
game="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/checks.sh"
# The executable at another place: linked where the file system allows, copied otherwise.
place() { mkdir -p "$(dirname "$1")" && { ln "$game" "$1" 2>/dev/null || cp "$game" "$1"; }; }
mkdir -p "$work/elsewhere"

place "$work/prefix/bin/ballrace"
mkdir -p "$work/prefix/share/ballrace" && cp -r "$content" "$work/prefix/share/ballrace/content"
(cd "$work/elsewhere" && "$work/prefix/bin/ballrace" --print-prefs --data-dir "$work/d1" >"$work/out" 2>"$work/err"); rc=$?
check "installed, the game finds its content in <prefix>/share/ballrace/content" '[ $rc -eq 0 ] && [ ! -s "$work/err" ]'

place "$work/build/ballrace"
cp -r "$content" "$work/build/content"
(cd "$work/elsewhere" && "$work/build/ballrace" --print-prefs --data-dir "$work/d2" >"$work/out" 2>"$work/err"); rc=$?
check "built, the game finds the content beside it" '[ $rc -eq 0 ] && [ ! -s "$work/err" ]'

place "$work/bare/bin/ballrace"
(cd "$work/elsewhere" && "$work/bare/bin/ballrace" --print-prefs --data-dir "$work/d3" >"$work/out" 2>"$work/err"); rc=$?
check "with no content anywhere: exit 2 and one error line naming every place looked in" \
  '[ $rc -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: no content folder found (looked in $work/bare/bin/content, $work/bare/share/ballrace/content, $work/elsewhere/content): give one with --content$" "$work/err"'
cp -r "$content" "$work/elsewhere/content"
(cd "$work/elsewhere" && "$work/bare/bin/ballrace" --print-prefs --data-dir "$work/d4" >"$work/out" 2>"$work/err"); rc=$?
check "then the content of the working folder" '[ $rc -eq 0 ] && [ ! -s "$work/err" ]'

cp -r "$content" "$work/given" && rm "$work/given/bets.json"
(cd "$work/elsewhere" && "$work/build/ballrace" --content "$work/given" --print-prefs --data-dir "$work/d5" >"$work/out" 2>"$work/err"); rc=$?
check "--content wins over the content beside the executable" \
  '[ $rc -eq 2 ] && grep -q "^error: $work/given/bets.json: missing$" "$work/err"'

# No display at all: no X, no Wayland, no driver asked for, in a session as a desktop login
# leaves it (a runtime folder, without which Wayland's library complains on its own line). The
# game must not run an invisible window: it says so, and how to play, at once.
mkdir -m 700 "$work/runtime"
nodisplay() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR="$work/runtime" \
    timeout 5 "$game" --content "$content" "$@"
}
nodisplay --data-dir "$work/d6" >"$work/out" 2>"$work/err"; rc=$?
check "with no display: exit 4 within 5 s, and one line saying so and how to play" \
  '[ $rc -eq 4 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: no window can be opened here (.*): let the bot play headless with --headless --autoplay, or play under a virtual display: xvfb-run ./run.sh$" "$work/err"'
nodisplay --autoplay --races 1 --data-dir "$work/d7" >"$work/out" 2>"$work/err"; rc=$?
check "with no display the bot plays on headless" \
  '[ $rc -eq 0 ] && grep -q "^no window can be opened here (.*): the bot plays on headless$" "$work/err" && grep -q "^Animation Done$" "$work/out"'

[ $failures -eq 0 ]
