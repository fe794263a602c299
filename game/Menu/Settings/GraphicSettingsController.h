#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quorvale::Menu::Settings {

// The graphics quality selector: a text between a left and a right arrow. The choice is
// stored under "indQual" and applied to the runtime's quality levels at once; the level names
// are localization keys.
class GraphicSettingsController : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::UI::Button> moveRightButton;
    Engine::Ref<Engine::UI::Button> moveLeftButton;
    Engine::Ref<Engine::UI::Text> textCurrentQuailty;

    static constexpr const char* kQualityIndexKey = "indQual";

    // The stored level index; the runtime's current level when none is stored or the stored
    // one lies outside the list of levels.
    int IndexCurrentQuality() const;
    void SetIndexCurrentQuality(int value);

    // Wraps the index (past the last gives the first, below 0 the last), applies that level,
    // shows its name and returns the wrapped index.
    int SetQualityLevel(int index);
    void SetCurrentQualityText(int index);

    const std::vector<std::string>& NamesQualitySettings() const { return namesQualitySettings; }

    void Start() override;

private:
    void Step(int delta);

    std::vector<std::string> namesQualitySettings;
};

}  // namespace Quorvale::Menu::Settings
