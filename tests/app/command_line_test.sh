#!/usr/bin/env bash
# The executable's start-up contract: usage, wrong flags and unusable save folders.
set -u
game="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }

"$game" --help >"$work/out" 2>"$work/err"; rc=$?
check "--help prints the usage and exits 0" '[ $rc -eq 0 ] && grep -q "Usage: ballrace" "$work/out"'

"$game" --no-such-flag >"$work/out" 2>"$work/err"; rc=$?
check "a wrong flag exits 2" '[ $rc -eq 2 ]'
check "a wrong flag prints one error line, then the usage" \
  '[ "$(grep -c "^error:" "$work/err")" -eq 1 ] && head -1 "$work/err" | grep -q "no-such-flag" && grep -q "Usage: ballrace" "$work/err"'

"$game" --races abc >"$work/out" 2>"$work/err"; rc=$?
check "a flag with a bad value exits 2" '[ $rc -eq 2 ] && head -1 "$work/err" | grep -q "races"'

touch "$work/plain-file"
"$game" --headless --data-dir "$work/plain-file/saves" >"$work/out" 2>"$work/err"; rc=$?
check "an unusable data folder is one error line naming it, exit not zero" \
  '[ $rc -ne 0 ] && [ "$(grep -c "^error:" "$work/err")" -eq 1 ] && grep -q "plain-file/saves" "$work/err"'

head -c 4096 /dev/urandom >"$work/prefs.sqlite"
mkdir -p "$work/broken" && mv "$work/prefs.sqlite" "$work/broken/prefs.sqlite"
"$game" --headless --data-dir "$work/broken" >"$work/out" 2>"$work/err"
check "a preference database that is not a database is moved aside with one log line" \
  '[ "$(grep -c "^\[storage\]" "$work/out")" -eq 1 ] && ls "$work/broken" | grep -q "prefs.sqlite.corrupt"'

[ $failures -eq 0 ]
