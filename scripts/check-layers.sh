#!/usr/bin/env bash
# Fails when a lower layer includes a higher one. Layers from the bottom: engine, game,
# content, app. An include names a layer by its first folder ("game/Game/Player/Character.h")
# or reaches it through "../".
#   bash scripts/check-layers.sh [ROOT]     (ROOT defaults to the repository)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

layers=(engine game content app)
sources=(--include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inl')
include_line='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]'
violations=0
checked=0

report() {  # file:line, included path, layer, higher layer
    echo "$1: includes $2 ($3 must not include $4)"
    violations=$((violations + 1))
}

for i in "${!layers[@]}"; do
    layer=${layers[$i]}
    [ -d "$layer" ] || continue
    higher=("${layers[@]:$((i + 1))}")
    checked=$((checked + $(grep -rlE "${sources[@]}" "$include_line" "$layer" | wc -l || true)))
    [ ${#higher[@]} -gt 0 ] || continue
    pattern=$(IFS='|'; echo "${higher[*]}")
    # Spelled from the repository root.
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        location=$(echo "$hit" | cut -d: -f1,2)
        path=$(echo "$hit" | sed -E 's/^[^:]*:[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/')
        report "$location" "$path" "$layer" "${path%%/*}"
    done < <(grep -rnE "${sources[@]}" "$include_line($pattern)/" "$layer" || true)
    # Reached through "../" from inside the layer.
    while IFS= read -r hit; do
        [ -n "$hit" ] || continue
        file=$(echo "$hit" | cut -d: -f1)
        location=$(echo "$hit" | cut -d: -f1,2)
        path=$(echo "$hit" | sed -E 's/^[^:]*:[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*)[">].*/\1/')
        target=$(realpath -m --relative-to=. "$(dirname "$file")/$path")
        top=${target%%/*}
        for h in "${higher[@]}"; do
            if [ "$top" = "$h" ]; then
                report "$location" "$path" "$layer" "$h"
            fi
        done
    done < <(grep -rnE "${sources[@]}" "$include_line[^\">]*\.\./" "$layer" || true)
done

if [ "$violations" -gt 0 ]; then
    echo "layers: $violations include(s) from a lower layer into a higher one"
    exit 1
fi
echo "layers: $checked files, no include from a lower layer into a higher one"
