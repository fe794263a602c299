#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format (with the repo's .clang-format) makes.
# usage: check-format.sh [FILE...]   (no files: every source of the tree)
set -euo pipefail
if [ $# -gt 0 ]; then
  files=("$@")
else
  cd "$(dirname "$0")/.."
  mapfile -t files < <(find engine game content app tests bench tools \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
fi
# clang-format reports each violation as "FILE:LINE:COL: warning: ..." (or error with --Werror).
bad=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' |
    cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "Not formatted (run: clang-format -i <file>):"
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} files formatted"
