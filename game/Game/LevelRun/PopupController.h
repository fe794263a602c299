#pragma once
// Shows floating world-space texts (points, damage, "+1") taken from the pool "Popup" and
// gives them back when they have faded.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::Render {
class Camera;
}

namespace Quorvale::Game {

class PopupController : public Engine::Component {
public:
    static constexpr const char* kPoolName = "Popup";

    // The popups shown now.
    std::vector<Engine::Ref<Engine::GameObject>> popups;
    // Designer-set: the camera the popups turn to.
    Engine::Ref<Engine::Render::Camera> gameCamera;

    void Start() override;

    // A text rising from `position` in `color`, fading over `time` after standing still for
    // `freezeTime`. A text that cannot be shown (no pool, an exhausted pool) is logged and
    // skipped: the caller always goes on.
    void Show(const Engine::Vector3& position, const std::string& text, const Engine::Color& color,
              float time, float freezeTime);
    // Drops the object from `popups` and releases it to the pool in any case.
    void Release(Engine::GameObject* gameobj);

    int SkippedCount() const { return skipped_; }

private:
    void Skip(const std::string& why);
    int skipped_ = 0;
};

}  // namespace Quorvale::Game
