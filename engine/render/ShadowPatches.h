#pragma once
// Moving shadow casters drawn straight into the kept shadow map: the texels they may cover
// are saved to a small atlas first and put back before the next frame, so the map needs no
// full-size copy while things move. Plain CPU planning; the GL back end does the copies.
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTypes.h"

namespace Engine::Render {

// A block of texels; x, y from the map's first texel (window coordinates, rows from the
// bottom). Empty when w or h is 0.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    int XMax() const { return x + w; }
    int YMax() const { return y + h; }
};

// Where saved texels of the map sit in the atlas.
struct ShadowPatch {
    TexelRect map;
    int atlasX = 0, atlasY = 0;
};

// Every texel of a `mapSize` square map that the box `bounds`, placed by `model`, can
// touch when drawn through `lightViewProj`, with a texel to spare on each side; clipped to
// the map, empty when the box lies beside it. The whole map when a corner is behind the
// projection (not the orthographic light's case).
TexelRect CasterTexels(const Matrix4& lightViewProj, const Matrix4& model, const Bounds& bounds,
                       int mapSize);

// Joins overlapping blocks into their common bounds where that takes no more texels than
// the two apart (a walker's parts share one patch), until no such pair is left. Blocks that
// only brush each other stay apart: a line of cars must not become the square around it.
// Saved blocks may overlap: each holds the map as it was, so they go back in any order.
void MergeOverlapping(std::vector<TexelRect>& rects);

// Merges `rects`, then lays them out in rows in the smallest square atlas, from `minSize`
// doubling up to `maxSize`, that holds them all. Returns that size with `out` filled, or 0
// (and `out` empty) when even `maxSize` is too small.
int PlanShadowPatches(std::vector<TexelRect> rects, int minSize, int maxSize,
                      std::vector<ShadowPatch>& out);

}  // namespace Engine::Render
