/*
 * Toggles the sound from either arrow and keeps the preferences, the listener's volume and the
 * label in step. A click stores the new state first, then reads it back for the volume and the
 * text.
 */
#include "game/Menu/Settings/SoundSettings.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "game/Localization/LocalizationService.h"

namespace Quorvale::Menu::Settings {

SoundState SoundSettings::CurrentSoundState() const {
    return ReadStoredSoundState();
}

void SoundSettings::SetCurrentSoundState(SoundState value) {
    StoreSoundState(value);
}

void SoundSettings::ChangeState() {
    // Covers a call that comes before Start has created the cycle.
    if (!soundEnumerator) {
        soundEnumerator.emplace();
    }
    // The next state comes from the enumerator's own position, not from the stored state.
    SetCurrentSoundState(soundEnumerator->GetNext());
    SetAudioSettings(CurrentSoundState());
    SetStateText(CurrentSoundState());
}

void SoundSettings::SetStateText(SoundState currentSoundState) {
    Engine::UI::Text* text = textCurrentState.get();
    Localization::LocalizationService* service = Localization::LocalizationService::Instance();
    // Without a text or a localization service the label keeps its old content, while the volume
    // still changes.
    if (text && service) {
        text->SetText(service->GetTextByKey(std::string(ToString(currentSoundState))));
    }
}

void SoundSettings::SetAudioSettings(SoundState state) {
    Engine::AudioListener::SetVolume(MasterVolumeFor(state));
}

void SoundSettings::Start() {
    soundEnumerator.emplace();
    SetStateText(CurrentSoundState());
    SetAudioSettings(CurrentSoundState());
    // The buttons may outlive the panel; a click after that does nothing.
    for (Engine::UI::Button* button : {moveRightButton.get(), moveLeftButton.get()})
        if (button)
            button->onClick.AddListenerWhileAlive(this, [](SoundSettings& s) { s.ChangeState(); });
}

}  // namespace Quorvale::Menu::Settings
