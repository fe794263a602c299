#!/usr/bin/env bash
# Runs clang-tidy (the repo's .clang-tidy) over every C++ source of the tree and fails on any
# finding. It reads a compile_commands.json of its own (build/tidy: configured, never built;
# tests and benchmarks included), so it needs no build and does not disturb the presets.
#   bash scripts/clang-tidy.sh [FILE-REGEX]     e.g. 'engine/physics/'
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/tidy
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSNOUT_BUILD_TESTS=ON -DSNOUT_BUILD_BENCH=ON \
    -DSNOUT_WARNINGS_AS_ERRORS=OFF >/dev/null
filter=${1:-"$root/(engine|game|content|app|tests|bench|tools)/"}
jobs=${JOBS:-$(nproc)}
exec run-clang-tidy -quiet -p "$build" -j "$jobs" "$filter"
