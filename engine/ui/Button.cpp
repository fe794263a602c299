/*
 * Keeps pressed and hovered flags from pointer events and raises onClick on a click. Each change
 * of state ends in ApplyTint, which works out the colour afresh from all the flags.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace Engine::UI {

void Button::Awake() {
    if (!targetGraphic)
        targetGraphic = GetComponent<Graphic>();
}

void Button::OnEnable() {
    ApplyTint();
}

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    ApplyTint();
}

void Button::SetInteractable(bool v) {
    interactable_ = v;
    // Hover is kept, so a button made interactable again under the pointer shows as highlighted,
    // not pressed.
    if (!v)
        pressed_ = false;
    ApplyTint();
}

// The first match wins: disabled, pressed, highlighted, normal. A button both pressed and hovered
// gets the pressed colour.
void Button::ApplyTint() {
    if (!IsLive(targetGraphic))
        return;
    Color c = colors.normal;
    if (!interactable_)
        c = colors.disabled;
    else if (pressed_)
        c = colors.pressed;
    else if (hovered_)
        c = colors.highlighted;
    targetGraphic->tint = c;
}

void Button::OnPointerDown(PointerEventData&) {
    if (!interactable_)
        return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable_ || !isActiveAndEnabled())
        return;
    onClick.Raise();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    ApplyTint();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    ApplyTint();
}

}  // namespace Engine::UI
