#!/usr/bin/env bash
# The executable's start-up contract: usage, wrong flags, broken content, unusable save folders,
# and saves that another copy of the game or another program holds. Runs that only need the saves
# opened list the preference store (--print-prefs), which opens them and exits.
set -u
game="$1"
content="$2"
work=$(mktemp -d)
holder= program=
trap 'kill $holder $program 2>/dev/null; rm -rf "$work"' EXIT
. "$(dirname "$0")/../support/checks.sh"

"$game" --help >"$work/out" 2>"$work/err"; rc=$?
check "--help prints the usage and exits 0" '[ $rc -eq 0 ] && grep -q "Usage: ballrace" "$work/out"'

# The version is the one the build's project names.
version=$(sed -n 's/^project(ballrace VERSION \([0-9.]*\) .*/\1/p' "$content/../../CMakeLists.txt")
"$game" --version >"$work/out" 2>"$work/err"; rc=$?
check "--version prints the project's version and exits 0" \
  '[ $rc -eq 0 ] && [ -n "$version" ] && [ "$(cat "$work/out")" = "ballrace $version" ] && [ ! -s "$work/err" ]'

"$game" --no-such-flag >"$work/out" 2>"$work/err"; rc=$?
check "a wrong flag exits 2" '[ $rc -eq 2 ]'
check "a wrong flag prints one error line, then the usage" \
  '[ "$(grep -c "^error:" "$work/err")" -eq 1 ] && head -1 "$work/err" | grep -q "no-such-flag" && grep -q "Usage: ballrace" "$work/err"'

"$game" --races abc >"$work/out" 2>"$work/err"; rc=$?
check "a flag with a bad value exits 2" '[ $rc -eq 2 ] && head -1 "$work/err" | grep -q "races"'

"$game" --autoplay=slow >"$work/out" 2>"$work/err"; rc=$?
check "a bot policy the game lacks exits 2 naming it" '[ $rc -eq 2 ] && head -1 "$work/err" | grep -q "slow"'

# Broken content stops the start with one line naming the file and exit code 2, before anything
# in the data folder is touched.
cp -r "$content" "$work/no-bets" && rm "$work/no-bets/bets.json"
"$game" --headless --autoplay --content "$work/no-bets" --data-dir "$work/never-made" >"$work/out" 2>"$work/err"; rc=$?
check "a missing content file: exit 2 and one error line naming it" \
  '[ $rc -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: $work/no-bets/bets.json: missing$" "$work/err"'
check "a missing content file leaves the data folder unmade" '[ ! -e "$work/never-made" ]'
mkdir -p "$work/kept"
"$game" --content "$content" --print-prefs --data-dir "$work/kept" >/dev/null 2>&1
cp -r "$content" "$work/bad-rank"
echo '{"playerOrder": -4, "botTiles": 20}' >"$work/bad-rank/ranking.json"
before=$(cd "$work/kept" && ls -A && md5sum *)
"$game" --headless --autoplay --content "$work/bad-rank" --data-dir "$work/kept" >"$work/out" 2>"$work/err"; rc=$?
after=$(cd "$work/kept" && ls -A && md5sum *)
check "a content value out of its range: exit 2 and one error line naming the file and member" \
  '[ $rc -eq 2 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: $work/bad-rank/ranking.json: playerOrder: " "$work/err"'
check "broken content leaves a data folder as it was" '[ "$before" = "$after" ]'

"$game" --headless --autoplay --content "$content" --data-dir "$work/not-made-either" \
  --record-audio "$work/round.mp3" >"$work/out" 2>"$work/err"; rc=$?
check "a recording in a format the game cannot write: exit 1, one error line naming it, no saves" \
  '[ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: cannot record sound to $work/round.mp3: the name must end in .wav or .ogg$" "$work/err" && [ ! -e "$work/not-made-either" ]'

touch "$work/plain-file"
"$game" --content "$content" --print-prefs --data-dir "$work/plain-file/saves" >"$work/out" 2>"$work/err"; rc=$?
check "an unusable data folder is one error line naming it, exit not zero" \
  '[ $rc -ne 0 ] && [ "$(grep -c "^error:" "$work/err")" -eq 1 ] && grep -q "plain-file/saves" "$work/err"'

head -c 4096 /dev/urandom >"$work/prefs.sqlite"
mkdir -p "$work/broken" && mv "$work/prefs.sqlite" "$work/broken/prefs.sqlite"
"$game" --content "$content" --print-prefs --data-dir "$work/broken" >"$work/out" 2>"$work/err"
check "a preference database that is not a database is moved aside with one log line" \
  '[ "$(grep -c "^\[storage\]" "$work/out")" -eq 1 ] && ls "$work/broken" | grep -q "prefs.sqlite.corrupt"'

# Waits up to thirty seconds for a condition: a loaded machine starts the game slowly.
await() { for _ in $(seq 300); do eval "$1" && return 0; sleep 0.1; done; return 1; }

