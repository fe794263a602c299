#pragma once
// The pickups' sound: volume and then pitch drawn from [0.8, 1.2].
#include <string>

#include "engine/core/Random.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {

inline void PlayPickupSound(const std::string& name) {
    const float volume = Engine::Random::Range(0.8f, 1.2f);
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    if (auto* sound = Sound::SoundController::Instance())
        sound->Play(name, volume, pitch);
}

}  // namespace Quorvale::Game
