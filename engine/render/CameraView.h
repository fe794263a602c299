#pragma once
// A view into the world. Cameras look along their local +Z with +Y up and +X to the right
// of the screen (the runtime's left-handed convention); the view matrix turns that into
// GL's right-handed clip space.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/RenderTypes.h"

namespace Engine::Render {

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
};

struct CameraView {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    // Per-layer cull distance; 0 means the far plane. Beyond it objects of that layer are
    // not drawn (scaled by the quality level's draw distance).
    std::array<float, 32> layerCullDistances{};
    // Objects on layers whose bit is clear are not drawn.
    std::uint32_t cullingMask = 0xffffffffu;

    Vector3 Forward() const { return rotation * Vector3(0, 0, 1); }
    Vector3 Up() const { return rotation * Vector3(0, 1, 0); }
    Vector3 Right() const { return rotation * Vector3(1, 0, 0); }
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    Matrix4 ViewProjection(float aspect) const { return ProjectionMatrix(aspect) * ViewMatrix(); }
    // Cull distance for a layer before quality scaling.
    float CullDistance(int layer) const;

    // Screen pixels: origin top-left, y down; z of the result is the distance along Forward.
    Vector3 WorldToScreenPoint(Vector3 world, float width, float height) const;
    Ray ScreenPointToRay(Vector2 screen, float width, float height) const;
};

// Six planes (x, y, z, d) with normals pointing inwards.
struct Frustum {
    std::array<Vector4, 6> planes{};
    static Frustum FromMatrix(const Matrix4& viewProjection);
    bool IntersectsSphere(Vector3 center, float radius) const;
};

}  // namespace Engine::Render
