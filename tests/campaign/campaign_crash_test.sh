#!/usr/bin/env bash
# Crash safety of the campaign: the game is killed (SIGKILL) at random moments while the bot
# plays the campaign headless. After every kill the save file must be there and load (the
# save tool reads it), its completed levels must never shrink and must form an unbroken run
# from the first level, and the next start must pick up at the first level not yet won.
# Over the kills the progress has to grow: each start goes on from where the last one left.
# usage: campaign_crash_test.sh GAME_BINARY [--kills N] [--longest SECONDS] [--seed N]
set -euo pipefail

GAME=$1
shift
KILLS=20
LONGEST=""  # real seconds a run may live before its kill (default: as long as the first run)
SEED=1
while [ $# -gt 0 ]; do
    case $1 in
        --kills) KILLS=$2; shift 2 ;;
        --longest) LONGEST=$2; shift 2 ;;
        --seed) SEED=$2; shift 2 ;;
        *) echo "unknown option $1"; exit 2 ;;
    esac
done
command -v jq >/dev/null || { echo "FAIL: jq is missing (run scripts/setup.sh)"; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export SNOUT_DATA_DIR=$WORK/data SNOUT_CONFIG_DIR=$WORK/config
mkdir -p "$SNOUT_DATA_DIR" "$SNOUT_CONFIG_DIR"
SAVE=$SNOUT_DATA_DIR/robot.dat
RANDOM=$SEED

fail() {
    echo "FAIL: $*"
    [ -f "$SNOUT_DATA_DIR/snoutbreaker.log" ] && tail -n 20 "$SNOUT_DATA_DIR/snoutbreaker.log"
    exit 1
}

# Completed levels in the save as 0/1 flags, e.g. "1 1 1 0 0".
completed_flags() {
    "$GAME" --print-save "$SAVE" 2>/dev/null |
        jq -r '.[] | select(.type == "Quorvale.Data.Levels.LevelSaveData") |
               .completedLevels | map(if . then 1 else 0 end) | join(" ")'
}
count_of() { local n=0; for f in $1; do n=$((n + f)); done; echo "$n"; }
# True when the flags are a run of 1s followed only by 0s.
is_prefix() { [[ " $1 " != *" 0 "*" 1 "* ]]; }

# The first save comes with the first won level; from then on there always is one.
started=$(date +%s.%N)
"$GAME" --headless --campaign --autoplay --ads watch --seconds 80 >"$WORK/first.json" 2>/dev/null ||
    fail "the first campaign run failed"
# A run may live as long as that first one took (80 game seconds, a level or two), so kills
# fall anywhere in a level's load, play and save whatever the build's speed.
[ -n "$LONGEST" ] || LONGEST=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { d = b - a; if (d < 2) d = 2; printf "%.3f", d }')
[ -f "$SAVE" ] || fail "no save after the first level"
flags=$(completed_flags) || fail "the first save does not load"
done_before=$(count_of "$flags")
[ "$done_before" -ge 1 ] || fail "the first run won no level"
first_done=$done_before
leftovers=0

for ((k = 1; k <= KILLS; k++)); do
    # A random moment: up to LONGEST real seconds into the run, in steps of a millisecond.
    delay=$(awk -v r=$RANDOM -v l="$LONGEST" 'BEGIN { printf "%.3f", (r / 32767) * l }')
    "$GAME" --headless --campaign --autoplay --ads watch --seed $((SEED + k)) \
        >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

    [ -f "$SAVE" ] || fail "kill $k (after ${delay}s): the save file is missing"
    flags=$(completed_flags) || fail "kill $k (after ${delay}s): the save does not load"
    done_now=$(count_of "$flags")
    [ "$done_now" -ge "$done_before" ] ||
        fail "kill $k (after ${delay}s): completed levels fell from $done_before to $done_now"
    is_prefix "$flags" || fail "kill $k: completed levels are not in order: $flags"
    # A write cut short leaves at most its temporary file beside the save.
    for tmp in "$SNOUT_DATA_DIR"/*.tmp-*; do
        [ -e "$tmp" ] && { leftovers=$((leftovers + 1)); rm -f "$tmp"; }
    done

    # The next start goes on at the first level not won.
    summary=$("$GAME" --headless --campaign --frames 2 2>/dev/null) || fail "kill $k: the next start failed"
    next=$(jq -r '.campaign.first_level' <<<"$summary")
    total=$(wc -w <<<"$flags")
    expected=$done_now
    [ "$done_now" -lt "$total" ] || expected=-1
    [ "$next" = "$expected" ] ||
        fail "kill $k: the next start begins at level $next, expected $expected ($flags)"
    done_before=$done_now
    if [ "$done_now" -eq "$total" ]; then
        echo "kill $k: the campaign is complete; starting over from a new save"
        rm -f "$SAVE"
        "$GAME" --headless --campaign --autoplay --ads watch --seconds 80 >/dev/null 2>&1 ||
            fail "a fresh campaign run failed"
        done_before=$(count_of "$(completed_flags)")
        first_done=0
    fi
done
# However the kills fell, a last start left to run goes on from the save: progress grows.
if [ "$done_before" -le "$first_done" ]; then
    "$GAME" --headless --campaign --autoplay --ads watch --seconds 80 >/dev/null 2>&1 ||
        fail "the last campaign run failed"
    done_before=$(count_of "$(completed_flags)")
fi
[ "$done_before" -gt "$first_done" ] ||
    fail "no progress over $KILLS kills and a last run: the starts do not go on from the save"
echo "PASS: $KILLS kills, the save always loaded, progress $first_done -> $done_before levels," \
    "$leftovers temporary files left by cut writes"
