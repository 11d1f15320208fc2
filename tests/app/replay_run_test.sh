#!/usr/bin/env bash
# Playing a recorded race from the command line (--replay FILE), headless: it prints the
# finishing order the game itself reported, leaves the player's data folder as it was and no
# folder of its own behind, and a file that does not read whole is one error line and exit 2.
set -u
game="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/checks.sh"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"

"$game" --headless --content "$content" --seed 7 --autoplay --races 2 --data-dir "$work/saves" \
  >"$work/race.out" 2>&1
check "two races played keep two recordings" \
  '[ -f "$work/saves/race-00.replay" ] && [ -f "$work/saves/race-01.replay" ]'
before=$(cd "$work/saves" && ls -A && md5sum *)

"$game" --headless --content "$content" --replay "$work/saves/race-01.replay" \
  >"$work/replay.out" 2>"$work/replay.err"; rc=$?
check "a replay played headless exits 0 with nothing on standard error" \
  '[ $rc -eq 0 ] && [ ! -s "$work/replay.err" ]'
check "it names the race, then the finishing order" \
  'head -1 "$work/replay.out" | grep -q "^race 2 on Level1, 2 balls$" && sed -n 2p "$work/replay.out" | grep -q "^1\. Ball[0-9]$"'
check "it says when the photo finish plays" 'grep -q "^photo finish at 0.25x: .* into the replay$" "$work/replay.out"'
check "no game log on standard output" '[ "$(wc -l <"$work/replay.out")" -le 4 ]'
after=$(cd "$work/saves" && ls -A && md5sum *)
check "the player's data folder is left as it was" '[ "$before" = "$after" ]'
check "the replay's own data folder is gone" '[ -z "$(ls -A "$TMPDIR")" ]'

"$game" --headless --content "$content" --replay "$work/saves/race-01.replay" >"$work/again.out" 2>&1
check "played again, it prints the same" 'cmp -s "$work/replay.out" "$work/again.out"'

# A temporary folder that is not there: the replay plays in no other folder, the working one
# least of all.
mkdir -p "$work/here"
(cd "$work/here" && TMPDIR="$work/none" "$game" --headless --content "$content" \
  --replay "$work/saves/race-01.replay") >"$work/out" 2>"$work/err"; rc=$?
check "with no temporary folder to play in: exit 1, one error line saying why" \
  '[ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: cannot make a data folder for the replay in the system.s temporary folder (No such file or directory)$" "$work/err" && [ -z "$(ls -A "$work/here")" ]'

head -c 2000 "$work/saves/race-00.replay" >"$work/cut.replay"
"$game" --headless --content "$content" --replay "$work/cut.replay" >"$work/out" 2>"$work/err"; rc=$?
check "a recording cut short: exit 2, one error line naming it, nothing played" \
  '[ $rc -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: cannot play the recording $work/cut.replay: damaged: " "$work/err" && [ ! -s "$work/out" ]'
head -c 1100000 /dev/zero >"$work/long.replay"
"$game" --headless --content "$content" --replay "$work/long.replay" >"$work/out" 2>"$work/err"; rc=$?
check "a file longer than any recording: exit 2 and one error line, nothing read" \
  '[ $rc -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "long.replay: it is longer than the 1048576 bytes" "$work/err"'
"$game" --headless --content "$content" --replay "$work/none.replay" >"$work/out" 2>"$work/err"; rc=$?
check "a missing recording: exit 2 and one error line" \
  '[ $rc -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "none.replay: missing$" "$work/err"'
"$game" --headless --content "$content" --replay "$work/saves/race-01.replay" --autoplay >"$work/out" 2>"$work/err"; rc=$?
check "a replay with a bot player is a wrong flag: exit 2" '[ $rc -eq 2 ] && head -1 "$work/err" | grep -q "replay"'

[ $failures -eq 0 ] && echo "all replay run checks passed" || { echo "$failures failed"; exit 1; }
