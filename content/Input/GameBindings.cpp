/*
 * Builds the input map in two layers: the defaults from the game's resources, then the player's
 * own file on top. Failures are logged and a map is still returned, so callers need no error path.
 * DefaultBindings also makes sure that each action in PlayerActions has an entry.
 */
#include "content/Input/GameBindings.h"

#include "engine/core/Files.h"

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Resources.h"
#include "engine/input/InputBindingsJson.h"
#include "game/Game/Player/PlayerActions.h"

namespace Content::Input {

namespace Actions = Quorvale::Game::PlayerActions;

Engine::InputMap DefaultBindings() {
    Engine::InputMap map;
    if (const auto text = Engine::Resources::LoadText(kDefaultsFile))
        Engine::InputBindings::Read(*text, kDefaultsFile, map);
    else
        Engine::Log::Error(std::string("Cannot read the default controls ") +
                           Engine::Resources::FullPath(kDefaultsFile));
    auto missing = [](const char* kind, const char* name) {
        Engine::Log::Error(std::string(kDefaultsFile) + ": no " + kind + " '" + name +
                           "'; only the on-screen controls drive it");
    };
    // If the file could not be read the map is still empty, so each axis and button is reported
    // here after the first error. Adding the name gives the action an entry even without a key
    // bound to it.
    for (const char* axis : Actions::kAxes)
        if (!map.FindAxis(axis)) {
            missing("axis", axis);
            map.Axis(axis);
        }
    for (const char* button : Actions::kButtons)
        if (!map.FindButton(button)) {
            missing("button", button);
            map.Button(button);
        }
    return map;
}

// An empty path means defaults only. The read is capped at the size limit for preferences.
Engine::InputMap Bindings(const std::string& playerFile) {
    Engine::InputMap map = DefaultBindings();
    if (playerFile.empty())
        return map;
    Engine::ReadFileOptions options;
    options.maxBytes = Engine::FileLimits::kPreferences;
    const Engine::FileReadResult read = Engine::ReadFile(playerFile, options);
    // Tested before ok, because a player without a file of their own is the normal case and should
    // not cause a warning.
    if (read.status == Engine::ReadStatus::Missing)
        return map;
    if (!read.ok()) {
        Engine::Log::Warning("Cannot read " + playerFile + " (" + read.error +
                             "); the default controls stay");
        return map;
    }
    // Overrides the map in place, and the result is returned even when problems are counted.
    const int problems = Engine::InputBindings::Override(read.bytes, playerFile, map);
    Engine::Log::Info("Controls: read " + playerFile +
                      (problems ? " (problems: " + std::to_string(problems) + ", see above)" : ""));
    return map;
}

// Only joins the path; it neither creates the file nor checks that it exists.
std::string PlayerBindingsPath() {
    return Engine::Paths::ConfigDir() + "/" + kPlayerFileName;
}

}  // namespace Content::Input
