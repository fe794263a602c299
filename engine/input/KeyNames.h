#pragma once
// Names of the device controls as bindings files write them: the enumerator names of
// KeyCode ("J", "Space", "LeftControl", "Num1", "F5"), PadButton ("A", "RightBumper",
// "DpadUp") and PadAxis ("LeftX"), and the mouse buttons "Left", "Right", "Middle",
// "Button4" to "Button8". Lookups ignore letter case.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/InputDevices.h"

namespace Engine::KeyNames {

std::optional<KeyCode> Key(std::string_view name);
std::optional<PadButton> Pad(std::string_view name);
std::optional<PadAxis> Stick(std::string_view name);
std::optional<int> Mouse(std::string_view name);  // 0 = left

// The name a control is written with; empty for a code without a name.
std::string_view Name(KeyCode key);
std::string_view Name(PadButton button);
std::string_view Name(PadAxis axis);
std::string_view MouseName(int button);

// Every key name, in code order (for messages and documentation).
std::vector<std::string_view> AllKeys();

}  // namespace Engine::KeyNames
