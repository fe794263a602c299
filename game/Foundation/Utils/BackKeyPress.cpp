/*
 * Polls the current device state and turns it into single press events. IsDown keeps no state,
 * while Pressed compares with the previous call and so should be called every frame.
 */
#include "game/Foundation/Utils/BackKeyPress.h"

#include "engine/input/InputSystem.h"

namespace Quorvale::Utils {

bool BackKeyPress::IsDown() {
    auto* input = Engine::InputSystem::Get();
    if (!input)
        return false;
    const Engine::DeviceState& devices = input->Devices();
    if (devices.keyboard.IsDown(Engine::KeyCode::Escape))
        return true;
    for (const Engine::PadState& pad : devices.pads) {
        if (pad.connected && pad.buttons[static_cast<std::size_t>(Engine::PadButton::Back)])
            return true;
    }
    return false;
}

bool BackKeyPress::Pressed() {
    const bool down = IsDown();
    // Starting with the key held, the states down, up, down give false, false, true.
    const bool pressed = down && !wasDown;
    wasDown = down;
    return pressed;
}

}  // namespace Quorvale::Utils
