/*
 * Carries out blows on a breakable prop. GetHit and the Destroyer trigger both end in Interract,
 * which makes sure there is a rigid body, runs the break step on the first blow and then applies
 * the push. ResetObject finishes the work after a delay, giving the effect back to its pool and
 * removing the body.
 */
#include "game/Game/Destruction/Destructible.h"

#include "engine/physics/Rigidbody.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Destruction/HitFeedback.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {

const std::vector<std::string>& Destructible::Sounds() {
    return HitSounds();
}

void Destructible::Start() {
    FindPopup(popup);
}

void Destructible::GetHit(IDamagable* damager, float /*damage*/) {
    // Every blow from a damageable pushes with the same force; without an attacker the prop
    // is thrown straight up.
    const Engine::Vector3 from = damager ? damager->Position() : Position();
    Interract(from, kHitForce);
}

void Destructible::Interract(const Engine::Vector3& destroyerPosition, float force) {
    // ResetObject may have destroyed the body since the last blow, in which case rb reads as null
    // and a body is looked up or added again.
    if (!rb) {
        rb = GetComponent<Engine::Rigidbody>();
        if (!rb) {
            Engine::Rigidbody* body = gameObject()->AddComponent<Engine::Rigidbody>();
            body->SetMass(kAddedBodyMass);
            rb = body;
        }
    }
    const Engine::Vector3 at = Position();
    if (destroyed) {
        StartCoroutine(ResetObject(kResetSeconds, nullptr));
    } else {
        // Nothing in this class clears the flag, so score, break sound and effect happen once per
        // prop.
        destroyed = true;
        if (GameState* hub = GameState::instance())
            hub->AddScores(kScore);
        ShowPoints(popup, at, kScore);
        if (!breakSound.empty())
            if (auto* sound = Sound::SoundController::Instance())
                sound->Play(breakSound, 1.0f, Engine::Random::Range(0.9f, 1.1f));
        if (!fxName.empty()) {
            Engine::GameObject* fx = nullptr;
            try {
                // Instance() throws as well when the scene has no pool manager, so it belongs
                // inside the try.
                fx = ObjectPoolManager::Instance()->Acquire(fxName, at,
                                                            Engine::Quaternion(1, 0, 0, 0));
            } catch (const Hushwell::HushwellPoolException&) {
                fx = nullptr;  // logged by the pool; the prop breaks without its effect
            }
            StartCoroutine(ResetObject(kResetSeconds, fx));
        }
    }
    PlayRandomSound(Sounds());
    // When GetHit has no attacker, both positions are equal and the direction is straight up, (0,
    // 1, 0).
    const Engine::Vector3 away =
        Engine::Normalized(at + 2.0f * Engine::Vec3::up - destroyerPosition);
    Engine::Rigidbody* body = rb.get();
    body->AddForce(away * force, Engine::ForceMode::Impulse);
    if (tumble != 0.0f) {
        // The axis is level and at right angles to the flight, so the prop rolls forward the way
        // it flies. A direction of (0.83, 0.55, 0) gives the axis (0, 0, -0.83); force 300 with
        // tumble 0.1 makes a torque impulse of about 25. A throw straight up gives a zero axis and
        // no spin.
        const Engine::Vector3 axis = glm::cross(Engine::Vec3::up, away);
        body->AddTorque(axis * (force * tumble), Engine::ForceMode::Impulse);
    }
}

Engine::Routine Destructible::ResetObject(float time, Engine::Ref<Engine::GameObject> fx) {
    co_await Engine::WaitSeconds(time);
    // Null when the blow left no effect or the effect was destroyed during the wait.
    if (Engine::GameObject* effect = fx.get()) {
        try {
            ObjectPoolManager::Instance()->Release(effect);
        } catch (const Hushwell::HushwellPoolException&) {
            // Logged by the pool.
        }
    }
    // Reached even when the release threw. An overlapping reset from another blow may have removed
    // the body already, hence the check.
    if (Engine::Rigidbody* body = rb.get())
        Engine::Object::Destroy(body);
}

}  // namespace Quorvale::Game
