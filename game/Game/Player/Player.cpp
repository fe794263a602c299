/*
 * Ties the locomotion controller, the jetpack and its countdown together. Health and damage are
 * read from the controller on demand, while the maximum is copied once in Awake. The jetpack's
 * button, object and timer text are switched as one group, and a single countdown routine switches
 * them off again.
 */
#include "game/Game/Player/Player.h"

#include "engine/ui/Text.h"
#include "game/Game/Player/AnimalLocomotion.h"
#include "game/Game/Player/Jetpack.h"
#include "game/Game/Player/SecondsCountdown.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {

void Player::Awake() {
    playerAnimal = GetComponent<AnimalLocomotion>();
    if (AnimalLocomotion* a = playerAnimal.get()) {
        maxHealth = a->life;
        a->Jumped.Subscribe(this, &Player::PlayJumpSound);
        subscribed_ = true;
    } else {
        Engine::Log::Warning("Player on '" + name() + "': no AnimalLocomotion on the object");
    }
    ActivateJetpack(false);
}

void Player::OnDisable() {
    // The flag keeps Unsubscribe paired with a Subscribe that really happened in Awake.
    if (AnimalLocomotion* a = playerAnimal.get(); a && subscribed_)
        a->Jumped.Unsubscribe(this, &Player::PlayJumpSound);
    subscribed_ = false;
    StopAllCoroutines();
}

float Player::Damage() const {
    return playerAnimal ? playerAnimal->attackStrength : 0.0f;
}
// Without a controller this gives 0, so IsDead() then reports true.
float Player::Health() const {
    return playerAnimal ? playerAnimal->life : 0.0f;
}

void Player::SetHealth(float value) {
    if (AnimalLocomotion* a = playerAnimal.get())
        a->life = value;
    // Raised on every call, even when the value is unchanged or there is no controller to store
    // it.
    HealthChanged.Raise();
}

void Player::SetMaxHealth(float value) {
    if (AnimalLocomotion* a = playerAnimal.get())
        a->life = value;
    maxHealth = value;
}

bool Player::IsDead() const {
    return Health() <= 0;
}

void Player::ActivateJetpack(bool active) {
    if (Engine::GameObject* b = jetpackButton.get())
        b->SetActive(active);
    if (Jetpack* j = jetpack.get())
        j->SetActive(active);
    if (Engine::GameObject* g = jetpackGameobject.get())
        g->SetActive(active);
    if (Engine::UI::Text* t = jetpackTimerText.get())
        t->gameObject()->SetActive(active);
}

void Player::EnableJetpack() {
    ActivateJetpack(true);
    // Ends a countdown still running. Otherwise, with 20 s and a second call at 15 s, the first
    // countdown would switch the jetpack off at 20 s instead of 35 s.
    StopAllCoroutines();
    StartCoroutine(CountdownJetpack());
}

Engine::Routine Player::CountdownJetpack() {
    // The duration goes in by reference, so SetTimeJetpackEnabled also changes a countdown under
    // way.
    co_await SecondsCountdown(timeJetpackEnabled, jetpackTimerText);
    ActivateJetpack(false);
    if (Jetpack* j = jetpack.get())
        j->currentFlyState = false;
}

void Player::PlayJumpSound() {
    const float volume = Engine::Random::Range(0.8f, 1.2f);
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    if (auto* sound = Sound::SoundController::Instance())
        sound->Play(PIG_JUMP, volume, pitch);
}

}  // namespace Quorvale::Game
