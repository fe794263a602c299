#pragma once
// Puts the player at the current level's start point when the game scene is created, and
// shows that start point's object (which may carry the level's own props and targets).
#include <vector>

#include "engine/core/Engine.h"

namespace Quorvale::Data::Levels {

class StartLevelPositions : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::Transform> playerTransform;
    std::vector<Engine::Ref<Engine::Transform>> startPosition;  // by catalogue index

    void Awake() override;
    // The start point of the catalogue's current level in this scene; null when it has none.
    Engine::Transform* CurrentStart() const;
};

}  // namespace Quorvale::Data::Levels
