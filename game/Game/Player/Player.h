#pragma once
// A second, simpler body for the pig on the animal locomotion controller: its health and
// damage are the controller's life and attack strength; hits on it are ignored. It offers
// the same jetpack countdown as Character and plays a sound whenever the controller jumps.
#include <string>

#include "engine/core/Engine.h"
#include "game/Game/IDamagable.h"

namespace Engine::UI {
class Text;
}

namespace Quorvale::Game {

class AnimalLocomotion;
class Jetpack;

class Player : public Engine::Component, public IDamagable {
public:
    static constexpr const char* PIG_GET_HIT = "pigGetHit";
    static constexpr const char* PIG_JUMP = "pigJump";

    void Awake() override;
    void OnDisable() override;

    float Damage() const;
    float Health() const;
    void SetHealth(float value);
    float MaxHealth() const { return maxHealth; }
    // Writes both the stored maximum and the current life; no event.
    void SetMaxHealth(float value);

    void GetHit(IDamagable* /*damager*/, float /*damage*/) override {}
    Engine::Vector3 Position() const override { return transform()->position(); }
    bool IsDead() const override;

    float TimeJetpackEnabled() const { return timeJetpackEnabled; }
    void SetTimeJetpackEnabled(float v) { timeJetpackEnabled = v; }
    void ActivateJetpack(bool active);
    void EnableJetpack();
    void PlayJumpSound();

    // Designer-set.
    Engine::Ref<Engine::GameObject> jetpackButton;
    Engine::Ref<Jetpack> jetpack;
    Engine::Ref<Engine::UI::Text> jetpackTimerText;
    float timeJetpackEnabled = 20;
    Engine::Ref<Engine::GameObject> jetpackGameobject;

    float maxHealth = 0;
    Engine::Event<> HealthChanged;
    Engine::Ref<AnimalLocomotion> playerAnimal;

private:
    Engine::Routine CountdownJetpack();
    bool subscribed_ = false;
};

}  // namespace Quorvale::Game
