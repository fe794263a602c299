#pragma once
// A camera on a scene object: looks along the object's forward (+Z). Cameras render in
// order of `depth`; the one tagged "MainCamera" (or else the first enabled) is main().
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/SceneView.h"

namespace Engine::Render {

class Camera : public Component {
public:
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    std::array<float, 32> layerCullDistances{};  // 0: the far plane
    std::uint32_t cullingMask = 0xffffffffu;
    float depth = 0.0f;
    ClearMode clearFlags = ClearMode::Sky;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
    Rect rect{0, 0, 1, 1};  // normalized viewport, origin top-left

    static Camera* main();
    // Enabled cameras sorted by depth (stable for equal depths).
    static std::vector<Camera*> allCameras();

    CameraView View() const;
    // Screen pixels of the current output (origin top-left); z = distance along forward.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Ray ScreenPointToRay(Vector2 screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Rect PixelRect() const;
    int slot_ = -1;
};

// Size of the frame being rendered, in pixels; set by the render system (1280x720 before).
Vector2 OutputSize();
void SetOutputSize(int width, int height);

}  // namespace Engine::Render
