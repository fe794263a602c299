/*
 * Runs an officer as a small state machine. Update chooses between idling, pursuing and attacking
 * from the target's distance, and SetState performs the entry action of the chosen state. Shots
 * come in separately through ShootEffects, which starts a delayed routine that deals the damage.
 * GetHit leads to Death, whose routine gives the body back after a delay, and OnEnable restores
 * health for the next use.
 */
#include "game/Game/Police/PoliceEnemy.h"

#include "engine/animation/Animator.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Population/PopulationSound.h"

namespace Quorvale::Game {
namespace {
const int kHurtParameter = Engine::Animator::StringToHash("Hurt");
}  // namespace

void PoliceEnemy::OnEnable() {
    enemy = nullptr;
    currHealth = health;
    HideFlash();
}

void PoliceEnemy::Start() {
    // Keeps the fighter set-up and the search for the player to one run, however often Start is
    // called.
    if (setUpDone_)
        return;
    setUpDone_ = true;
    SetUpFighter(*this, speed);
    enemy = Engine::FindObjectOfType<Character>();
}

void PoliceEnemy::OnDisable() {
    // The routines stop with the component: a flash shown now would stay lit on the body
    // the pool hands out next.
    StopAllCoroutines();
    HideFlash();
}

void PoliceEnemy::HideFlash() {
    if (Engine::GameObject* light = shootLight.get())
        light->SetActive(false);
}

void PoliceEnemy::Update() {
    // Without this a dead officer would be sent back to idling or pursuing while its body still
    // lies there.
    if (currHealth <= 0)
        return;
    if (!enemy || !IsInPursueRange(*this)) {
        SetState(State::Idle);
        return;
    }
    const bool inAttackRange = IsInAttackRange(*this);
    // An attack under way is left to its own routine, which ends it after attackTime. Losing the
    // target or the pursuit range is tested above and does interrupt it.
    if (currentState == State::Attacking)
        return;
    if (!inAttackRange) {
        SetState(State::Pursue);
        return;
    }
    if (CanAttack())
        SetState(State::Attack);
}

// Runs the entry action on every call, even for the current state. Attacking and Death start a
// routine each time, so callers must not repeat them.
void PoliceEnemy::SetState(State newState) {
    currentState = newState;
    switch (newState) {
        case State::Idle:
            EnterIdle();
            break;
        case State::Move:
            break;  // officers never patrol
        case State::Attack:
            BeginStrike(*this);
            // Attack lasts only for the strike's start; when the outer call returns, the state is
            // already Attacking.
            SetState(State::Attacking);
            break;
        case State::Death:
            EnterDeathPose();
            StartCoroutine(Death());
            break;
        case State::Pursue:
            // Pursuit runs at double speed: a speed of 3 gives 6.
            EnterPursue(2 * speed);
            break;
        case State::Attacking:
            StartCoroutine(Attacking());
            break;
    }
}

void PoliceEnemy::ShootEffects() {
    // Attack counts too, because the state is still Attack while BeginStrike runs.
    if (currentState == State::Attack || currentState == State::Attacking)
        StartCoroutine(DisableGunFlash());
}

// Fires the shot as well as ending the flash: damage, light and gunshot come 0.2 s after the call,
// and the light goes out at 0.4 s.
Engine::Routine PoliceEnemy::DisableGunFlash() {
    co_await Engine::WaitSeconds(kFlashSeconds);
    if (currHealth <= 0)
        co_return;  // shot down while drawing: no shot from a body
    Attack(damage);
    if (Engine::GameObject* light = shootLight.get())
        light->SetActive(true);
    if (!shootSound.empty())
        PopulationSound::Play(shootSound);
    co_await Engine::WaitSeconds(kFlashSeconds);
    HideFlash();
}

void PoliceEnemy::Attack(float dmg) {
    IDamagable* t = enemy.get();
    // The target may have gone during the delay before the shot; such a shot is not counted.
    if (!t)
        return;
    ++shotsFired_;
    ShowDamage(t->Position() + Engine::Vector3(0, 1, 0), dmg, "PoliceEnemy");
    t->GetHit(this, dmg);
    StartCoroutine(PlaySound());
}

Engine::Routine PoliceEnemy::PlaySound() {
    co_await Engine::WaitSeconds(kStrikeSoundDelay);
    PopulationSound::Play(ATTACK_SND);
}

Engine::Routine PoliceEnemy::Attacking() {
    co_await Engine::WaitSeconds(attackTime);
    SetState(State::Idle);
}

Engine::Routine PoliceEnemy::Death() {
    co_await Engine::WaitSeconds(kBodySeconds);
    GiveBack("PoliceEnemy");
}

void PoliceEnemy::GetHit(IDamagable* damager, float dmg) {
    // Hits on a body are ignored, so a death is started and reported once. With health 10 and hits
    // of 4, health goes 6, 2, -2; the third hit kills and a fourth does nothing.
    if (currHealth <= 0)
        return;
    // Gives an officer without a target its attacker to pursue; an existing target is kept.
    if (!enemy && damager)
        enemy = damager;
    currHealth -= dmg;
    ShowDamage(transform()->position() + Engine::Vector3(0, 1, 0), dmg, "PoliceEnemy");
    if (currHealth > 0) {
        PopulationSound::PlayAny(soundOnGetHit);
        if (Engine::Animator* anim = animator.get())
            if (anim->HasParameter(kHurtParameter))
                anim->SetTrigger(kHurtParameter);
        return;
    }
    PopulationSound::PlayAny(soundOnDie);
    // The shot routine may have lit the flash just before the killing hit.
    HideFlash();
    SetState(State::Death);
    ReportKill(*this);
}

}  // namespace Quorvale::Game
