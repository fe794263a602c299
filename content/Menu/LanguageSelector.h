#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Menu/Settings/GraphicSettingsController.h"
#include "game/Menu/Settings/SoundSettings.h"

namespace Content {

// The demo settings panel's language row: the arrows step through the shipped languages and
// set the service's language. After a change it gives every text of the panel the font of the
// new language and redraws the other selectors' texts, which show their keys' texts only when
// they change.
class LanguageSelector : public Engine::Component {
public:
    Engine::Ref<Engine::UI::Button> moveRightButton;
    Engine::Ref<Engine::UI::Button> moveLeftButton;
    Engine::Ref<Quorvale::Menu::Settings::GraphicSettingsController> graphics;
    Engine::Ref<Quorvale::Menu::Settings::SoundSettings> sound;
    Engine::Ref<Engine::GameObject> panel;  // every text below it follows the language's font

    void Start() override;
    void OnDestroy() override;

    // Steps `delta` languages on from the current one (wrapping) and switches to it.
    void Step(int delta);

private:
    void OnLanguageChanged();
};

}  // namespace Content
