/*
 * Forwards each static query to the State of the system that InputSystem::Get returns at that
 * moment. The pointer is looked up afresh per call and not kept; when it is null, axes and the
 * mouse position read zero and buttons read false.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace Engine {

float Input::GetAxis(std::string_view name) {
    InputSystem* s = InputSystem::Get();
    return s ? s->State().GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    InputSystem* s = InputSystem::Get();
    return s ? s->State().GetAxisRaw(name) : 0.0f;
}
bool Input::GetButton(std::string_view name) {
    InputSystem* s = InputSystem::Get();
    return s && s->State().GetButton(name);
}
bool Input::GetButtonDown(std::string_view name) {
    InputSystem* s = InputSystem::Get();
    return s && s->State().GetButtonDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    InputSystem* s = InputSystem::Get();
    return s && s->State().GetButtonUp(name);
}
Vector2 Input::mousePosition() {
    InputSystem* s = InputSystem::Get();
    return s ? s->State().MousePosition() : Vector2(0);
}

}  // namespace Engine
