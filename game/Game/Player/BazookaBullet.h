#pragma once
// The pooled rocket: flies straight for 6 s, explodes on every solid collider it enters,
// hits every damageable thing in a short swept sphere and throws tagged props away.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Game/IDamagable.h"

namespace Engine {
class Rigidbody;
}

namespace Quorvale::Game {

class BazookaBullet : public Engine::Component, public IDamagable {
public:
    static constexpr const char* interractionTag = "Destructible";
    static constexpr const char* buildingTag = "Building";
    static const std::vector<std::string>& Sounds();

    void Fire(const Engine::Vector3& dir);
    void DefaultInterraction(Engine::Collider& other, float explosionForce);
    void OnTriggerEnter(Engine::Collider& other) override;

    // Inert as a target: it only tells its victims where the blast came from.
    void GetHit(IDamagable* /*damager*/, float /*damage*/) override {}
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override { return true; }

    // Designer-set.
    float force = 40;
    Engine::Ref<Engine::Rigidbody> rb;
    std::string fxOnHit = "Explosion";
    float radius = 2;
    Engine::LayerMask mask = Engine::kDefaultRaycastLayers;

    Engine::Ref<Engine::GameObject> tempGO;
    Engine::Ref<IDamagable> tempDamagable;
    Engine::Ref<Engine::GameObject> fx;

    static constexpr float kLifetime = 6.0f;
    static constexpr float kDamage = 5.0f;
    static constexpr float kPropForce = 300.0f;
    static constexpr float kBuildingForce = 800.0f;
    static constexpr float kAddedBodyMass = 50.0f;
    static constexpr float kBodyRemoveDelay = 3.0f;
    static constexpr int kThrowScore = 3;

private:
    Engine::Routine DisableThis();
    Engine::Routine DestroyRigidbody(float delay, Engine::Ref<Engine::Rigidbody> body);
};

}  // namespace Quorvale::Game
