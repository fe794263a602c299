#pragma once
// Base of everything the traffic spawner places (cars, pedestrians, street enemies): a travel
// speed, the spawner that placed it and the path point it is heading for. Move() runs every
// frame.
#include "engine/core/Engine.h"
#include "game/Foundation/Utils/Point.h"

namespace Quorvale::Game {

class TrafficController;

class MovingObject : public Engine::Component {
public:
    void Update() override { Move(); }

    float speed = 3;
    // Written by the spawner at every placement.
    Engine::Ref<TrafficController> controller;
    Engine::Ref<Utils::Point> target;

protected:
    virtual void Move() = 0;
    // Back to the spawner, or (logged) straight to the pool when no spawner placed it.
    void GiveBack(const char* kind);
};

}  // namespace Quorvale::Game
