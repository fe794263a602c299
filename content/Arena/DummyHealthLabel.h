#pragma once
// The health of a target dummy shown over its head: "health / maximum" as world-space text
// that turns from green to red as the dummy takes hits, and a bar below it whose length
// follows the health. The label object turns (about the vertical) to face the main camera.
#include "content/Arena/TargetDummy.h"
#include "engine/core/Engine.h"

namespace Engine::Render {
class TextMesh;
}

namespace Content::Arena {

class DummyHealthLabel : public Engine::Component {
public:
    Engine::Ref<TargetDummy> dummy;
    Engine::Ref<Engine::Render::TextMesh> text;
    Engine::Ref<Engine::Transform> bar;  // scaled along x from 0 to 1
    float barLength = 1.0f;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Refresh();

private:
    bool subscribed_ = false;
};

}  // namespace Content::Arena
