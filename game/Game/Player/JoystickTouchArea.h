#pragma once
// The touch area behind the on-screen joystick: a press anywhere on it moves the joystick,
// its neutral point and its background ring under the thumb, and the drag and release that
// follow go on to the joystick.
#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/VirtualJoystick.h"

namespace Quorvale::Utils {

class JoystickTouchArea : public Engine::Component,
                          public Engine::UI::IPointerDownHandler,
                          public Engine::UI::IDragHandler,
                          public Engine::UI::IPointerUpHandler {
public:
    Engine::Ref<Engine::UI::VirtualJoystick> joystick;
    Engine::Ref<Engine::Transform> backJoystick;

    void Start() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnDrag(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;
};

}  // namespace Quorvale::Utils
