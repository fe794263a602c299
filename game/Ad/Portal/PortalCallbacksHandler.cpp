/*
 * Mutes and restores the master volume in answer to the web portal's pause, resume and error
 * events. Awake subscribes the single instance and OnDestroy undoes it; the remembered volume and
 * the paused flag link the handlers.
 */
#include "game/Ad/Portal/PortalCallbacksHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/platform/WebPortal.h"

namespace Quorvale::Ad::Portal {

using Engine::Platform::WebPortal;

Menu::Settings::SoundState PortalCallbacksHandler::CurrentSoundState() const {
    return Menu::Settings::ReadStoredSoundState();
}

void PortalCallbacksHandler::Awake() {
    Singleton::Awake();
    if (Instance() != this)
        return;
    WebPortal::ResumeGameEvent().Subscribe(this, &PortalCallbacksHandler::OnPortalResume);
    WebPortal::PauseGameEvent().Subscribe(this, &PortalCallbacksHandler::OnPortalPause);
    WebPortal::SdkErrorEvent().Subscribe(this, &PortalCallbacksHandler::OnPortalError);
    subscribed_ = true;
    // Gives a resume that arrives before any pause the player's own setting to apply, not the
    // field's default of 1.
    currentAudioVolume = Menu::Settings::MasterVolumeFor(CurrentSoundState());
}

void PortalCallbacksHandler::OnDestroy() {
    // A duplicate instance left Awake before subscribing, so it has nothing to undo.
    if (!subscribed_)
        return;
    WebPortal::ResumeGameEvent().Unsubscribe(this, &PortalCallbacksHandler::OnPortalResume);
    WebPortal::PauseGameEvent().Unsubscribe(this, &PortalCallbacksHandler::OnPortalPause);
    WebPortal::SdkErrorEvent().Unsubscribe(this, &PortalCallbacksHandler::OnPortalError);
    subscribed_ = false;
}

void PortalCallbacksHandler::OnPortalPause() {
    // At volume 0.8, pause, pause, resume ends at 0.8 again.
    if (!paused_)
        currentAudioVolume = Engine::AudioListener::volume();
    paused_ = true;
    Engine::AudioListener::SetVolume(0);
}

void PortalCallbacksHandler::OnPortalResume() {
    paused_ = false;
    Engine::AudioListener::SetVolume(currentAudioVolume);
}

// Reads the stored setting afresh and does not rely on the volume remembered at the pause.
void PortalCallbacksHandler::OnPortalError() {
    Engine::Log::Warning("PortalCallbacksHandler: the web portal reported an error");
    paused_ = false;
    Engine::AudioListener::SetVolume(Menu::Settings::MasterVolumeFor(CurrentSoundState()));
}

}  // namespace Quorvale::Ad::Portal
