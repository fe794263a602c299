/*
 * Turns trigger contacts into hits. OnTriggerEnter filters by tag, then leaves a prop with a
 * Destructible to do its own scoring, sound and push, or handles the object itself in
 * DefaultInterraction.
 */
#include "game/Game/Destruction/Destroyer.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/Destruction/HitFeedback.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Game {

const std::vector<std::string>& Destroyer::Sounds() {
    return HitSounds();
}

void Destroyer::Start() {
    FindPopup(popup);
}

void Destroyer::OnTriggerEnter(Engine::Collider& other) {
    Engine::GameObject* go = other.gameObject();
    if (go->tag().find(interractionTag) == std::string::npos)
        return;
    if (Destructible* prop = go->GetComponent<Destructible>()) {
        prop->Interract(transform()->position(), explosionForce);
        return;
    }
    DefaultInterraction(other);
}

void Destroyer::DefaultInterraction(Engine::Collider& other) {
    if (GameState* hub = GameState::instance())
        hub->AddScores(kThrowScore);
    Engine::GameObject* go = other.gameObject();
    Engine::Rigidbody* body = go->GetComponent<Engine::Rigidbody>();
    // A body that is already there keeps its own mass; just an added one gets kAddedBodyMass.
    if (!body) {
        body = go->AddComponent<Engine::Rigidbody>();
        body->SetMass(kAddedBodyMass);
    }
    const Engine::Vector3 at = go->transform()->position();
    ShowPoints(popup, at, kThrowScore);
    // Aiming at a point 2 above the object adds lift. With the trigger at the origin and the
    // object at (3, 0, 0), the direction is about (0.83, 0.55, 0), so a force of 300 gives an
    // impulse near (250, 166, 0).
    const Engine::Vector3 away =
        Engine::Normalized(at + 2.0f * Engine::Vec3::up - transform()->position());
    body->AddForce(away * explosionForce, Engine::ForceMode::Impulse);
    PlayRandomSound(Sounds());
    StartCoroutine(DestroyRigidbody(kBodyRemoveSeconds, body));
}

Engine::Routine Destroyer::DestroyRigidbody(float v, Engine::Ref<Engine::Rigidbody> rb) {
    co_await Engine::WaitSeconds(v);
    // The body may be destroyed during the wait; the Ref then reads as null and nothing is left to
    // do.
    if (Engine::Rigidbody* body = rb.get())
        Engine::Object::Destroy(body);
}

}  // namespace Quorvale::Game
