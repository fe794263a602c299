/*
 * Holds a named input button down while a pointer presses the element, passing itself as the
 * source of the press.
 */
#include "engine/ui/VirtualButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"

namespace Engine::UI {

// The UI skips disabled handlers, so a press cut short this way gets no OnPointerUp and must be
// let go here.
void VirtualButton::OnDisable() {
    held_ = false;
    if (InputSystem* in = InputSystem::Get())
        in->State().ReleaseSource(this);
}

void VirtualButton::OnPointerDown(PointerEventData&) {
    if (const Button* b = GetComponent<Button>(); b && !b->interactable())
        return;
    held_ = true;
    if (InputSystem* in = InputSystem::Get(); in && !buttonName.empty())
        in->State().PressVirtualButton(buttonName, this);
}

void VirtualButton::OnPointerUp(PointerEventData&) {
    held_ = false;
    if (InputSystem* in = InputSystem::Get(); in && !buttonName.empty())
        in->State().ReleaseVirtualButton(buttonName, this);
}

}  // namespace Engine::UI
