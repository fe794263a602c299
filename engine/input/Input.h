#pragma once
// Game-facing reads of the virtual input of the current runtime. Without an input system
// every axis reads 0 and every button reads released.
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

class Input {
public:
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    // True only in the frame in which the button went down (or up).
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static Vector2 mousePosition();
};

}  // namespace Engine
