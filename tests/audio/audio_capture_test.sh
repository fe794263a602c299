#!/usr/bin/env bash
# Records what the game really plays while the bot fights in the arena and measures it with
# sox: the mix must be audible (RMS and peak above a floor), never clip (peak below full
# scale), and carry more than a steady loop (the sound controller's effects come and go).
#   1. --audio-out: OpenAL Soft's loopback mixer, headless at the fixed 60 Hz clock.
#   2. OpenAL Soft's own wave writer (drivers = wave in an ALSOFT_CONF file), the normal
#      sound output of the windowed game, on a private virtual display.
# usage: audio_capture_test.sh GAME_BINARY
set -euo pipefail

GAME=$1
command -v sox >/dev/null || { echo "FAIL: sox is missing (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SNOUT_DATA_DIR=$WORK/data SNOUT_CONFIG_DIR=$WORK/config

fail() {
    echo "FAIL: $*"
    exit 1
}

# One sox statistic ("Maximum amplitude", "RMS     amplitude", "Length (seconds)", ...).
stat_of() { sox "$1" -n stat 2>&1 | awk -F: -v k="$2" '$1 ~ k { gsub(/ /, "", $2); print $2 }'; }

# check WAV MIN MAX LABEL: length in [MIN, MAX] s, floor, clipping, and the loudest second
# well above the median.
check() {
    local wav=$1 shortest=$2 longest=$3 label=$4
    [ -s "$wav" ] || fail "$label: no recording at $wav"
    local len peak_max peak_min rms
    len=$(stat_of "$wav" "^Length")
    peak_max=$(stat_of "$wav" "^Maximum amplitude")
    peak_min=$(stat_of "$wav" "^Minimum amplitude")
    rms=$(stat_of "$wav" "^RMS +amplitude")
    local peak
    peak=$(awk -v a="$peak_max" -v b="$peak_min" 'BEGIN { b = -b; print (a > b ? a : b) }')
    echo "$label: length ${len}s peak $peak rms $rms"
    awk -v l="$len" -v a="$shortest" -v b="$longest" 'BEGIN { exit !(l >= a && l <= b) }' ||
        fail "$label: recorded ${len}s, expected ${shortest}-${longest}s"
    awk -v p="$peak" 'BEGIN { exit !(p > 0.1) }' || fail "$label: peak $peak is too quiet"
    awk -v r="$rms" 'BEGIN { exit !(r > 0.01) }' || fail "$label: RMS $rms is too quiet"
    awk -v p="$peak" 'BEGIN { exit !(p < 1.0) }' || fail "$label: peak $peak clips"
    # Quarter-second RMS: effects start from quiet again and again; a lone loop never goes
    # quiet and a silent game never gets loud.
    local onsets
    onsets=$(for t in $(awk -v l="$len" 'BEGIN { for (t = 0; t + 0.25 <= l; t += 0.25) print t }'); do
        sox "$wav" -n trim "$t" 0.25 stat 2>&1 | awk -F: '$1 ~ /^RMS +amplitude/ { gsub(/ /, "", $2); print $2 }'
    done | awk 'BEGIN { quiet = 1 } { if ($1 < 0.005) quiet = 1; else if ($1 > 0.02 && quiet) { n++; quiet = 0 } }
                END { print n + 0 }')
    echo "$label: $onsets sounds started from quiet"
    [ "$onsets" -ge 3 ] || fail "$label: $onsets sounds started from quiet; expected the effects to come and go"
}

# 1. Headless, recorded through the loopback mixer.
"$GAME" --headless --scene arena --autoplay --seconds 10 --audio-out "$WORK/loopback.wav" >"$WORK/loopback.json" ||
    fail "loopback: the run failed"
check "$WORK/loopback.wav" 9.9 10.1 loopback

# 2. The windowed game's normal output, written by OpenAL Soft's wave back end. The window
# runs on the wall clock, so the recording lasts as long as the frames take: on a loaded
# machine that is longer than the game time, but never longer than the run itself.
cat >"$WORK/alsoft.conf" <<EOF
[general]
drivers = wave
sample-type = float32
output-limiter = false
[wave]
file = $WORK/wave.wav
EOF
# The GL driver keeps a few allocations past exit; leaks are checked by the headless run.
started=$(date +%s.%N)
ALSOFT_CONF=$WORK/alsoft.conf ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --scene arena --autoplay --seconds 5 >"$WORK/wave.json" 2>"$WORK/wave.err" ||
    { tail -n 20 "$WORK/wave.err"; fail "wave: the run failed"; }
ended=$(date +%s.%N)
wall=$(awk -v a="$started" -v b="$ended" 'BEGIN { printf "%.1f", b - a + 0.5 }')
echo "wave: the run took ${wall}s"
check "$WORK/wave.wav" 2 "$wall" wave
echo PASS
