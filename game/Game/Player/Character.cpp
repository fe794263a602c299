/*
 * Drives the pig from the stored control values. FixedUpdate refreshes the ground test and then
 * does at most one thing per step, in the order attack, drive, idle, jump; the two cooldown
 * coroutines clear the flags that hold it back. Damage, speed and jump force are read from
 * CharacterStats at the moment of use and count as 0 without it. EnableJetpack runs apart from
 * this as a restartable countdown that ends by switching the jetpack off.
 */
#include "game/Game/Player/Character.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/CharacterDamager.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Player/ChracterAnimator.h"
#include "game/Game/Player/Jetpack.h"
#include "game/Game/Player/SecondsCountdown.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {
namespace {

void PlaySound(const std::string& name) {
    const float volume = Engine::Random::Range(0.8f, 1.2f);
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    if (auto* sound = Sound::SoundController::Instance())
        sound->Play(name, volume, pitch);
}

void Show(Engine::GameObject* go, bool active) {
    if (go)
        go->SetActive(active);
}

}  // namespace

const std::vector<std::string>& Character::ATTACK_SOUNDS() {
    static const std::vector<std::string> sounds{"robotAttack"};
    return sounds;
}

void Character::Awake() {
    rb = GetComponent<Engine::Rigidbody>();
    stats = GetComponent<CharacterStats>();
    animator = GetComponent<ChracterAnimator>();
    damager = GetComponentInChildren<CharacterDamager>(false);
    ActivateJetpack(false);
}

// One touching probe is enough and empty entries are skipped; with no probes the pig never counts
// as grounded, which blocks driving, jumping and attacking.
bool Character::IsGrounded() const {
    for (const auto& probe : checkGroundPos) {
        const Engine::Transform* t = probe.get();
        if (!t)
            continue;
        if (Engine::Physics::CheckSphere(t->position(), kGroundProbeRadius, groundMask,
                                         Engine::QueryTriggerInteraction::Ignore))
            return true;
    }
    return false;
}

void Character::FixedUpdate() {
    // Refreshed before the attack cooldown can end the step, because Jetpack reads this field too.
    grounded = IsGrounded();
    if (justAttacked)
        return;
    ChracterAnimator* anim = animator.get();

    // A request made in the air stays set and starts the attack on landing, unless the flag is
    // cleared first.
    if (attack_ && grounded) {
        justAttacked = true;
        attack_ = false;
        ++attacksStarted_;
        StartCoroutine(JustAttackedCooldown());
        if (anim)
            anim->SetState(ChracterAnimator::State::Attack);
        if (CharacterDamager* d = damager.get())
            d->Attack(this, stats ? stats->Damage() : 0.0f);
        const auto& sounds = ATTACK_SOUNDS();
        PlaySound(sounds[static_cast<std::size_t>(
            Engine::Random::Range(0, static_cast<int>(sounds.size())))]);
        return;
    }

    const float v = vertical_, h = horizontal_;
    const bool deflected = std::fabs(v) > kStickDeadZone || std::fabs(h) > kStickDeadZone;
    // The velocity set by Move would wipe out a fresh jump while the probes still touch the
    // ground, so driving also waits for the 0.8 s jump cooldown.
    const bool free = grounded && !attack_ && !jump_ && !justJumped;
    if (deflected && free) {
        Move(v, h);
        if (anim)
            anim->SetState(ChracterAnimator::State::Move);
        return;
    }
    if (!deflected && free) {
        if (anim)
            anim->SetState(ChracterAnimator::State::Idle);
        return;
    }
    if (jump_ && grounded && !justJumped) {
        justJumped = true;
        jump_ = false;
        StartCoroutine(JustJumpedCooldown());
        if (Engine::Rigidbody* body = rb.get()) {
            // Normalizing (0, 2, 1) gives about (0, 0.89, 0.45), so an upright pig with jump force
            // 300 gets roughly 268 upwards and 134 forwards.
            const Engine::Vector3 dir =
                Engine::Normalized(transform()->forward() + 2.0f * transform()->up());
            body->AddForce(dir * (stats ? stats->JumpForce() : 0.0f), Engine::ForceMode::Impulse);
        }
        if (anim)
            anim->SetState(ChracterAnimator::State::InAir);
        PlaySound(JUMP_SOUND);
    }
    // Otherwise airborne or blocked by a cooldown: requests stay as they are.
}

void Character::Move(float vertical, float horizontal) {
    Engine::Rigidbody* body = rb.get();
    if (!body)
        return;
    const float speed = stats ? stats->Speed() : 0.0f;
    // Rotation and scale of the full local-to-world transform, no translation.
    const glm::mat3 linear(transform()->localToWorldMatrix());
    // Replaces the whole velocity, falling speed included. At speed 5 and vertical 0.5 the local
    // (0, 0, 2.5) becomes (2.5, 0, 0) for an unscaled pig facing +x; its scale would multiply
    // this.
    body->SetVelocity(linear * Engine::Vector3(0, 0, speed * vertical));
    if (std::fabs(horizontal) > kTurnThreshold) {
        // Full stick with a 0.02 s step turns 1.8 degrees; multiplying on the right makes it a
        // turn about the body's own up axis.
        const float degrees = kTurnDegreesPerSecond * horizontal * Engine::Time::deltaTime();
        body->MoveRotation(body->rotation() * Engine::AngleAxis(degrees, Engine::Vec3::up));
    }
}

void Character::GetHit(IDamagable* /*damager*/, float damage) {
    if (CharacterStats* s = stats.get())
        s->SetHealth(s->Health() - damage);
    PlaySound(GET_HIT_SOUND);
}

void Character::AddHealth(float v) {
    if (CharacterStats* s = stats.get())
        s->SetHealth(s->Health() + v);
}

Engine::Vector3 Character::Position() const {
    return transform()->position();
}

bool Character::IsDead() const {
    return stats && stats->Health() <= 0;
}

void Character::ActivateJetpack(bool active) {
    Show(jetpackButton.get(), active);
    if (Jetpack* j = jetpack.get())
        j->SetActive(active);
    Show(jetpackGameobject.get(), active);
    if (Engine::UI::Text* t = jetpackTimerText.get())
        Show(t->gameObject(), active);
}

void Character::EnableJetpack() {
    ActivateJetpack(true);
    // Enabling again 15 s into a 20 s countdown must drop the old routine, which would otherwise
    // switch the jetpack off after 5 s instead of a full 20 s.
    if (countdownJetpack_)
        StopCoroutine(countdownJetpack_);
    countdownJetpack_ = StartCoroutine(CountdownJetpack());
}

void Character::EnableBazooka() {
    if (Bazooka* b = bazooka.get())
        b->Enable(true);
}

Engine::Routine Character::JustJumpedCooldown() {
    co_await Engine::WaitSeconds(kJumpCooldown);
    justJumped = false;
}

Engine::Routine Character::JustAttackedCooldown() {
    co_await Engine::WaitSeconds(kAttackCooldown);
    justAttacked = false;
}

Engine::Routine Character::CountdownJetpack() {
    co_await SecondsCountdown(timeJetpackEnabled, jetpackTimerText);
    ActivateJetpack(false);
    // Jetpack's FixedUpdate returns early once inactive and would not clear this flag itself.
    if (Jetpack* j = jetpack.get())
        j->currentFlyState = false;
    countdownJetpack_ = {};
}

}  // namespace Quorvale::Game
