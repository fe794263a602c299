#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format (with the repo's .clang-format) makes.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find engine game content app tests bench tools \( -name '*.cpp' -o -name '*.h' \) -type f | sort)
bad=$(clang-format --dry-run "${files[@]}" 2>&1 | grep -o '^[^:]*: warning' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "Not formatted (run: clang-format -i <file>):"
  echo "$bad"
  exit 1
fi
echo "format: ${#files[@]} files formatted"
