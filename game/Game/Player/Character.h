#pragma once
// The body of the player's robot pig: every physics step it turns the control values into
// tank-style driving, turning on the spot, jumps and melee attacks, each gated by a ground
// test and short cooldowns. Holds the health through CharacterStats, takes hits, and makes
// the jetpack and the bazooka available.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/Game/IDamagable.h"
#include "game/Game/Player/IControlable.h"

namespace Engine {
class Rigidbody;
}
namespace Engine::UI {
class Text;
}

namespace Quorvale::Game {

class Bazooka;
class CharacterDamager;
class CharacterStats;
class ChracterAnimator;
class Jetpack;

class Character : public Engine::Component, public IControlable, public IDamagable {
public:
    static constexpr const char* GET_HIT_SOUND = "get_hit";
    static constexpr const char* JUMP_SOUND = "jump";
    static const std::vector<std::string>& ATTACK_SOUNDS();

    void Awake() override;
    // The per-step control logic; the jetpack also runs it directly.
    void FixedUpdate() override;

    void Move(float vertical, float horizontal);
    void GetHit(IDamagable* damager, float damage) override;
    void AddHealth(float v);
    Engine::Vector3 Position() const override;
    bool IsDead() const override;
    bool IsGrounded() const;

    float TimeJetpackEnabled() const { return timeJetpackEnabled; }
    void SetTimeJetpackEnabled(float v) { timeJetpackEnabled = v; }
    void ActivateJetpack(bool active);
    void EnableJetpack();
    void EnableBazooka();

    float Horizontal() const override { return horizontal_; }
    void SetHorizontal(float v) override { horizontal_ = v; }
    float Vertical() const override { return vertical_; }
    void SetVertical(float v) override { vertical_ = v; }
    bool Fly() const override { return fly_; }
    void SetFly(bool v) override { fly_ = v; }
    bool Jump() const override { return jump_; }
    void SetJump(bool v) override { jump_ = v; }
    bool Attack() const override { return attack_; }
    void SetAttack(bool v) override { attack_ = v; }

    // Designer-set.
    Engine::Ref<Engine::GameObject> jetpackButton;
    Engine::Ref<Jetpack> jetpack;
    Engine::Ref<Engine::UI::Text> jetpackTimerText;
    float timeJetpackEnabled = 20;
    Engine::Ref<Engine::GameObject> jetpackGameobject;
    Engine::Ref<Bazooka> bazooka;
    Engine::Ref<CharacterDamager> damager;
    Engine::LayerMask groundMask = Engine::kDefaultRaycastLayers;
    std::vector<Engine::Ref<Engine::Transform>> checkGroundPos;
    Engine::Ref<ChracterAnimator> animator;
    Engine::Ref<Engine::Rigidbody> rb;
    Engine::Ref<CharacterStats> stats;

    bool justJumped = false;
    bool justAttacked = false;
    // Attacks started since the character was made (for run summaries and tools).
    int AttacksStarted() const { return attacksStarted_; }
    // Result of the ground test of the latest physics step.
    bool grounded = false;

    static constexpr float kGroundProbeRadius = 0.15f;
    static constexpr float kStickDeadZone = 0.2f;
    static constexpr float kTurnThreshold = 0.25f;
    static constexpr float kTurnDegreesPerSecond = 90.0f;
    static constexpr float kJumpCooldown = 0.8f;
    static constexpr float kAttackCooldown = 0.5f;

private:
    Engine::Routine JustJumpedCooldown();
    Engine::Routine JustAttackedCooldown();
    Engine::Routine CountdownJetpack();

    float horizontal_ = 0, vertical_ = 0;
    bool fly_ = false, jump_ = false, attack_ = false;
    int attacksStarted_ = 0;
    Engine::RoutineId countdownJetpack_;
};

}  // namespace Quorvale::Game
