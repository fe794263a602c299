#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Foundation/Utils/EnumGenerator.h"
#include "game/Menu/Settings/SoundState.h"

namespace Quorvale::Menu::Settings {

// The sound selector: both arrows toggle the sound. The state is stored under "sndState" and
// applied through the listener's master volume (1 on, 0 off); its name is the localization key
// of the text.
class SoundSettings : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UI::Button> moveRightButton;
    Engine::Ref<Engine::UI::Button> moveLeftButton;
    Engine::Ref<Engine::UI::Text> textCurrentState;

    // The stored state ("On" when none is stored or the stored text names no state).
    SoundState CurrentSoundState() const;
    void SetCurrentSoundState(SoundState value);

    void ChangeState();
    void SetStateText(SoundState currentSoundState);
    void SetAudioSettings(SoundState state);

    void Start() override;

private:
    // Created on the first frame; its cycle starts at On whatever is stored.
    std::optional<Utils::EnumGenerator<SoundState>> soundEnumerator;
};

}  // namespace Quorvale::Menu::Settings
