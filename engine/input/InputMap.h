#pragma once
// Bindings of named virtual axes and buttons to device controls. The runtime ships no
// bindings of its own: a game builds its map (in code or from a bindings document, see
// InputBindingsJson.h) and installs it with InputState::SetMap before play.
#include <string>
#include <string_view>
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

    // The binding of that name, added (unbound) when missing.
    ButtonBinding& Button(std::string_view name);
    AxisBinding& Axis(std::string_view name);
    // Null when there is no binding of that name.
    const ButtonBinding* FindButton(std::string_view name) const;
    const AxisBinding* FindAxis(std::string_view name) const;
    ButtonBinding* FindButton(std::string_view name);
    AxisBinding* FindAxis(std::string_view name);

    // Shorthands for code-built maps: add controls to a button or an axis.
    InputMap& BindKeys(std::string_view button, std::initializer_list<KeyCode> keys);
    InputMap& BindMouse(std::string_view button, std::initializer_list<int> mouseButtons);
    InputMap& BindPad(std::string_view button, std::initializer_list<PadButton> padButtons);
    InputMap& BindAxisKeys(std::string_view axis, std::initializer_list<KeyCode> negative,
                           std::initializer_list<KeyCode> positive);
    InputMap& BindAxisPad(std::string_view axis, std::initializer_list<PadButton> negative,
                          std::initializer_list<PadButton> positive);
    InputMap& BindAxisStick(std::string_view axis, PadAxis stick, bool invert = false);
};

}  // namespace Engine
