/*
 * Keeps the enabled cameras in a shared registry and converts between world points and pixels of
 * the whole output. The sorted list and the main camera are worked out from the registry on each
 * call. The conversions copy the camera's settings into a CameraView, let it work within the
 * viewport, and add or subtract the viewport's origin.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/ComponentRegistry.h"

namespace Engine::Render {
namespace {
Vector2 g_output{1280, 720};
}  // namespace

Vector2 OutputSize() {
    return g_output;
}
void SetOutputSize(int width, int height) {
    // Sizes below 1 are raised to 1, so a 0x0 request stores 1x1.
    g_output = {static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

Camera::~Camera() {
    ComponentRegistry<Camera>::Remove(slot_);
}
void Camera::OnEnable() {
    ComponentRegistry<Camera>::Add(this, slot_);
}
void Camera::OnDisable() {
    ComponentRegistry<Camera>::Remove(slot_);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out = ComponentRegistry<Camera>::All();
    // Registry order changes on removal; sort by depth, then by creation for a stable order.
    std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        if (a->depth != b->depth)
            return a->depth < b->depth;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : allCameras()) {
        // The list is sorted by depth, so the lowest tagged camera wins, and without a tag the
        // lowest camera does. With no enabled camera the result is null.
        if (c->CompareTag("MainCamera"))
            return c;
        if (!first)
            first = c;
    }
    return first;
}

CameraView Camera::View() const {
    CameraView v;
    const Transform* t = transform();
    v.position = t->position();
    v.rotation = t->rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.layerCullDistances = layerCullDistances;
    v.cullingMask = cullingMask;
    return v;
}

Rect Camera::PixelRect() const {
    const Vector2 out = OutputSize();
    // A rect of {0.5, 0, 0.5, 1} on a 1280x720 output gives {640, 0, 640, 720}.
    return {rect.x * out.x, rect.y * out.y, rect.width * out.x, rect.height * out.y};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Rect px = PixelRect();
    const Vector3 p = View().WorldToScreenPoint(world, px.width, px.height);
    return {p.x + px.x, p.y + px.y, p.z};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Rect px = PixelRect();
    return View().ScreenPointToRay({screen.x - px.x, screen.y - px.y}, px.width, px.height);
}

}  // namespace Engine::Render
