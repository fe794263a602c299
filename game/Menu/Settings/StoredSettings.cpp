/*
 * Applies the stored quality level and sound state directly to the runtime, without needing a
 * settings panel. The quality index is checked against the level list before use.
 */
#include "game/Menu/Settings/StoredSettings.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/Menu/Settings/GraphicSettingsController.h"
#include "game/Menu/Settings/QualityLevels.h"
#include "game/Menu/Settings/SoundState.h"

namespace Quorvale::Menu::Settings {

void ApplyStoredSettings() {
    const char* key = GraphicSettingsController::kQualityIndexKey;
    // Without a stored index the runtime's level is not touched. With three levels, 0 to 2 are
    // applied and 3 is logged.
    if (Engine::Preferences::HasKey(key)) {
        IQualityLevels& levels = QualityLevels::Current();
        const int count = static_cast<int>(levels.GetNames().size());
        const int stored = Engine::Preferences::GetInt(key, levels.GetQualityLevel());
        if (stored >= 0 && stored < count)
            levels.SetQualityLevel(stored);
        else
            Engine::Log::Warning("Settings: stored quality index " + std::to_string(stored) +
                                 " is outside the " + std::to_string(count) +
                                 " levels; keeping the current level");
    }
    // Runs whether or not a quality index is stored.
    Engine::AudioListener::SetVolume(MasterVolumeFor(ReadStoredSoundState()));
}

}  // namespace Quorvale::Menu::Settings
