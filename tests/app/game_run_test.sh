#!/usr/bin/env bash
# Whole headless runs of the game as a player starts them: a bot plays races from the loading
# scene on, the same seed on a fresh data folder logs the same run byte for byte, and a later run
# on the same folder goes on from the saved progress.
set -u
game="$1"
content="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }
rank() { sed -n 's/^LeaderBoardData = {"playerOrder":\([0-9]*\)}$/\1/p' "$1"; }

run() { "$game" --headless --content "$content" --seed 7 "$@" 2>"$work/err"; }

run --autoplay --races 2 --report --data-dir "$work/a" >"$work/a.out"; rc=$?
check "two races played: exit 0" '[ $rc -eq 0 ]'
check "nothing on standard error when it is no terminal" '[ ! -s "$work/err" ]'
check "every race started and ended" \
  '[ "$(grep -c "^TrackIndexes: " "$work/a.out")" -eq 2 ] && [ "$(grep -c "^Animation Done$" "$work/a.out")" -ge 2 ]'
check "the report counts the two races" 'grep -q "^race report: 2 races$" "$work/a.out"'

run --autoplay --races 2 --report --data-dir "$work/b" >"$work/b.out"
check "the same seed on a fresh data folder gives the same log" 'cmp -s "$work/a.out" "$work/b.out"'

run --autoplay --races 2 --report --data-dir "$work/r" --record-audio "$work/round.wav" >"$work/r.out"
check "a recording of the sound leaves the run as it was, and says so in one line more" \
  'grep -v "^\[audio\] recorded " "$work/r.out" | cmp -s - "$work/a.out" && [ "$(grep -c "^\[audio\] recorded .* no sample cut$" "$work/r.out")" -eq 1 ]'
check "the recording holds the sound and its list of sounds" \
  '[ -s "$work/round.wav" ] && head -1 "$work/round.cues.tsv" | grep -q "^seconds"'

"$game" --content "$content" --print-prefs --data-dir "$work/a" >"$work/prefs-1" 2>"$work/err"
check "--print-prefs lists the store sorted by key" \
  'grep -q "^FirstStart = 1$" "$work/prefs-1" && sort -c "$work/prefs-1"'
check "the climb of two races is saved" '[ -n "$(rank "$work/prefs-1")" ] && [ "$(rank "$work/prefs-1")" -lt 1500 ]'

run --autoplay --races 1 --data-dir "$work/a" >"$work/c.out"
"$game" --content "$content" --print-prefs --data-dir "$work/a" >"$work/prefs-2" 2>"$work/err"
check "a later run goes on climbing from the saved rank" \
  '[ "$(rank "$work/prefs-2")" -lt "$(rank "$work/prefs-1")" ]'
unlocked=$(sed -n 's/^TrackDataSave = //p' "$work/prefs-1"); unlocked=$((${unlocked:-0} + 1))
first=$(grep -m1 "^TrackIndexes: " "$work/c.out" | tr ',' '\n' | grep -vc -- "-1")
check "a later run races on the tracks the saves unlocked" '[ "$first" -eq "$unlocked" ]'

[ $failures -eq 0 ]
