#!/usr/bin/env bash
# Installs the build into a temporary prefix as a packager would, then starts the installed
# game from an unrelated folder, and again after moving the whole installed tree: both runs
# must read the installed content (never the source tree's) and finish with a summary.
#   bash tests/install/InstallTest.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
src=$2
work=${SNOUT_TEST_TMP:-$(mktemp -d)}/install
rm -rf "$work"
mkdir -p "$work/elsewhere"
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

if ! cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi

# What a packager gets.
[ -x "$prefix/bin/snoutbreaker" ] || fail "no executable at bin/snoutbreaker"
content=$prefix/share/snoutbreaker/content
for f in $(cd "$src/content" && find . -type f ! -name '*.cpp' ! -name '*.h' ! -name CMakeLists.txt); do
    cmp -s "$src/content/$f" "$content/$f" || fail "content file ${f#./} missing or different"
done
code=$(find "$content" \( -name '*.cpp' -o -name '*.h' -o -name CMakeLists.txt \) | head -n3)
[ -z "$code" ] || fail "source files installed as content: $code"
desktop=$prefix/share/applications/snoutbreaker.desktop
if [ -f "$desktop" ]; then
    for line in "[Desktop Entry]" "Type=Application" "Name=Snoutbreaker" \
        "Exec=$prefix/bin/snoutbreaker" "Icon=snoutbreaker" "Categories=Game;ActionGame;"; do
        grep -qxF -- "$line" "$desktop" || fail "desktop entry lacks '$line'"
    done
else
    fail "no desktop entry"
fi
for size in 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/snoutbreaker.png
    if [ ! -f "$icon" ]; then
        fail "no ${size}px icon"
        continue
    fi
    # PNG signature, then the IHDR width and height.
    header=$(od -An -tx1 -N24 "$icon" | tr -d ' \n')
    [ "${header:0:16}" = 89504e470d0a1a0a ] || fail "${size}px icon is not a PNG"
    [ $((16#${header:32:8})) -eq "$size" ] && [ $((16#${header:40:8})) -eq "$size" ] ||
        fail "${size}px icon has the wrong size"
done

# run_installed NAME BINARY CONTENT_DIR: starts the game from $work/elsewhere.
run_installed() {
    local name=$1 bin=$2 expect=$3
    local out=$work/$name
    mkdir -p "$out"
    (cd "$work/elsewhere" &&
        env -u SNOUT_CONTENT_DIR SNOUT_DATA_DIR="$out/data" SNOUT_CONFIG_DIR="$out/config" \
            "$bin" --headless --autoplay --seconds 3 >"$out/stdout" 2>"$out/stderr")
    local rc=$?
    [ $rc -eq 0 ] || fail "$name: exit $rc: $(tail -n5 "$out/stderr")"
    grep -q '"outcome"' "$out/stdout" || fail "$name: no summary: $(cat "$out/stdout")"
    grep -qF "Content from $expect" "$out/stderr" || fail "$name: content not read from $expect: $(grep -m1 'Content from' "$out/stderr")"
    if grep -qiE 'error|cannot|failed' "$out/stderr"; then
        fail "$name: errors logged: $(grep -m3 -iE 'error|cannot|failed' "$out/stderr")"
    fi
    echo "$name: $(tail -n1 "$out/stdout" | cut -c1-160)..."
}

real_prefix=$(realpath "$prefix")
run_installed installed "$prefix/bin/snoutbreaker" "$real_prefix/share/snoutbreaker/content"
mv "$prefix" "$work/moved"
run_installed moved "$work/moved/bin/snoutbreaker" "$(realpath "$work/moved")/share/snoutbreaker/content"

if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
rm -rf "$work"
echo "install: the installed game runs from another folder and finds its content"
