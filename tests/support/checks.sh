# What every shell test of the game shares, sourced: `check WHAT CONDITION` evaluates the
# condition in the test's own shell, says "ok: WHAT" or "FAILED: WHAT", and counts the failures
# in `failures`, so that the test goes on to its end and tells every check that failed.
failures=0
check() { if eval "$2"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi; }
