#pragma once
// The pickup spawner of a game scene; pickups reach the player through it.
#include "engine/core/Engine.h"

namespace Quorvale::Game {

class Character;

class ItemController : public Engine::Component {
public:
    // Designer-set: the player character (the same one the hub holds).
    Engine::Ref<Character> player;
};

}  // namespace Quorvale::Game
