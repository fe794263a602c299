/*
 * Builds the matrices of a camera pose, uses them to map between world points and screen pixels,
 * and tests spheres against the planes of such a matrix. Both screen conversions derive the same
 * aspect from width and height, so they agree with each other.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render {

Matrix4 CameraView::ViewMatrix() const {
    // Inverse of the camera's rigid transform, then flip Z so +Z forward maps to GL's -Z.
    const Matrix4 rot = glm::mat4_cast(glm::conjugate(rotation));
    const Matrix4 view = rot * glm::translate(Matrix4(1), -position);
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * view;
}

Matrix4 CameraView::ProjectionMatrix(float aspect) const {
    // These limits keep the projection finite: a bad aspect becomes 1, and far stays beyond near.
    aspect = aspect > 1e-4f ? aspect : 1.0f;
    const float n = std::max(1e-4f, nearClip);
    const float f = std::max(n + 1e-3f, farClip);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::ortho(-w, w, -h, h, n, f);
    }
    const float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f) * Mathf::Deg2Rad;
    return glm::perspective(fov, aspect, n, f);
}

float CameraView::CullDistance(int layer) const {
    if (layer < 0 || layer >= 32)
        return farClip;
    const float d = layerCullDistances[static_cast<std::size_t>(layer)];
    // A layer can only shorten the range: with farClip 1000, 50 gives 50 and 5000 gives 1000.
    return d > 0 ? std::min(d, farClip) : farClip;
}

Vector3 CameraView::WorldToScreenPoint(Vector3 world, float width, float height) const {
    const Vector4 clip = ViewProjection(width / std::max(1.0f, height)) * Vector4(world, 1);
    const float depth = glm::dot(world - position, Forward());
    // A point in the plane of a perspective camera has no projection, so the pixel is a
    // placeholder; the depth is still real.
    if (std::fabs(clip.w) < 1e-6f)
        return {0, 0, depth};
    const Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height, depth};
}

Ray CameraView::ScreenPointToRay(Vector2 screen, float width, float height) const {
    const Matrix4 inv = glm::inverse(ViewProjection(width / std::max(1.0f, height)));
    const float x = screen.x / std::max(1.0f, width) * 2 - 1;
    const float y = 1 - screen.y / std::max(1.0f, height) * 2;
    // Unprojects the pixel on the near and far planes, so the ray starts on the near plane, not at
    // the camera position.
    Vector4 nearP = inv * Vector4(x, y, -1, 1);
    Vector4 farP = inv * Vector4(x, y, 1, 1);
    const Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
    return {a, Normalized(b - a)};
}

Frustum Frustum::FromMatrix(const Matrix4& m) {
    Frustum f;
    const Vector4 r0 = glm::row(m, 0), r1 = glm::row(m, 1), r2 = glm::row(m, 2),
                  r3 = glm::row(m, 3);
    // Clip space keeps -w <= x <= w, and likewise y and z, so each plane is row 3 plus or minus
    // another row.
    f.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : f.planes) {
        const float len = glm::length(Vector3(p));
        // Unit normals make the plane equation a world distance that can be compared with a
        // radius.
        if (len > 0)
            p /= len;
    }
    return f;
}

bool Frustum::IntersectsSphere(Vector3 c, float radius) const {
    for (const auto& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -radius)
            return false;
    return true;
}

}  // namespace Engine::Render
