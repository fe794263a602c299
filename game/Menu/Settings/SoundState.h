#pragma once
// Whether the game's sound is on. Stored by name ("On", "Off") under "sndState"; the web-portal
// handler reads the same key to restore the volume after the portal's pauses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvale::Menu::Settings {

enum class SoundState { On = 0, Off = 1 };

// Every value, for the endless cycle of the sound selector.
std::vector<SoundState> AllValues(SoundState);

// "On" or "Off"; the name doubles as the localization key of the selector text.
std::string_view ToString(SoundState state);
// The state of an exact name, or none for any other text.
std::optional<SoundState> ParseSoundState(std::string_view name);

// The preferences key and its default when absent.
inline constexpr const char* kSoundStateKey = "sndState";
inline constexpr SoundState kDefaultSoundState = SoundState::On;

// The stored state. A stored text that names no state is read as the default and logged once
// per distinct value, so a hand-edited or damaged preferences file cannot stop the menu.
SoundState ReadStoredSoundState();
void StoreSoundState(SoundState state);
// The listener's master volume for a state: 1 for On, 0 for Off.
float MasterVolumeFor(SoundState state);

}  // namespace Quorvale::Menu::Settings
