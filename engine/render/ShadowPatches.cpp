/*
 * Plans which blocks of a shadow map to save and where each goes in an atlas. CasterTexels
 * projects a caster's box to a block of texels; PlanShadowPatches takes a list of such blocks,
 * merges them, sorts what remains and tries growing atlas sizes until Pack fits them all. No state
 * is kept between calls.
 */
#include "engine/render/ShadowPatches.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {
namespace {

// Far edges are exclusive, so blocks that merely share a border do not overlap.
bool Overlap(const TexelRect& a, const TexelRect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

long Area(const TexelRect& r) {
    return static_cast<long>(r.w) * r.h;
}

TexelRect Union(const TexelRect& a, const TexelRect& b) {
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

// Rows of blocks, tallest first; false when they do not fit in `size` squared.
bool Pack(const std::vector<TexelRect>& rects, int size, std::vector<ShadowPatch>& out) {
    out.clear();
    int x = 0, y = 0, rowHeight = 0;
    for (const TexelRect& r : rects) {
        if (r.w > size)
            return false;
        if (x + r.w > size) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        if (y + r.h > size)
            return false;
        out.push_back({r, x, y});
        x += r.w;
        rowHeight = std::max(rowHeight, r.h);
    }
    return true;
}

}  // namespace

TexelRect CasterTexels(const Matrix4& lightViewProj, const Matrix4& model, const Bounds& bounds,
                       int mapSize) {
    const Matrix4 m = lightViewProj * model;
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    // The bits of i pick min or max on each axis, which visits all eight corners of the box.
    for (int i = 0; i < 8; ++i) {
        const Vector4 c =
            m * Vector4(i & 1 ? bounds.max.x : bounds.min.x, i & 2 ? bounds.max.y : bounds.min.y,
                        i & 4 ? bounds.max.z : bounds.min.z, 1.0f);
        // Written as a negation so that a w that is not a number also takes the whole map.
        if (!(c.w > 1e-6f))
            return {0, 0, mapSize, mapSize};
        for (int k = 0; k < 2; ++k) {
            const float texel = (c[k] / c.w * 0.5f + 0.5f) * static_cast<float>(mapSize);
            lo[k] = std::min(lo[k], texel);
            hi[k] = std::max(hi[k], texel);
        }
    }
    const float size = static_cast<float>(mapSize);
    // Far off the map (or not a number): nothing to save.
    if (!(hi[0] >= -1.0f && lo[0] <= size + 1.0f && hi[1] >= -1.0f && lo[1] <= size + 1.0f))
        return {};
    // Clamped while still a float, because converting an out-of-range float to int is undefined.
    auto clampTexel = [&](float t) { return static_cast<int>(std::clamp(t, 0.0f, size)); };
    // Texels 10.3 to 12.6 become 9 to 14: rounded outwards, then one more on each side.
    const int x0 = clampTexel(std::floor(lo[0]) - 1.0f), x1 = clampTexel(std::ceil(hi[0]) + 1.0f);
    const int y0 = clampTexel(std::floor(lo[1]) - 1.0f), y1 = clampTexel(std::ceil(hi[1]) + 1.0f);
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void MergeOverlapping(std::vector<TexelRect>& rects) {
    rects.erase(
        std::remove_if(rects.begin(), rects.end(), [](const TexelRect& r) { return r.Empty(); }),
        rects.end());
    bool merged = true;
    // A block that grew at i may now pair with one before i, which this pass has left behind, so
    // passes repeat until none joins. Each join removes a block, so this ends.
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size();) {
                const TexelRect joined = Union(rects[i], rects[j]);
                // Two 10x10 blocks 2 texels apart in x join, as 12x10 is 120 against 200; shifted
                // by 8 both ways they need 18x18, or 324, and stay apart.
                if (Overlap(rects[i], rects[j]) &&
                    Area(joined) <= Area(rects[i]) + Area(rects[j])) {
                    rects[i] = joined;
                    rects[j] = rects.back();
                    rects.pop_back();
                    merged = true;
                    j = i + 1;  // the grown block may now meet earlier ones
                } else {
                    ++j;
                }
            }
    }
}

int PlanShadowPatches(std::vector<TexelRect> rects, int minSize, int maxSize,
                      std::vector<ShadowPatch>& out) {
    out.clear();
    MergeOverlapping(rects);
    // Tallest first, the block that opens a row fixes its height and later ones waste little.
    std::sort(rects.begin(), rects.end(), [](const TexelRect& a, const TexelRect& b) {
        return a.h != b.h ? a.h > b.h : a.w > b.w;
    });
    // With no blocks left the first size is returned, if within maxSize, and `out` stays empty.
    for (int size = std::max(1, minSize); size <= maxSize; size *= 2)
        if (Pack(rects, size, out))
            return size;
    // A failed Pack leaves the blocks it had already placed.
    out.clear();
    return 0;
}

}  // namespace Engine::Render
