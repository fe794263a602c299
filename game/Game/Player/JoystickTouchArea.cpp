/*
 * Places the joystick and its ring on a press, then hands drag and release events through
 * unchanged. The press event itself is not forwarded: the joystick learns of it only through its
 * new position and start position.
 */
#include "game/Game/Player/JoystickTouchArea.h"

#include "engine/ui/RectTransform.h"

namespace Quorvale::Utils {
namespace {
// Puts a UI element's pivot (or a plain object) at a screen point.
void MoveTo(Engine::GameObject* go, Engine::Vector2 p) {
    if (auto* rt = go->GetComponent<Engine::UI::RectTransform>())
        rt->SetScreenPosition(p);
    else
        go->transform()->SetPosition(Engine::Vector3(p.x, p.y, 0));
}
}  // namespace

void JoystickTouchArea::Start() {
    if (!joystick)
        Engine::Log::Error("JoystickTouchArea on '" + name() + "': no joystick set");
    if (!backJoystick)
        Engine::Log::Error("JoystickTouchArea on '" + name() + "': no joystick ring set");
}

void JoystickTouchArea::OnPointerDown(Engine::UI::PointerEventData& e) {
    if (Engine::UI::VirtualJoystick* j = joystick.get()) {
        MoveTo(j->gameObject(), e.position);
        // The start position has to move together with the object, or the drag that follows would
        // start from a neutral point away from the thumb.
        j->SetStartPosition(e.position);
    }
    // Tested apart from the joystick, so with either one unset the other still moves.
    if (Engine::Transform* back = backJoystick.get())
        MoveTo(back->gameObject(), e.position);
}

void JoystickTouchArea::OnDrag(Engine::UI::PointerEventData& e) {
    if (Engine::UI::VirtualJoystick* j = joystick.get())
        j->OnDrag(e);
}

void JoystickTouchArea::OnPointerUp(Engine::UI::PointerEventData& e) {
    if (Engine::UI::VirtualJoystick* j = joystick.get())
        j->OnPointerUp(e);
}

}  // namespace Quorvale::Utils
