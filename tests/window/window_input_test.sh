#!/usr/bin/env bash
# Plays the windowed game through real X input events on a private virtual display, the way a
# keyboard and a mouse send them (XTEST through xdotool):
#   run 1: the remembered window size is used; holding S backs the pig away from the dummy in
#          front of it; F11 goes fullscreen;
#          Escape ends the run, which prints its summary and remembers fullscreen.
#   run 2: the game starts fullscreen; Alt+Enter goes back to the remembered size; a click on
#          the attack button strikes the dummy and pulling the on-screen joystick back drives
#          the pig, both at the canvas scale of the smaller window; the close button ends it.
# usage: window_input_test.sh GAME_BINARY SEND_CLOSE_REQUEST_BINARY
set -euo pipefail

if [ -z "${SNOUT_WINDOW_TEST_DISPLAY:-}" ]; then
    # Our own X server: no other test's window can take the focus or the pointer.
    export SNOUT_WINDOW_TEST_DISPLAY=1
    exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$@"
fi

GAME=$1
SEND_CLOSE=$2
for tool in xdotool jq; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (run scripts/setup.sh)"; exit 1; }
done

WORK=$(mktemp -d)
GAME_PID=""
cleanup() {
    if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then
        kill "$GAME_PID" 2>/dev/null || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
export SNOUT_DATA_DIR=$WORK/data SNOUT_CONFIG_DIR=$WORK/config
# The GL driver keeps a few allocations past exit (sanitizer builds would report them).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export ALSOFT_DRIVERS=null  # no sound card here
mkdir -p "$SNOUT_CONFIG_DIR"
PREFS=$SNOUT_CONFIG_DIR/preferences.json

fail() {
    echo "FAIL: $*"
    for f in "$WORK"/*.json "$WORK"/*.err; do
        [ -f "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }
    done
    exit 1
}

# Starts the game and waits until its window is mapped, focused and the scene runs.
start_game() {
    local run=$1
    : >"$WORK/$run.err"
    "$GAME" --scene arena --seconds 120 >"$WORK/$run.json" 2>"$WORK/$run.err" &
    GAME_PID=$!
    WID=$(timeout 60 xdotool search --sync --onlyvisible --pid "$GAME_PID" 2>/dev/null | head -n 1) ||
        fail "$run: no window appeared"
    [ -n "$WID" ] || fail "$run: no window appeared"
    for _ in $(seq 1 600); do
        grep -q "is running" "$WORK/$run.err" && break
        kill -0 "$GAME_PID" 2>/dev/null || fail "$run: the game ended before its first frame"
        sleep 0.1
    done
    grep -q "is running" "$WORK/$run.err" || fail "$run: the scene never started"
    xdotool mousemove --sync --window "$WID" 5 5
    xdotool windowfocus --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
    sleep 0.5
}

# Waits (bounded) for the game to end by itself; checks the exit code.
wait_game() {
    local run=$1
    for _ in $(seq 1 300); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "$run: the game did not end"
    local rc=0
    wait "$GAME_PID" || rc=$?
    GAME_PID=""
    [ "$rc" -eq 0 ] || fail "$run: exit code $rc"
    jq -e . "$WORK/$run.json" >/dev/null || fail "$run: no summary line"
}

# Waits (bounded) until the window has this size.
expect_size() {
    local run=$1 w=$2 h=$3 got=""
    for _ in $(seq 1 50); do
        got=$(xdotool getwindowgeometry "$WID" | sed -n 's/.*Geometry: //p')
        [ "$got" = "${w}x${h}" ] && return 0
        sleep 0.1
    done
    fail "$run: window is $got, expected ${w}x${h}"
}

# Horizontal distance the pig covered from its start in the arena.
driven() { jq '.pig.position as $p | (($p[0] * $p[0]) + ($p[2] * $p[2])) | sqrt' "$WORK/$1.json"; }

# Run 1: keyboard.
echo '{"windowWidth": 960, "windowHeight": 540, "windowMode": "windowed"}' >"$PREFS"
start_game keys
expect_size keys 960 540
xdotool keydown s
sleep 2
xdotool keyup s
xdotool key F11
expect_size keys 1280 720
xdotool key Escape
wait_game keys
dist=$(driven keys)
jq -e '.pig.position' "$WORK/keys.json" >/dev/null || fail "keys: the summary has no pig"
awk -v d="$dist" 'BEGIN { exit !(d > 1.5) }' || fail "keys: holding S drove the pig $dist m"
[ "$(jq -r .windowMode "$PREFS")" = fullscreen ] || fail "keys: fullscreen was not remembered"
[ "$(jq -r .windowWidth "$PREFS")" = 960 ] || fail "keys: the windowed width was not kept"
echo "keys: drove $dist m, fullscreen remembered"

# Run 2: pointer, at 3/4 of the 1280x720 reference canvas.
start_game pointer
expect_size pointer 1280 720
xdotool key alt+Return
expect_size pointer 960 540
# The attack button: 150 px from the right and bottom edges at the reference size.
xdotool mousemove --window "$WID" 847 427 mousedown 1
sleep 0.3
xdotool mouseup 1
sleep 0.5
# The joystick: press in the left half, pull back, hold.
xdotool mousemove --window "$WID" 240 300 mousedown 1
for y in 310 320 330 340 350 360 370; do
    xdotool mousemove --window "$WID" 240 "$y"
    sleep 0.05
done
sleep 2
xdotool mouseup 1
sleep 0.5
"$SEND_CLOSE" "$WID" || fail "pointer: could not send the close request"
wait_game pointer
dist=$(driven pointer)
awk -v d="$dist" 'BEGIN { exit !(d > 1.5) }' || fail "pointer: the joystick drove the pig $dist m"
attacks=$(jq '.pig.attacks' "$WORK/pointer.json")
[ "$attacks" -ge 1 ] || fail "pointer: the attack button made $attacks attacks"
hits=$(jq '[.dummies[] | select(.name == "Dummy0") | .hits] | first' "$WORK/pointer.json")
[ "$hits" -ge 1 ] || fail "pointer: the dummy in front was hit $hits times"
[ "$(jq -r .windowMode "$PREFS")" = windowed ] || fail "pointer: the window mode was not remembered"
echo "pointer: drove $dist m, $attacks attack(s), $hits hit(s), closed by the close button"
echo "PASS"
