#!/usr/bin/env bash
# The layer check passes on a copy of the tree and fails on each include planted into a copy
# from a lower layer into a higher one; includes that go downwards still pass.
#   bash tests/layers/CheckLayersTest.sh CHECK_SCRIPT SOURCE_ROOT
set -uo pipefail
check=$1
src=$2
work=${SNOUT_TEST_TMP:-$(mktemp -d)}/check-layers
rm -rf "$work"
mkdir -p "$work"
base=$work/base
mkdir -p "$base"
for layer in engine game content app; do
    cp -r "$src/$layer" "$base/$layer"
done
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# run_case NAME EXPECT(pass|fail) FILE LINE [WANT_IN_OUTPUT]
# Plants LINE at the end of FILE (created when missing) in a fresh copy of the tree.
run_case() {
    local name=$1 expect=$2 file=$3 line=$4 want=${5:-}
    local dir=$work/$name
    rm -rf "$dir"
    cp -r "$base" "$dir"
    mkdir -p "$(dirname "$dir/$file")"
    printf '%s\n' "$line" >>"$dir/$file"
    local out rc
    out=$(bash "$check" "$dir" 2>&1)
    rc=$?
    if [ "$expect" = pass ] && [ $rc -ne 0 ]; then
        fail "$name: expected to pass, got exit $rc: $out"
    elif [ "$expect" = fail ] && [ $rc -eq 0 ]; then
        fail "$name: planted include not caught: $out"
    elif [ -n "$want" ] && ! grep -qF -- "$want" <<<"$out"; then
        fail "$name: output does not name '$want': $out"
    else
        echo "ok: $name"
    fi
    rm -rf "$dir"
}

out=$(bash "$check" "$base" 2>&1) || fail "the unchanged tree fails: $out"

physics_source=$(cd "$base" && ls engine/physics/*.cpp | head -n1)

#        name                       expect file                             planted line                                      reported as
run_case engine-includes-game       fail   engine/core/Planted.h            '#include "game/Foundation/Utils/Planted.h"'     'engine/core/Planted.h:1: includes game/Foundation/Utils/Planted.h (engine must not include game)'
run_case engine-includes-content    fail   "$physics_source"                '#include <content/Content.h>'                    "$physics_source:"
run_case engine-includes-app        fail   engine/render/Planted.cpp        '#include "app/GameRunner.h"'                     '(engine must not include app)'
run_case engine-spaced-directive    fail   engine/ui/Planted.h              '  #  include "game/Data/GameData.h"'            '(engine must not include game)'
run_case engine-relative-escape     fail   engine/core/Planted.cpp          '#include "../../game/Data/GameData.h"'          '(engine must not include game)'
run_case game-includes-content      fail   game/Game/Planted.h              '#include "content/Content.h"'                    'game/Game/Planted.h:1: includes content/Content.h (game must not include content)'
run_case game-includes-app          fail   game/Data/Planted.cpp            '#include "app/RunOptions.h"'                     '(game must not include app)'
run_case game-relative-escape       fail   game/Game/Player/Planted.cpp     '#include "../../../content/Content.h"'           '(game must not include content)'
run_case content-includes-app       fail   content/Planted.h                '#include "app/GameRunner.h"'                     '(content must not include app)'
run_case game-includes-engine       pass   game/Game/Planted.h              '#include "engine/core/Log.h"'
run_case content-includes-game      pass   content/Planted.h                '#include "game/Data/GameData.h"'
run_case app-includes-content       pass   app/Planted.cpp                  '#include "content/Content.h"'
run_case relative-within-engine     pass   engine/physics/Planted.cpp       '#include "../core/Log.h"'
run_case commented-out-include      pass   engine/core/Planted.h            '// #include "game/Data/GameData.h" is what engine code never does'

rm -rf "$work"
if [ $failures -gt 0 ]; then
    echo "$failures case(s) failed"
    exit 1
fi
echo "layer check: every planted include caught"
