/*
 * Picks and plays a random hit sound and shows floating score text, doing nothing when there is no
 * sound controller or popup controller to use.
 */
#include "game/Game/Destruction/HitFeedback.h"

#include "game/Game/LevelRun/PopupController.h"
#include "game/Sound/SoundController.h"

namespace Quorvale::Game {

const std::vector<std::string>& HitSounds() {
    static const std::vector<std::string> sounds{"hit1", "hit2", "hit3", "hit4"};
    return sounds;
}

void PlayRandomSound(const std::vector<std::string>& sounds) {
    if (sounds.empty())
        return;
    // This relies on the integer Range leaving out its upper bound: with four sounds the index
    // must stay within 0 to 3.
    const auto index =
        static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(sounds.size())));
    const float volume = Engine::Random::Range(0.8f, 1.2f);
    const float pitch = Engine::Random::Range(0.8f, 1.2f);
    if (auto* sound = Sound::SoundController::Instance())
        sound->Play(sounds[index], volume, pitch);
}

void FindPopup(Engine::Ref<PopupController>& popup) {
    if (!popup)
        popup = Engine::FindObjectOfType<PopupController>();
}

void ShowPoints(Engine::Ref<PopupController>& popup, const Engine::Vector3& position, int points) {
    // The caller keeps the found controller, so later blows skip the search.
    FindPopup(popup);
    if (PopupController* p = popup.get()) {
        std::string text(1, '+');
        text += std::to_string(points);
        p->Show(position + Engine::Vector3(0, 1.2f, 0), text, Engine::Color::White(), 2.0f, 0.0f);
    }
}

}  // namespace Quorvale::Game
