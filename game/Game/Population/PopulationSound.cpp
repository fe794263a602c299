/*
 * Gives each play its own random volume and pitch; PlayAny draws a name and hands it to Play.
 */
#include "game/Game/Population/PopulationSound.h"

#include "engine/core/Engine.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {

void PopulationSound::Play(const std::string& name) {
    const float volume = Engine::Random::Range(0.8f, 1.2f);
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    if (auto* sound = Sound::SoundController::Instance())
        sound->Play(name, volume, pitch);
}

void PopulationSound::PlayAny(const std::vector<std::string>& names) {
    if (names.empty())
        return;
    // Relies on the integer Range leaving out its upper bound: three names give 0, 1 or 2.
    Play(names[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(names.size())))]);
}

}  // namespace Quorvale::Game
