#include "engine/input/InputMap.h"

namespace Engine {

InputMap InputMap::Default() {
    InputMap m;
    AxisBinding h;
    h.name = "Horizontal";
    h.positiveKeys = {KeyCode::Right, KeyCode::D};
    h.negativeKeys = {KeyCode::Left, KeyCode::A};
    h.positivePadButtons = {PadButton::DpadRight};
    h.negativePadButtons = {PadButton::DpadLeft};
    h.usePadAxis = true;
    h.padAxis = PadAxis::LeftX;
    m.axes.push_back(h);

    AxisBinding v;
    v.name = "Vertical";
    v.positiveKeys = {KeyCode::Up, KeyCode::W};
    v.negativeKeys = {KeyCode::Down, KeyCode::S};
    v.positivePadButtons = {PadButton::DpadUp};
    v.negativePadButtons = {PadButton::DpadDown};
    v.usePadAxis = true;
    v.padAxis = PadAxis::LeftY;
    v.invertPadAxis = true;
    m.axes.push_back(v);

    m.buttons.push_back({"Fire1",
                         {KeyCode::J, KeyCode::LeftControl, KeyCode::RightControl},
                         {0},
                         {PadButton::X, PadButton::RightBumper}});
    m.buttons.push_back({"Jump", {KeyCode::Space}, {}, {PadButton::A}});
    m.buttons.push_back({"Flying",
                         {KeyCode::F, KeyCode::LeftShift, KeyCode::RightShift},
                         {},
                         {PadButton::B, PadButton::LeftBumper}});
    return m;
}

}  // namespace Engine
