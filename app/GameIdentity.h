#pragma once
// The game's names as the runtime and the desktop see them.
namespace App {

// The data and config folders (~/.local/share/<name>, ~/.config/<name>) and the install
// folder share/<name>.
inline constexpr const char* kApplicationName = "snoutbreaker";
inline constexpr const char* kWindowTitle = "Snoutbreaker";

}  // namespace App
