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
. "$(dirname "$0")/../support/checks.sh"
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

run --autoplay --races 2 --report --data-dir "$work/st" --standings-file "$work/standings.json" >"$work/st.out"
check "the standings file changes nothing in the run: the same log byte for byte" \
  'cmp -s "$work/a.out" "$work/st.out" && grep -q "\"race\":2,\"running\":false" "$work/standings.json"'

# Quiet, the debug log goes to the log file alone, the same lines as on standard output above,
# and standard output keeps the report; without a log file the log goes nowhere.
run --autoplay --races 2 --report --quiet --log "$work/q.log" --data-dir "$work/q" >"$work/q.out"
report() { sed -n '/^race report: /,$p' "$1"; }
check "--quiet --log: the log file holds the debug log, standard output the report alone" \
  '[ "$(cat "$work/q.out")" = "$(report "$work/a.out")" ] && [ "$(cat "$work/q.log")" = "$(sed "/^race report: /,\$d" "$work/a.out")" ]'
run --autoplay --races 2 --report --quiet --data-dir "$work/q2" >"$work/q2.out"
check "--quiet alone: standard output holds the report alone" \
  '[ "$(cat "$work/q2.out")" = "$(report "$work/a.out")" ]'

# Jobs: job j plays seed 5 + j and its share of the races from a fresh save, so a run of jobs
# reports exactly what the runs of those seeds report when their reports are merged.
mkdir -p "$work/tmp"
TMPDIR="$work/tmp" "$game" --content "$content" --autoplay --races 5 --jobs 2 --seed 5 \
  --report-json "$work/jobs.json" 2>"$work/err"; rc=$?
for part in "5 3" "6 2"; do
  set -- $part
  "$game" --headless --content "$content" --autoplay --seed "$1" --races "$2" \
    --report-json "$work/seed$1.json" --quiet --data-dir "$work/s$1"
done
"$game" --merge-reports "$work/seed5.json" "$work/seed6.json" --report-json "$work/merged.json" >"$work/merged.out"
check "a run of jobs reports exactly the merged reports of its seeds" \
  '[ $rc -eq 0 ] && [ ! -s "$work/err" ] && cmp -s "$work/jobs.json" "$work/merged.json" && grep -q "^race report: 5 races$" "$work/merged.out"'
check "the jobs' saves are gone with the run" '[ -z "$(ls -A "$work/tmp")" ]'
mkdir -p "$work/here"
(cd "$work/here" && TMPDIR="$work/none" "$game" --content "$content" --autoplay --races 2 --jobs 2) \
  >"$work/out" 2>"$work/err"; rc=$?
check "with no temporary folder the jobs play in no other folder: exit 1, one error line saying why" \
  '[ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: cannot make a folder for the jobs. saves in the system.s temporary folder (No such file or directory)$" "$work/err" && [ -z "$(ls -A "$work/here")" ]'

# A run of jobs that is stopped stops each job at the end of its frame and leaves nothing.
TMPDIR="$work/tmp" "$game" --content "$content" --autoplay --races 100000 --jobs 2 --report >"$work/stopped.out" 2>&1 &
jobs_pid=$!
sleep 1
kill -TERM $jobs_pid
for _ in $(seq 100); do kill -0 $jobs_pid 2>/dev/null || break; sleep 0.1; done
kill -KILL $jobs_pid 2>/dev/null
wait $jobs_pid; rc=$?
check "a stopped run of jobs exits 143 with no report" '[ $rc -eq 143 ] && [ ! -s "$work/stopped.out" ]'
check "a stopped run of jobs leaves no job running and no saves" \
  '! pgrep -f -- "--data-dir $work/tmp/" >/dev/null && [ -z "$(ls -A "$work/tmp")" ]'

run --autoplay --races 2 --report --data-dir "$work/r" --record-audio "$work/round.wav" >"$work/r.out"
check "a recording of the sound leaves the run as it was, and says so in one line more" \
  'grep -v "^\[audio\] recorded " "$work/r.out" | cmp -s - "$work/a.out" && [ "$(grep -c "^\[audio\] recorded .* no sample cut$" "$work/r.out")" -eq 1 ]'
check "the recording holds the sound and its list of sounds" \
  '[ -s "$work/round.wav" ] && head -1 "$work/round.cues.tsv" | grep -q "^seconds"'

"$game" --content "$content" --print-prefs --data-dir "$work/a" >"$work/prefs-1" 2>"$work/err"
check "--print-prefs lists the store sorted by key" \
  'grep -q "^FirstStart = 1$" "$work/prefs-1" && sort -c "$work/prefs-1"'
check "the climb of two races is saved" '[ -n "$(rank "$work/prefs-1")" ] && [ "$(rank "$work/prefs-1")" -lt 1500 ]'

# The idle bot buys nothing before its race, which runs on just the tracks the saves unlocked.
run --autoplay=idle --races 1 --data-dir "$work/a" >"$work/c.out"
"$game" --content "$content" --print-prefs --data-dir "$work/a" >"$work/prefs-2" 2>"$work/err"
check "a later run goes on climbing from the saved rank" \
  '[ "$(rank "$work/prefs-2")" -lt "$(rank "$work/prefs-1")" ]'
unlocked=$(sed -n 's/^TrackDataSave = //p' "$work/prefs-1"); unlocked=$((${unlocked:-0} + 1))
first=$(grep -m1 "^TrackIndexes: " "$work/c.out" | tr ',' '\n' | grep -vc -- "-1")
check "a later run races on the tracks the saves unlocked" '[ "$first" -eq "$unlocked" ]'

# Saves out and back in: export, play on, import, and the saves are the exported ones again.
prefs() { "$game" --content "$content" --print-prefs --data-dir "$1"; }
prefs "$work/a" >"$work/exported.prefs"
cp "$work/a/GameData.txt" "$work/exported.gamedata"
"$game" --content "$content" --data-dir "$work/a" --export-save "$work/saves.json" >"$work/export.out" 2>"$work/err"; rc=$?
check "--export-save writes the saves and says so in one line" \
  '[ $rc -eq 0 ] && [ ! -s "$work/err" ] && grep -q "^exported [0-9]* saved records to $work/saves.json" "$work/export.out"'
run --autoplay --races 2 --data-dir "$work/a" >/dev/null
prefs "$work/a" >"$work/played.prefs"
"$game" --content "$content" --data-dir "$work/a" --import-save "$work/saves.json" >"$work/import.out" 2>"$work/err"; rc=$?
prefs "$work/a" >"$work/imported.prefs"
check "export, play, import: --print-prefs shows the exported saves again" \
  '[ $rc -eq 0 ] && ! cmp -s "$work/played.prefs" "$work/exported.prefs" && cmp -s "$work/imported.prefs" "$work/exported.prefs" && cmp -s "$work/a/GameData.txt" "$work/exported.gamedata"'
check "the import keeps the played saves aside" \
  '[ -e "$work/a/prefs.sqlite.before-import-1" ] && [ -e "$work/a/GameData.txt.before-import-1" ] && grep -q "kept in $work/a/prefs.sqlite.before-import-1" "$work/import.out"'
# Idle again: the race runs on the tracks the imported saves unlocked, and no more.
run --autoplay=idle --races 1 --data-dir "$work/a" >"$work/after-import.out"
check "the game plays on from the imported saves" \
  '[ "$(grep -m1 "^TrackIndexes: " "$work/after-import.out" | tr "," "\n" | grep -vc -- "-1")" -eq "$(( $(sed -n "s/^TrackDataSave = //p" "$work/exported.prefs") + 1 ))" ]'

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
