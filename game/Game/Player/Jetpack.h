#pragma once
// Lets the pig fly while the jetpack is available: holding "Flying" lifts it off the ground
// and pushes it up and slightly forwards every physics step; the stick turns it in the air.
// Flames and an engine sound accompany the thrust.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Game/Player/PlayerActions.h"

namespace Engine {
class AudioSource;
class Rigidbody;
}  // namespace Engine
namespace Engine::Render {
class ParticleSystem;
}

namespace Quorvale::Game {

class Character;

class Jetpack : public Engine::Component {
public:
    static constexpr const char* FLYING = PlayerActions::kFly;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

    bool Active() const { return active; }
    // Stores the value and stops the flames; the sound is left alone.
    void SetActive(bool value);
    // In-air turning, the same rule as on the ground.
    void Move(float horizontal);

    // Designer-set.
    Engine::Ref<Engine::AudioSource> jetpackSound;
    Engine::ForceMode mode = Engine::ForceMode::Acceleration;
    float force = 15;
    std::vector<Engine::Ref<Engine::Render::ParticleSystem>> particles;

    Engine::Ref<Engine::Rigidbody> rb;
    Engine::Ref<Character> character;
    bool currentFlyState = false;
    Engine::Vector3 direction{0, 1, 0};
    bool flyingDown = false;
    bool flyingUp = false;
    bool active = false;

    // Upward kick (per second of step) when taking off from the ground.
    static constexpr float kTakeOffImpulse = 100.0f;

private:
    void StopParticles();
    void StopSound();
};

}  // namespace Quorvale::Game
