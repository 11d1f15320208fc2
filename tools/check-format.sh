#!/usr/bin/env bash
# Fails, naming the files, when a C++ file differs from the checked-in .clang-format layout.
# Fix them with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -uo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
report=$(clang-format --dry-run --Werror "${files[@]}" 2>&1)
if [ -n "$report" ]; then
  unformatted=$(grep -o '^[^:]*\.\(cpp\|h\)' <<<"$report" | sort -u | tr '\n' ' ')
  echo "error: these files differ from .clang-format: $unformatted" >&2
  exit 1
fi
echo "format: ${#files[@]} files follow .clang-format"
