#include "game/Ad/AdPause.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "game/Game/LevelRun/GameTimeController.h"

namespace Quorvale::Ad {

void AdPause::Begin() {
    if (active_)
        return;
    active_ = true;
    timeScale_ = Engine::Time::timeScale();
    volume_ = Engine::AudioListener::volume();
    Game::GameTimeController().Pause();
    Engine::AudioListener::SetVolume(0);
}

void AdPause::End() {
    if (!active_)
        return;
    active_ = false;
    // Whatever was in force before comes back (a screen below may have paused already).
    if (timeScale_ == 1.0f)
        Game::GameTimeController().Resume();
    else
        Engine::Time::SetTimeScale(timeScale_);
    Engine::AudioListener::SetVolume(volume_);
}

}  // namespace Quorvale::Ad
