#pragma once
// A pooled floating text: it turns to the game camera, rises and fades out, then hands
// itself back to the controller that showed it.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::Render {
class TextMesh;
}

namespace Quorvale::Game {

class PopupController;

class Popup : public Engine::Component {
public:
    // Designer-set: rising speed in units per second.
    float speed = 1.0f;
    Engine::Ref<Engine::GameObject> popup;  // not used
    // The text; when not set, the first text mesh below the object is taken on enable.
    Engine::Ref<Engine::Render::TextMesh> textMesh;
    Engine::Ref<Engine::Transform> mainCameraTransform;  // not used
    Engine::Ref<PopupController> controller;
    // Designer-set: dark copies behind the text that outline it; they follow its text and
    // fade with it.
    std::vector<Engine::Ref<Engine::Render::TextMesh>> outline;
    Engine::Color outlineColor{0.08f, 0.08f, 0.1f, 1.0f};

    void OnEnable() override;

    void Show(PopupController* owner, const Engine::Vector3& position, const std::string& text,
              const Engine::Color& color, float time, float freezeTime);
    Engine::Routine FadeOutSmoothly(float time, float freezeTime, Engine::Color color);

private:
    void SetAlpha(const Engine::Color& color, float alpha);
    void GiveBack();
};

}  // namespace Quorvale::Game
