/*
 * Converts the sound state between its enum value, its stored name and a volume. Reading goes from
 * the preferences through the parser and falls back to the default when the text matches no name.
 */
#include "game/Menu/Settings/SoundState.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Quorvale::Menu::Settings {

std::vector<SoundState> AllValues(SoundState) {
    return {SoundState::On, SoundState::Off};
}

std::string_view ToString(SoundState state) {
    switch (state) {
        case SoundState::On:
            return "On";
        case SoundState::Off:
            return "Off";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "On";
}

std::optional<SoundState> ParseSoundState(std::string_view name) {
    // Comparing against ToString keeps reading and writing in agreement. The match is
    // case-sensitive, so "on" gives no state.
    for (SoundState state : AllValues(SoundState{})) {
        if (ToString(state) == name) {
            return state;
        }
    }
    return std::nullopt;
}

SoundState ReadStoredSoundState() {
    const std::string stored =
        Engine::Preferences::GetString(kSoundStateKey, std::string(ToString(kDefaultSoundState)));
    if (const std::optional<SoundState> state = ParseSoundState(stored)) {
        return *state;
    }
    static std::set<std::string> reported;
    // insert reports true only for a text not seen before; the set lasts as long as the process.
    if (reported.insert(stored).second) {
        Engine::Log::Warning("Settings: stored sound state '" + stored +
                             "' is no state name; using On");
    }
    return kDefaultSoundState;
}

void StoreSoundState(SoundState state) {
    Engine::Preferences::SetString(kSoundStateKey, std::string(ToString(state)));
}

float MasterVolumeFor(SoundState state) {
    return state == SoundState::On ? 1.0f : 0.0f;
}

}  // namespace Quorvale::Menu::Settings
