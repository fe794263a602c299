/*
 * Carries one rocket from launch back to its pool. Fire gives the body its impulse and starts
 * DisableThis, whose timer is what ends the flight; OnTriggerEnter only spawns the effect and
 * deals the blast, so one flight can strike several times. Each object found by the blast is
 * either damaged through IDamagable or, if its tag matches, thrown by DefaultInterraction, which
 * later has the thrown body removed by DestroyRigidbody.
 */
#include "game/Game/Player/BazookaBullet.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {
namespace {

ObjectPoolManager* Pool() {
    try {
        return ObjectPoolManager::Instance();
    } catch (const Hushwell::HushwellPoolException&) {
        return nullptr;  // already logged by the pool
    }
}

bool TagContains(const Engine::GameObject& go, const char* part) {
    return go.tag().find(part) != std::string::npos;
}

}  // namespace

const std::vector<std::string>& BazookaBullet::Sounds() {
    static const std::vector<std::string> sounds{"explosion"};
    return sounds;
}

void BazookaBullet::Fire(const Engine::Vector3& dir) {
    // Calling Fire again before the lifetime is over must cancel the first timer, which would
    // otherwise release the rocket too early.
    StopAllCoroutines();
    if (Engine::Rigidbody* body = rb.get()) {
        // An impulse adds to the current velocity, so leftover speed has to go first.
        body->SetVelocity(Engine::Vector3(0));
        body->AddForce(dir * force, Engine::ForceMode::Impulse);
    }
    StartCoroutine(DisableThis());
}

Engine::Routine BazookaBullet::DisableThis() {
    co_await Engine::WaitSeconds(kLifetime);
    ObjectPoolManager* pool = Pool();
    if (!pool)
        co_return;
    try {
        if (Engine::GameObject* effect = fx.get())
            pool->Release(effect);
        pool->Release(gameObject());
    } catch (const Hushwell::HushwellPoolException&) {
        // Logged by the pool; the rocket stays where it is.
    }
    StopAllCoroutines();
}

void BazookaBullet::OnTriggerEnter(Engine::Collider& other) {
    if (other.isTrigger())
        return;
    const Engine::Vector3 origin = transform()->position();
    const Engine::Quaternion rotation = transform()->rotation();
    if (ObjectPoolManager* pool = Pool()) {
        try {
            fx = pool->Acquire(fxOnHit, origin, rotation);
        } catch (const Hushwell::HushwellPoolException&) {
            fx = nullptr;
        }
    }
    // Sweeps a sphere of the default radius 2 over 2 units forward, so it reaches from 2 behind
    // the rocket to 4 ahead of it.
    const std::vector<Engine::RaycastHit> hits =
        Engine::Physics::SphereCastAll(origin, radius, transform()->forward(), radius, mask,
                                       Engine::QueryTriggerInteraction::Ignore);
    for (const Engine::RaycastHit& hit : hits) {
        Engine::Collider* collider = hit.collider;
        if (!Engine::IsLive(collider))
            continue;
        Engine::GameObject* go = collider->gameObject();
        tempGO = go;
        IDamagable* d = go->GetComponent<IDamagable>();
        tempDamagable = d;
        if (d)
            d->GetHit(this, kDamage);
        else if (TagContains(*go, interractionTag))
            DefaultInterraction(*collider, kPropForce);
        else if (TagContains(*go, buildingTag))
            DefaultInterraction(*collider, kBuildingForce);
    }
}

void BazookaBullet::DefaultInterraction(Engine::Collider& other, float explosionForce) {
    if (GameState* hub = GameState::instance())
        hub->AddScores(kThrowScore);
    Engine::GameObject* go = other.gameObject();
    Engine::Rigidbody* body = go->GetComponent<Engine::Rigidbody>();
    if (!body) {
        // With mass 50, the impulse of 300 changes the speed by 6 units per second and 800 by 16.
        body = go->AddComponent<Engine::Rigidbody>();
        body->SetMass(kAddedBodyMass);
    }
    // Raising the target point by 2 adds lift to level hits: with the rocket at (0, 1, 0) and a
    // prop at (3, 1, 0) the sum is (3, 2, 0), about (0.83, 0.55, 0) normalized, or an impulse near
    // (250, 166, 0) at force 300.
    const Engine::Vector3 away = Engine::Normalized(
        other.transform()->position() + 2.0f * Engine::Vec3::up - transform()->position());
    body->AddForce(away * explosionForce, Engine::ForceMode::Impulse);
    const auto& sounds = Sounds();
    const std::string& name =
        sounds[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(sounds.size())))];
    const float volume = Engine::Random::Range(0.8f, 1.2f);
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    if (auto* sound = Sound::SoundController::Instance())
        sound->Play(name, volume, pitch);
    StartCoroutine(DestroyRigidbody(kBodyRemoveDelay, body));
}

// The tracked reference lives in the coroutine, so a body destroyed during the wait reads as null.
Engine::Routine BazookaBullet::DestroyRigidbody(float delay, Engine::Ref<Engine::Rigidbody> body) {
    co_await Engine::WaitSeconds(delay);
    if (Engine::Rigidbody* b = body.get())
        Engine::Object::Destroy(b);
}

}  // namespace Quorvale::Game
