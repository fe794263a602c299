#pragma once
// A pad of the arena that gives the pig its jetpack or its bazooka when it steps on it.
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/Game/Player/Character.h"

namespace Content::Arena {

class PickupPad : public Engine::Component {
public:
    enum class Gives { Jetpack, Bazooka };
    Gives gives = Gives::Jetpack;

    void OnTriggerEnter(Engine::Collider& other) override {
        auto* c = other.gameObject()->GetComponentInParent<Quorvale::Game::Character>();
        if (!c)
            return;
        if (gives == Gives::Jetpack)
            c->EnableJetpack();
        else
            c->EnableBazooka();
    }
};

}  // namespace Content::Arena
