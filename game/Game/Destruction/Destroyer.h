#pragma once
// A trigger that smashes what it touches: every object whose tag contains "Destructible" is
// thrown away from it. Props with a Destructible break through it; other tagged objects get a
// temporary rigid body (mass 50, removed after 3 s) and score 3 on every contact.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace Engine {
class Rigidbody;
}

namespace Quorvale::Game {

class PopupController;

class Destroyer : public Engine::Component {
public:
    static const std::vector<std::string>& Sounds();
    static constexpr const char* interractionTag = "Destructible";
    static constexpr int kThrowScore = 3;
    static constexpr float kAddedBodyMass = 50.0f;
    static constexpr float kBodyRemoveSeconds = 3.0f;

    // Designer-set: the impulse given to whatever the trigger touches.
    float explosionForce = 300.0f;
    // Designer-set: where the points of thrown objects float up; found when not set.
    Engine::Ref<PopupController> popup;

    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void DefaultInterraction(Engine::Collider& other);
    Engine::Routine DestroyRigidbody(float v, Engine::Ref<Engine::Rigidbody> rb);
};

}  // namespace Quorvale::Game
