#!/usr/bin/env bash
# The format check must fail on a badly formatted file and pass on a formatted one.
# usage: CheckFormatTest.sh CHECK_SCRIPT SOURCE_DIR
set -euo pipefail
CHECK=$1
SRC=$2
# Inside the source tree, so clang-format finds the repo's .clang-format.
WORK=$(mktemp -d "$SRC/build/format-check.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
printf 'int  x=1 ;\n' >"$WORK/Bad.cpp"
printf 'int x = 1;\n' >"$WORK/Good.cpp"
if bash "$CHECK" "$WORK/Bad.cpp" >"$WORK/out" 2>&1; then
  echo "FAIL: the check passed a badly formatted file"; exit 1
fi
grep -q "Bad.cpp" "$WORK/out" || { echo "FAIL: the check did not name the file"; cat "$WORK/out"; exit 1; }
bash "$CHECK" "$WORK/Good.cpp" >/dev/null || { echo "FAIL: the check refused a formatted file"; exit 1; }
echo "format check: fails on a bad file, passes a good one"
