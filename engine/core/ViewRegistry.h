#pragma once
// The views the renderer drew last frame (frustum planes, eye, draw distances per layer),
// kept so that systems which run before drawing can skip work nobody would see: the poses
// of people off screen, for one. Without a renderer no view is ever published and every
// query answers "seen", so headless and tool runs behave as before.
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"

namespace Engine {

struct PublishedView {
    std::array<Vector4, 6> planes{};  // normals pointing inwards (x, y, z, d)
    Vector3 position{0};
    float farDistance = 0;                   // how far anything is drawn
    std::array<float, 32> layerDistances{};  // how far each layer is drawn
    std::uint32_t cullingMask = 0xffffffffu;
};

class ViewRegistry : public SceneSystem {
public:
    static constexpr float kUnseen = std::numeric_limits<float>::infinity();

    // The registry of the current runtime, created on first use.
    static ViewRegistry& Get();

    // Replaces the views with those of the frame being drawn.
    void BeginFrame() { views_.clear(); }
    void Add(const PublishedView& view) { views_.push_back(view); }
    const std::vector<PublishedView>& views() const { return views_; }
    bool HasViews() const { return !views_.empty(); }

    // Distance from the nearest eye that draws a sphere of this layer there, kUnseen when no
    // view draws it; 0 while nothing was published (everything counts as seen up close).
    float SightDistance(const Vector3& center, float radius, int layer) const;

private:
    std::vector<PublishedView> views_;
};

}  // namespace Engine
