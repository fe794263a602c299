#pragma once
// Keeps the game silent while the web portal shows its own advertisements: a pause remembers
// the master volume and mutes, a resume restores it, a portal error restores the player's
// sound setting. Game time is not touched.
//
// Only the first of several pauses in a row remembers the volume (a later one would remember
// the mute itself), and one resume ends them all: a portal that reports a pause twice cannot
// leave the game muted.
#include "game/Foundation/Utils/Singleton.h"
#include "game/Menu/Settings/SoundState.h"

namespace Quorvale::Ad::Portal {

class PortalCallbacksHandler : public Utils::Singleton<PortalCallbacksHandler> {
public:
    Menu::Settings::SoundState CurrentSoundState() const;

    void Awake() override;
    void OnDestroy() override;

    void OnPortalPause();
    void OnPortalResume();
    void OnPortalError();

    bool PortalPaused() const { return paused_; }

private:
    float currentAudioVolume = 1;
    bool paused_ = false;
    bool subscribed_ = false;
};

}  // namespace Quorvale::Ad::Portal
