// An empty scene and a scene of many updating components, for smoke tests and timing.
#include "content/ContentRegistry.h"
#include "engine/core/Engine.h"

namespace Content {
namespace {

class Spinner : public Engine::Component {
public:
    void Update() override { angle_ += Engine::Time::deltaTime() * 90.0f; }

private:
    float angle_ = 0;
};

void Register() {
    Engine::SceneManager::RegisterScene(
        "empty", [](Engine::Scene& scene) { Engine::GameObject::Create("Root", &scene); });
    Engine::SceneManager::RegisterScene("stress-components", [](Engine::Scene& scene) {
        for (int i = 0; i < 10000; ++i)
            Engine::GameObject::Create("Spinner", &scene)->AddComponent<Spinner>();
    });
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content
