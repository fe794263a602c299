/*
 * Drives a traffic car along linked path points until a hit wrecks it. Move steers and advances
 * it, OnTriggerEnter rams the player and starts a recharge, and GetHit takes health until
 * Interract turns the car into a thrown wreck. The destroyed flag ends driving, ramming and
 * further hits, and OnEnable clears it for the next placement. Disabling stops the routines, a
 * pending recharge included, so OnEnable also sets canAttack again.
 */
#include "game/Game/Population/Car.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Population/DamageText.h"
#include "game/Game/Population/PopulationSound.h"
#include "game/Game/Population/TrafficController.h"

namespace Quorvale::Game {

Car::Car() : DAMAGE_STR(DamageText::Format(DAMAGE)) {}

void Car::OnEnable() {
    destroyed = false;
    rb = GetComponent<Engine::Rigidbody>();
    health = 1;
    if (Engine::Rigidbody* body = rb.get()) {
        // The spawner moves the car onto its point in this frame: not as a simulated body.
        body->SetIsKinematic(true);
        // Physics takes over one frame later; the routine checks the reference again after its
        // wait, as the body may be gone by then.
        StartCoroutine(NonRigidbodyCar(rb));
    }
    canAttack = true;
    warned_ = false;
}

void Car::OnDisable() {
    StopAllCoroutines();
}

Engine::Routine Car::NonRigidbodyCar(Engine::Ref<Engine::Rigidbody> body) {
    co_await Engine::NextFrame();
    if (Engine::Rigidbody* b = body.get())
        b->SetIsKinematic(false);
}

void Car::WarnOnce(const std::string& what) {
    if (warned_)
        return;
    warned_ = true;
    Engine::Log::Warning("Car '" + name() + "': " + what);
}

void Car::Move() {
    if (destroyed)
        return;
    const Utils::Point* point = target.get();
    if (!point) {
        WarnOnce("no path point to drive to; it stands still");
        return;
    }
    Engine::Transform* t = transform();
    const Engine::Vector3 d = point->transform()->position() - t->position();
    const float dt = Engine::Time::deltaTime();
    // A zero direction gives nothing to look along, so the turn is skipped when the car sits
    // exactly on its point.
    if (Engine::SqrMagnitude(d) > 0) {
        // The share of the remaining turn made this frame: at 0.02 s and damping 1 it is 2
        // percent, and the clamp keeps a long frame from overshooting.
        const float k = Engine::Mathf::Clamp01(dt * damping);
        t->SetRotation(glm::slerp(t->rotation(), Engine::LookRotation(d, Engine::Vec3::up), k));
    }
    // Within 3 units the car changes target and does not advance until the next call. Past the
    // last point the target is empty and the car stands still.
    if (Engine::Magnitude(d) <= kSwitchDistance) {
        target = point->nextPoint;
        if (!target)
            WarnOnce("path point '" + point->name() + "' has no next point; it stops there");
        return;
    }
    t->Translate(Engine::Vector3(0, 0, speed * dt));
}

void Car::OnTriggerEnter(Engine::Collider& other) {
    if (destroyed || !canAttack)
        return;
    Engine::GameObject* go = other.gameObject();
    if (go->tag().find(TAG) == std::string::npos)
        return;
    // Body and victim are looked up through the parents, so a tagged collider on a child object
    // still reaches the player.
    if (Engine::Rigidbody* body = go->GetComponentInParent<Engine::Rigidbody>()) {
        const Engine::Vector3 u = Engine::Normalized(body->position() - transform()->position());
        const Engine::Vector3 k = Engine::Normalized(u + Engine::Vec3::up);
        body->AddForce(k * accidentForce, Engine::ForceMode::Impulse);
    }
    IDamagable* victim = go->GetComponentInParent<IDamagable>();
    if (!victim) {
        // Something tagged as the player that cannot be hurt: knocked, nothing more.
        WarnOnce("rammed '" + go->name() + "', which cannot be hurt");
    } else {
        DamageText::Show(controller.get(), victim->Position(), DAMAGE_STR, "Car");
        victim->GetHit(this, DAMAGE);
    }
    canAttack = false;
    StartCoroutine(RechargeAttack());
}

Engine::Routine Car::RechargeAttack() {
    co_await Engine::WaitSeconds(kRechargeSeconds);
    canAttack = true;
}

void Car::GetHit(IDamagable* damager, float dmg) {
    if (destroyed)
        return;
    health -= dmg;
    if (health <= 0) {
        // Interract counts the wreck and throws it, while the score and the timed return start
        // here. The destroyed flag it sets makes this branch run once per placement.
        Interract(damager ? damager->Position() : transform()->position(), destructionForce);
        StartCoroutine(ReturningInPull());
        if (GameState* hub = GameState::instance())
            hub->AddScores(10);
        PopulationSound::Play(WRECK_SOUND);
    }
    PopulationSound::Play(HIT_SOUND);
}

void Car::Interract(const Engine::Vector3& destroyerPosition, float force) {
    if (!rb) {
        rb = GetComponent<Engine::Rigidbody>();
        if (!rb) {
            // A car without a body gets one here, since the impulse below needs something to act
            // on.
            auto* body = gameObject()->AddComponent<Engine::Rigidbody>();
            body->SetMass(kFallbackMass);
            rb = body;
        }
    }
    Engine::Rigidbody* body = rb.get();
    // Later calls skip this block and just push the wreck again, so it is counted once.
    if (!destroyed) {
        destroyed = true;
        if (GameState* hub = GameState::instance())
            hub->AddCarDestroyed();
        if (!onDestroyFx.empty()) {
            // The pool owns the effect's return: releasing the car early (a recall) stops the
            // car's routines, and a routine holding the effect would leak it from its pool.
            try {
                ObjectPoolManager* pool = ObjectPoolManager::Instance();
                if (Engine::GameObject* fx = pool->Acquire(onDestroyFx, transform()->position(),
                                                           Engine::Quaternion(1, 0, 0, 0)))
                    pool->Release(fx, kWreckSeconds);
            } catch (const Hushwell::HushwellPoolException&) {
                // logged by the pool: the wreck goes on without its effect
            }
        }
        if (wreckSpin > 0)
            body->AddTorque(Engine::Random::onUnitSphere() * wreckSpin, Engine::ForceMode::Impulse);
    }
    // The 2 units of height tilt the throw upwards even when the destroyer is level with the car;
    // a destroyerPosition equal to the car's own sends it straight up.
    const Engine::Vector3 dir =
        Engine::Normalized((transform()->position() + 2.0f * Engine::Vec3::up) - destroyerPosition);
    body->AddForce(dir * force, Engine::ForceMode::Impulse);
}

Engine::Routine Car::ReturningInPull() {
    co_await Engine::WaitSeconds(kWreckSeconds);
    GiveBack("Car");
}

Engine::Vector3 Car::Position() const {
    return transform()->position();
}

}  // namespace Quorvale::Game
