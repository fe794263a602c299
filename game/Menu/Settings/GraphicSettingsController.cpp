/*
 * Keeps the chosen quality level in the preferences and in force in the runtime. Start loads the
 * level names before anything else, because the range check, the wrap and the label all depend on
 * that list. An arrow click then runs through Step, which reads the stored index, moves it by one,
 * applies the wrapped level and stores the result.
 */
#include "game/Menu/Settings/GraphicSettingsController.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/Localization/LocalizationService.h"
#include "game/Menu/Settings/QualityLevels.h"

namespace Quorvale::Menu::Settings {

int GraphicSettingsController::IndexCurrentQuality() const {
    const int current = QualityLevels::Current().GetQualityLevel();
    // The runtime's level serves as the default, so a missing key yields that level. A stored 7
    // with three levels also gives the current level, and the preference itself is left as it was.
    const int stored = Engine::Preferences::GetInt(kQualityIndexKey, current);
    const int count = static_cast<int>(namesQualitySettings.size());
    if (stored < 0 || stored >= count) {
        if (Engine::Preferences::HasKey(kQualityIndexKey)) {
            Engine::Log::Warning("Settings: stored quality index " + std::to_string(stored) +
                                 " is outside the " + std::to_string(count) +
                                 " levels; using the current level " + std::to_string(current));
        }
        return current;
    }
    return stored;
}

void GraphicSettingsController::SetIndexCurrentQuality(int value) {
    Engine::Preferences::SetInt(kQualityIndexKey, value);
}

int GraphicSettingsController::SetQualityLevel(int index) {
    const int count = static_cast<int>(namesQualitySettings.size());
    if (count == 0) {
        Engine::Log::Warning("Settings: the runtime has no quality levels");
        return 0;
    }
    // Overshoot goes to the opposite end whatever its size: with three levels, 3 and 5 both become
    // 0, while -1 and -4 both become 2.
    if (index >= count) {
        index = 0;
    } else if (index < 0) {
        index = count - 1;
    }
    QualityLevels::Current().SetQualityLevel(index);
    SetCurrentQualityText(index);
    return index;
}

void GraphicSettingsController::SetCurrentQualityText(int index) {
    if (index < 0 || index >= static_cast<int>(namesQualitySettings.size())) {
        return;
    }
    Engine::UI::Text* text = textCurrentQuailty.get();
    Localization::LocalizationService* service = Localization::LocalizationService::Instance();
    if (text && service) {
        text->SetText(service->GetTextByKey(namesQualitySettings[static_cast<size_t>(index)]));
    }
}

void GraphicSettingsController::Step(int delta) {
    const int a = IndexCurrentQuality();
    SetIndexCurrentQuality(a + delta);
    // The value stored last is the wrapped one. From level 2 of three, a step of +1 passes 3 in,
    // gets 0 back and leaves 0 in the preferences.
    SetIndexCurrentQuality(SetQualityLevel(a + delta));
}

void GraphicSettingsController::Start() {
    namesQualitySettings = QualityLevels::Current().GetNames();
    SetQualityLevel(IndexCurrentQuality());
    SetCurrentQualityText(IndexCurrentQuality());
    // The buttons may outlive the panel; a click after that does nothing.
    if (Engine::UI::Button* right = moveRightButton.get())
        right->onClick.AddListenerWhileAlive(this,
                                             [](GraphicSettingsController& g) { g.Step(+1); });
    if (Engine::UI::Button* left = moveLeftButton.get())
        left->onClick.AddListenerWhileAlive(this, [](GraphicSettingsController& g) { g.Step(-1); });
}

}  // namespace Quorvale::Menu::Settings
