#pragma once
// Authoring aid for placing objects; nothing in the game reads it.
#include <vector>

#include "engine/core/Engine.h"

class ObjectSpawner : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Transform>> objects;
    Engine::ObjectTemplate objectTemplate;
    int layerMask = 0;
};
