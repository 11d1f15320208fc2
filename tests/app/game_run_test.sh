#!/usr/bin/env bash
# Whole headless runs of the game as a player starts them: a bot plays races from the loading
# scene on, the same seed on a fresh data folder logs the same run byte for byte, and a later run
# on the same folder goes on from the saved progress.
set -u
game="$1"
content="$2"
work=$(mktemp -d)
running= program=
trap 'kill $running $program 2>/dev/null; rm -rf "$work"' EXIT
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }
# Waits up to ten seconds for a condition.
await() { for _ in $(seq 100); do eval "$1" && return 0; sleep 0.1; done; return 1; }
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

# A FIFO where the events file belongs would hold the game at its first race start for ever,
# deaf to SIGTERM: it is named in one line and the races are played.
mkdir -p "$work/fifo" && mkfifo "$work/fifo/events.jsonl"
timeout 60 "$game" --headless --autoplay --races 1 --content "$content" --data-dir "$work/fifo" >"$work/fifo.out" 2>"$work/err"; rc=$?
check "an events file that is a FIFO: the race is played and one line names it" \
  '[ $rc -eq 0 ] && [ "$(grep -c "^\[sdk\] cannot append" "$work/fifo.out")" -eq 1 ] && grep -q "events.jsonl (it is a FIFO, not a regular file)" "$work/fifo.out"'

# A store that stops taking writes during the run: another program takes its write lock once the
# game plays and keeps it past the end. The game plays on with the changes in memory and, when
# stopped, names in one line what it could not write: exit 1, not the signal's code.
if command -v sqlite3 >/dev/null; then
  "$game" --headless --autoplay --content "$content" --data-dir "$work/held" >"$work/held.out" 2>"$work/err" &
  running=$!
  await 'grep -q "^\[sdk\] game started" "$work/held.out"'
  mkfifo "$work/sql"
  sqlite3 "$work/held/prefs.sqlite" <"$work/sql" >/dev/null 2>&1 &
  program=$!
  exec 3>"$work/sql"
  # The game commits every few frames: the lock is taken between two of its commits.
  echo ".timeout 5000" >&3
  echo "BEGIN IMMEDIATE; SELECT 1;" >&3
  echo ".shell touch '$work/sql-holds'" >&3
  await '[ -e "$work/sql-holds" ]'
  await 'grep -q "^\[storage\] cannot write .*another program holds it" "$work/held.out"'
  kill -TERM $running; wait $running; rc=$?; running=
  check "a store that stops taking writes: exit 1 and one error line naming the changes lost" \
    '[ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -Eq "^error: [0-9]+ changes could not be written to $work/held/prefs.sqlite and are lost: [A-Za-z]" "$work/err"'
  exec 3>&-
  wait $program; program=
else
  echo "skipped: no sqlite3 program here to hold a preference database with"
fi

[ $failures -eq 0 ]
