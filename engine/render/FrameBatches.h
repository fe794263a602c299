#pragma once
// Culling and batching: turns a SceneView into instanced draw batches. Plain CPU code,
// shared by the GL and the null back end so headless runs cull and count the same way.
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
    Vector3 center{0};
    float radius = 0;
};

struct FrameBatches {
    std::vector<InstanceData> instances;   // opaque, then transparent, then shadow casters
    std::vector<DrawBatch> opaque;         // grouped by material, then mesh
    std::vector<DrawBatch> transparent;    // far to near
    std::vector<DrawBatch> shadowCasters;  // grouped by mesh
    std::vector<PointLight> pointLights;   // the ones that light this frame
    ShadowSetup shadow;
    Matrix4 view{1};
    Matrix4 projection{1};
    float drawDistanceScale = 1;
    int visibleItems = 0;
    int culledItems = 0;
    int shadowItems = 0;
    std::size_t triangles = 0;        // visible, instances included
    std::size_t shadowTriangles = 0;  // drawn into the shadow map

    void Clear();
};

// Shared material for draw items that came without one.
const Material& DefaultMaterial();

// Fits an orthographic light frustum around the part of the camera view within distance,
// snapped to shadow-map texels so the shadows do not swim as the camera moves.
ShadowSetup FitShadow(const CameraView& camera, float aspect, const DirectionalLight& sun,
                      float distance, int mapSize);

void BuildFrameBatches(const SceneView& view, const QualitySettings& quality, float aspect,
                       FrameBatches& out);

}  // namespace Engine::Render
