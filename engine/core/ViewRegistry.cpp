/*
 * Finds or creates the current runtime's registry, and measures how near a sphere is to the
 * closest published eye that would draw it.
 */
#include "engine/core/ViewRegistry.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

ViewRegistry& ViewRegistry::Get() {
    return *Runtime::Current().GetOrAddSystem<ViewRegistry>();
}

float ViewRegistry::SightDistance(const Vector3& center, float radius, int layer) const {
    if (views_.empty())
        return 0;
    // A layer outside 0 to 31 has no mask bit or table entry, so it skips the mask and uses
    // farDistance.
    const bool anyLayer = layer < 0 || layer >= 32;
    float best = kUnseen;
    for (const PublishedView& v : views_) {
        if (!anyLayer && !((v.cullingMask >> static_cast<unsigned>(layer)) & 1u))
            continue;
        const float d = glm::length(center - v.position);
        const float reach =
            anyLayer ? v.farDistance : v.layerDistances[static_cast<std::size_t>(layer)];
        if (d - radius > reach)
            continue;
        bool inside = true;
        // Only a sphere wholly behind a plane fails: with radius 2, a centre at -3 is out and one
        // at -1 stays in.
        for (const Vector4& p : v.planes)
            if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius) {
                inside = false;
                break;
            }
        if (inside)
            best = std::min(best, d);
    }
    return best;
}

}  // namespace Engine
