/*
 * Turns the fly button into thrust in two stages: Update samples it once per frame, and
 * FixedUpdate applies the latest sample at every physics step. Both do nothing until
 * SetActive(true) is called, which Character's ActivateJetpack does. On the ground, take-off goes
 * through Character's jump; in the air this class turns the pig itself.
 */
#include "game/Game/Player/Jetpack.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Game/Player/Character.h"

namespace Quorvale::Game {

void Jetpack::Start() {
    active = false;
    rb = GetComponent<Engine::Rigidbody>();
    character = GetComponent<Character>();
    StopParticles();
}

void Jetpack::OnEnable() {
    StopParticles();
    StopSound();
}

void Jetpack::OnDisable() {
    StopSound();
}

void Jetpack::SetActive(bool value) {
    active = value;
    StopParticles();
}

void Jetpack::StopParticles() {
    for (auto& p : particles)
        if (Engine::Render::ParticleSystem* ps = p.get())
            ps->Stop();
}

void Jetpack::StopSound() {
    if (Engine::AudioSource* s = jetpackSound.get(); s && s->isPlaying())
        s->Stop();
}

void Jetpack::Update() {
    if (!active)
        return;
    flyingDown = Engine::Input::GetButton(FLYING);
    flyingUp = !flyingDown;
}

void Jetpack::Move(float horizontal) {
    Engine::Rigidbody* body = rb.get();
    if (!body || std::fabs(horizontal) <= Character::kTurnThreshold)
        return;
    const float degrees = Character::kTurnDegreesPerSecond * horizontal * Engine::Time::deltaTime();
    body->MoveRotation(body->rotation() * Engine::AngleAxis(degrees, Engine::Vec3::up));
}

void Jetpack::FixedUpdate() {
    if (!active)
        return;
    Character* c = character.get();
    Engine::Rigidbody* body = rb.get();
    if (!c || !body)
        return;
    // On the ground Character's own Move does the turning; doing it here too would add the two
    // turns up.
    if (!c->grounded)
        Move(c->Horizontal());
    if (flyingDown) {
        currentFlyState = true;
        if (c->grounded) {
            // Take off through the character's own jump (when its cooldown allows).
            c->SetJump(true);
            // Runs the character's step now so that the jump can start within this one. Its jump
            // cooldown keeps repeated calls from adding further jump impulses.
            c->FixedUpdate();
            body->AddForce(Engine::Vec3::up * kTakeOffImpulse * Engine::Time::fixedDeltaTime(),
                           Engine::ForceMode::Impulse);
        }
        for (auto& p : particles)
            if (Engine::Render::ParticleSystem* ps = p.get(); ps && !ps->isPlaying())
                ps->Play();
        if (Engine::AudioSource* s = jetpackSound.get(); s && !s->isPlaying())
            s->Play();
    }
    if (flyingUp) {
        currentFlyState = false;
        StopParticles();
        StopSound();
    }
    if (currentFlyState) {
        // (0, 1, 0.2) normalized is about (0, 0.98, 0.2), so in the default mode force 15 gives an
        // acceleration of 14.7 upwards, more than standard gravity, and 2.9 forwards.
        direction = Engine::Normalized(Engine::Vec3::up + transform()->forward() / 5.0f);
        body->AddForce(direction * force, mode);
    }
}

}  // namespace Quorvale::Game
