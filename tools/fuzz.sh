#!/usr/bin/env bash
# Fuzzes every reader of outside text (saved records, GameData.txt, content files, OBJ pieces,
# imported saves, merged reports, race recordings) for the given seconds each (10 unless told),
# starting from the seed corpus in fuzz/corpus.
# The fuzz targets are built in the clang build; the inputs a run finds go to a scratch folder,
# so the checked-in corpus stays as it is. A crash, a sanitizer report, a hang (an input that
# takes over 5 s) or a reader's problem that is not one line stops the run, and the input that
# did it is kept under build/fuzz-findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-10}"
cmake -S . -B build/clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DBALLRACE_TESTS=OFF -DBALLRACE_BENCHMARKS=OFF \
  -DBALLRACE_FUZZ=ON >/dev/null
cmake --build build/clang --target fuzzers
mkdir -p build/fuzz-findings
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for seeds in fuzz/corpus/*/; do
  name="$(basename "$seeds")"
  mkdir -p "$scratch/$name"
  echo "fuzzing $name for $seconds s"
  if ! "build/clang/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="build/fuzz-findings/$name-" \
      "$scratch/$name" "$seeds" >"$scratch/$name.log" 2>&1; then
    tail -n 40 "$scratch/$name.log"
    echo "fuzz_$name failed; its input is in build/fuzz-findings" >&2
    exit 1
  fi
  grep -E '^stat::number_of_executed_units' "$scratch/$name.log" || true
done
