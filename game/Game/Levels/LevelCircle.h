#pragma once
// One ring of a chain flown through in the flying levels: passing it shows the next ring and
// hides this one; passing the last ring finishes the level.
#include "engine/core/Engine.h"

namespace Quorvale::Data::Levels {

class LevelCircle : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;

    // Designer-set.
    bool lastCircle = false;
    Engine::Ref<Engine::GameObject> nextCircle;

private:
    static constexpr const char* TAG = "Player";
};

}  // namespace Quorvale::Data::Levels
