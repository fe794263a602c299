#!/usr/bin/env bash
# Sets up, builds the release game and starts it: a window where there is a display,
# otherwise the headless runner with the bot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target snoutbreaker
BIN=build/release/app/snoutbreaker
if [ -n "${DISPLAY:-}" ] && [ "${1:-}" != "--headless" ]; then
  exec "$BIN" "$@"
else
  [ "${1:-}" = "--headless" ] && shift
  exec "$BIN" --headless --level 1 --autoplay "$@"
fi
