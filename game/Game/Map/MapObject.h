#pragma once
// A map marker: hovers 50 units above its target, turned to the target's heading, and
// follows it once a second of real time (so it keeps up while the game is stopped).
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class MapObject : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;  // designer-set
    static constexpr float kHeight = 50;

    void Start() override;
    void Follow();

private:
    Engine::Routine FollowCr();
};

}  // namespace Quorvale::Game
