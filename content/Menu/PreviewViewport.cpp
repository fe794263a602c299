/*
 * Ties a stage and its camera to a UI rectangle: enabling and disabling switch the stage, and Fit
 * runs on enabling and in each LateUpdate.
 */
#include "content/Menu/PreviewViewport.h"

#include "engine/ui/RectTransform.h"

namespace Content {

void PreviewViewport::OnEnable() {
    if (Engine::GameObject* s = stage.get()) {
        s->SetActive(true);
    }
    Fit();
}

void PreviewViewport::OnDisable() {
    if (Engine::GameObject* s = stage.get()) {
        s->SetActive(false);
    }
}

void PreviewViewport::LateUpdate() {
    Fit();
}

void PreviewViewport::Fit() {
    auto* rect = GetComponent<Engine::UI::RectTransform>();
    Engine::Render::Camera* cam = camera.get();
    if (rect == nullptr || cam == nullptr) {
        return;
    }
    const Engine::Vector2 out = Engine::Render::OutputSize();
    if (out.x <= 0 || out.y <= 0) {
        return;
    }
    const Engine::Render::Rect r = rect->ScreenRect();
    // The viewport is given in fractions of the output: a rectangle starting at x 320 on an output
    // 1280 wide starts at 0.25.
    cam->rect = {r.x / out.x, r.y / out.y, r.width / out.x, r.height / out.y};
}

}  // namespace Content
