#pragma once
// Bindings of the virtual axes and buttons to device controls. The defaults are the
// runtime's stock map; a game may replace it (InputState::SetMap) before play.
#include <string>
#include <vector>

#include "engine/input/InputDevices.h"

namespace Engine {

struct AxisBinding {
    std::string name;
    std::vector<KeyCode> positiveKeys;
    std::vector<KeyCode> negativeKeys;
    std::vector<PadButton> positivePadButtons;  // d-pad and the like
    std::vector<PadButton> negativePadButtons;
    PadAxis padAxis = PadAxis::LeftX;
    bool usePadAxis = false;
    bool invertPadAxis = false;  // stick y is down-positive; "up" axes invert it
    float deadZone = 0.19f;      // stick values inside it read 0; the rest is rescaled
    // Digital (key) smoothing in units per second of real time, as engines do it: the value
    // moves towards the target at `sensitivity` and falls back to 0 at `gravity`; with
    // `snap`, pressing the opposite direction jumps through 0 at once.
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;
};

struct ButtonBinding {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<int> mouseButtons;
    std::vector<PadButton> padButtons;
};

struct InputMap {
    std::vector<AxisBinding> axes;
    std::vector<ButtonBinding> buttons;

    // "Horizontal", "Vertical" (arrows, WASD, left stick, d-pad) and the buttons "Fire1"
    // (J, Ctrl, left mouse, pad X), "Jump" (Space, pad A) and "Flying" (F, Shift, pad B).
    static InputMap Default();
};

}  // namespace Engine
