#pragma once
// Culling and batching: turns a SceneView into instanced draw batches. Plain CPU code,
// shared by the GL and the null back end so headless runs cull and count the same way.
#include <cstdint>
#include <vector>

#include "engine/render/Quality.h"
#include "engine/render/SceneView.h"

namespace Engine::Render {

struct InstanceData {
    Matrix4 model{1};
    Vector4 tint{1};
};

struct DrawBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

struct ShadowSetup {
    bool enabled = false;
    Matrix4 lightViewProjection{1};
    Vector3 center{0};  // the view slice's bounding sphere
    float radius = 0;
    // What the map covers, in the sun's view space (x, y across the map, z along the rays):
    // a later frame may keep the map while its own slice stays inside.
    Vector3 coverLo{0}, coverHi{0};
    Vector3 sunDirection{0, -1, 0};
    float distance = 0;
    int mapSize = 0;
    bool kept = false;  // the previous frame's fit, reused
};

// A caster counts as settled (drawn into the kept map) once its transform and mesh have not
// changed for this many frames: anything that moves now and then stays with the casters
// drawn every frame instead of throwing the kept map away at each move.
inline constexpr std::uint32_t kShadowSettleFrames = 60;

struct FrameBatches {
    std::vector<InstanceData> instances;    // opaque, then transparent, then shadow casters
    std::vector<DrawBatch> opaque;          // by material and mesh; nearest first, ground last
    std::vector<DrawBatch> transparent;     // far to near
    std::vector<DrawBatch> shadowCasters;   // moving casters, drawn every frame; by mesh
    std::vector<DrawBatch> settledCasters;  // drawn into the kept map when its key changes
    // Identifies what the settled casters put into the map (their meshes and places, the
    // light's projection): equal keys, equal maps.
    std::uint64_t settledKey = 0;
    std::vector<PointLight> pointLights;  // the ones that light this frame
    ShadowSetup shadow;
    Matrix4 view{1};
    Matrix4 projection{1};
    float drawDistanceScale = 1;
    int visibleItems = 0;
    int culledItems = 0;
    int hiddenAroundEye = 0;  // of culledItems: flagged items the near plane reached into
    int shadowItems = 0;
    int settledShadowItems = 0;       // of shadowItems
    std::size_t triangles = 0;        // visible, instances included
    std::size_t shadowTriangles = 0;  // drawn into the shadow map (settled ones included)
    std::size_t settledShadowTriangles = 0;
    ShadowSetup keptShadow;  // survives Clear(): the fit the next frame may reuse

    void Clear();
};

// A batch counts as ground when it is this many times wider than it is tall and lies below
// the eye: drawn after everything else, since nothing it could hide stands under it.
inline constexpr float kGroundFlatness = 8.0f;

// True when the item is ground below the eye in that sense; `top` is its highest point.
bool IsGroundBelow(const DrawItem& item, float eyeHeight, float& top);

// Shared material for draw items that came without one.
const Material& DefaultMaterial();

// Fits an orthographic light frustum around the part of the camera view within distance,
// snapped to shadow-map texels so the shadows do not swim as the camera moves. With a
// margin (a fraction of the slice's radius) the map reaches that far past the slice on
// every side, and `previous` is handed back unchanged (`kept`) while the slice stays
// inside it and it has not grown much coarser than a fresh fit would be.
ShadowSetup FitShadow(const CameraView& camera, float aspect, const DirectionalLight& sun,
                      float distance, int mapSize, float keepMargin = 0,
                      const ShadowSetup* previous = nullptr);

void BuildFrameBatches(const SceneView& view, const QualitySettings& quality, float aspect,
                       FrameBatches& out);

}  // namespace Engine::Render
