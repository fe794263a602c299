#pragma once
// Shows a 3D stage through its own camera inside a UI rectangle: while the rectangle's object
// is active the stage is shown and the camera's viewport follows the rectangle on screen
// (whatever the window size); when it is hidden the stage and its camera are off.
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace Content {

class PreviewViewport : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    // Fits the camera's viewport to the rectangle now.
    void Fit();

    Engine::Ref<Engine::GameObject> stage;
    Engine::Ref<Engine::Render::Camera> camera;
};

}  // namespace Content
