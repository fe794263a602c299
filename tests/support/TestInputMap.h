#pragma once
// A code-built input map for runtime tests that drive devices: the axes "Horizontal" and
// "Vertical" (arrows, WASD, left stick, d-pad) and the buttons "Fire1" (J, Ctrl, left mouse,
// pad X and right bumper), "Jump" (Space, pad A) and "Flying" (F, Shift, pad B and left
// bumper).
#include "engine/input/InputMap.h"

namespace TestSupport {

inline Engine::InputMap TestInputMap() {
    using Engine::KeyCode;
    using Engine::PadAxis;
    using Engine::PadButton;
    Engine::InputMap m;
    m.BindAxisKeys("Horizontal", {KeyCode::Left, KeyCode::A}, {KeyCode::Right, KeyCode::D})
        .BindAxisPad("Horizontal", {PadButton::DpadLeft}, {PadButton::DpadRight})
        .BindAxisStick("Horizontal", PadAxis::LeftX);
    m.BindAxisKeys("Vertical", {KeyCode::Down, KeyCode::S}, {KeyCode::Up, KeyCode::W})
        .BindAxisPad("Vertical", {PadButton::DpadDown}, {PadButton::DpadUp})
        .BindAxisStick("Vertical", PadAxis::LeftY, true);
    m.BindKeys("Fire1", {KeyCode::J, KeyCode::LeftControl, KeyCode::RightControl})
        .BindMouse("Fire1", {0})
        .BindPad("Fire1", {PadButton::X, PadButton::RightBumper});
    m.BindKeys("Jump", {KeyCode::Space}).BindPad("Jump", {PadButton::A});
    m.BindKeys("Flying", {KeyCode::F, KeyCode::LeftShift, KeyCode::RightShift})
        .BindPad("Flying", {PadButton::B, PadButton::LeftBumper});
    return m;
}

}  // namespace TestSupport
