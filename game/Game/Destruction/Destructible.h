#pragma once
// A prop that breaks once: the first blow scores, may leave a pooled effect behind and
// throws the prop with an impulse; later blows only push it again. Its rigid body (looked up
// or added with mass 50) is removed 5 s after a blow so that resting props stop simulating.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"

namespace Engine {
class Rigidbody;
}

namespace Quorvale::Game {

class PopupController;

class Destructible : public Engine::Component, public IDamagable {
public:
    static const std::vector<std::string>& Sounds();
    static constexpr int kScore = 5;
    static constexpr float kHitForce = 300.0f;
    static constexpr float kAddedBodyMass = 50.0f;
    static constexpr float kResetSeconds = 5.0f;

    // Designer-set: pool name of the effect left where the prop breaks ("" for none).
    std::string fxName;
    // Designer-set: a clip of the prop's own played when it breaks, over the hit sound ("" for
    // none).
    std::string breakSound;
    // Designer-set: spin given with every throw (impulse torque per unit of force), so
    // thrown props tumble; 0 throws them without spin.
    float tumble = 0.0f;
    // Designer-set: where the points float up; found in the scene when not set.
    Engine::Ref<PopupController> popup;

    void Start() override;
    void Interract(const Engine::Vector3& destroyerPosition, float force);

    void GetHit(IDamagable* damager, float damage) override;
    Engine::Vector3 Position() const override { return transform()->position(); }
    // Always true, so damage dealers that skip dead targets never pick a prop.
    bool IsDead() const override { return true; }

    bool Destroyed() const { return destroyed; }
    Engine::Rigidbody* Body() const { return rb.get(); }

private:
    Engine::Routine ResetObject(float time, Engine::Ref<Engine::GameObject> fx);

    Engine::Ref<Engine::Rigidbody> rb;
    bool destroyed = false;
};

}  // namespace Quorvale::Game
