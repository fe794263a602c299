#!/usr/bin/env bash
# Sets up, builds the sanitizer build and runs every test (render tests under Xvfb), then
# builds the release preset (the game and the benchmarks) so that neither rots.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
JOBS=$(nproc)
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$JOBS"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The render tests need a display: give the whole run a virtual one. -noreset: by default the
# server resets when its last client leaves, and a test connecting during that reset fails
# with "Failed to open display".
xvfb-run -a -s "-screen 0 1280x720x24 -noreset" ctest --preset debug -j "$JOBS"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS"