# A running copy of the game holds a lock on the folder itself for its whole run; flock holds it
# here the same way. Unfinished writes name the process that writes them: this one's has ended.
mkdir -p "$work/shared"
"$game" --content "$content" --print-prefs --data-dir "$work/shared" >/dev/null 2>&1
ended=$(sh -c 'echo $$')
echo '{"money":' >"$work/shared/.partial-$ended-0-GameData.txt"
# Blocking: the probe below takes the lock for an instant too, and must not make the holder give up.
(exec 9<"$work/shared" && flock 9 && exec sleep 60) &
holder=$!
await '! flock --nonblock "$work/shared" true'
"$game" --content "$content" --print-prefs --data-dir "$work/shared" >"$work/out" 2>"$work/err"; rc=$?
check "a second copy of the game on the same data folder exits 1 with one error line naming the folder" \
  '[ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: another copy of the game is using the data folder $work/shared$" "$work/err"'
check "a second copy leaves the first one's unfinished writes alone" \
  '[ -e "$work/shared/.partial-$ended-0-GameData.txt" ]'
kill $holder; wait $holder 2>/dev/null; holder=
"$game" --content "$content" --print-prefs --data-dir "$work/shared" >"$work/out" 2>"$work/err"
check "with no copy running, start-up removes the unfinished writes of an earlier run" \
  '[ ! -e "$work/shared/.partial-$ended-0-GameData.txt" ] && grep -q "^\[storage\] removed .*partial-$ended-0-GameData.txt" "$work/out"'

# Another program holding the preference database: the game refuses to start and touches nothing.
if command -v sqlite3 >/dev/null; then
  mkdir -p "$work/locked"
  "$game" --content "$content" --print-prefs --data-dir "$work/locked" >/dev/null 2>&1
  mkfifo "$work/sql"
  sqlite3 "$work/locked/prefs.sqlite" <"$work/sql" >/dev/null 2>&1 &
  program=$!
  exec 3>"$work/sql"
  echo "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT 1;" >&3
  echo ".shell touch '$work/sql-holds'" >&3
  await '[ -e "$work/sql-holds" ]'
  before=$(cd "$work/locked" && ls -A && md5sum prefs.sqlite*)
  "$game" --content "$content" --print-prefs --data-dir "$work/locked" >"$work/out" 2>"$work/err"; rc=$?
  after=$(cd "$work/locked" && ls -A && md5sum prefs.sqlite*)
  check "a preference database another program holds: exit 1 and one error line saying so" \
    '[ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^error: the preference database $work/locked/prefs.sqlite is held by another copy of the game or another program" "$work/err"'
  check "a preference database another program holds is left as it is" '[ "$before" = "$after" ]'
  exec 3>&-
  wait $program; program=
else
  echo "skipped: no sqlite3 program here to hold a preference database with"
fi

# The store as a player who is not root meets it: a run as root left the database, or its
# write-ahead log, owned by root. The game refuses to start with one error line naming the file
# and why, and the progress on disk stays what the last session saved.
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: making files that a player cannot write needs root"
elif ! command -v setpriv >/dev/null; then
  echo "skipped: no setpriv here to play as a player who is not root"
else
  # A function runs in a shell of its own when sent to the background: the run killed below
  # starts setpriv itself.
  player() { setpriv --reuid 65534 --regid 65534 --clear-groups "$@"; }
  chmod 711 "$work"
  mkdir "$work/player" && chown 65534:65534 "$work/player"
  saves="$work/player/saves"
  player "$game" --headless --autoplay --races 1 --seed 1 --content "$content" --data-dir "$saves" >/dev/null 2>&1
  snapshot() { (cd "$saves" && ls -lA --time-style=+ && md5sum ./*); }
  refused() {
    before=$(snapshot)
    player "$game" --headless --autoplay --races 1 --content "$content" --data-dir "$saves" >"$work/out" 2>"$work/err"; rc=$?
    after=$(snapshot)
    [ $rc -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && [ ! -s "$work/out" ] && [ "$before" = "$after" ] &&
      grep -q "^error: the preference database $saves/$1 cannot be written (Permission denied, it belongs to root)" "$work/err"
  }
  chown root:root "$saves/prefs.sqlite"
  check "a preference database that root owns (644) is refused at the start, as the player, with one line" 'refused prefs.sqlite'
  chmod 600 "$saves/prefs.sqlite"
  check "a preference database that root owns (600) is refused at the start, as the player, with one line" 'refused prefs.sqlite'
  chown 65534:65534 "$saves/prefs.sqlite" && chmod 644 "$saves/prefs.sqlite"
  # A run killed while it plays leaves its write-ahead log and shared memory; root's are the player's to refuse.
  setpriv --reuid 65534 --regid 65534 --clear-groups \
    "$game" --headless --autoplay --content "$content" --data-dir "$saves" >"$work/out" 2>&1 &
  killed=$!
  await 'grep -q "^\[sdk\] game started" "$work/out"'
  kill -KILL $killed; wait $killed 2>/dev/null
  chown root:root "$saves/prefs.sqlite-wal" "$saves/prefs.sqlite-shm"
  check "a write-ahead log that root owns is refused at the start, as the player, with one line" 'refused prefs.sqlite-wal'
  chown 65534:65534 "$saves/prefs.sqlite-wal" "$saves/prefs.sqlite-shm"
  player "$game" --headless --autoplay --races 1 --content "$content" --data-dir "$saves" >/dev/null 2>"$work/err"; rc=$?
  check "the player plays on once the files are theirs again" '[ $rc -eq 0 ] && [ ! -s "$work/err" ]'
fi

[ $failures -eq 0 ]
