/*
 * Turns pointer events into triggers on the Animator that Start looks up. The handlers all go
 * through Fire, and a release first asks IsOverThis which trigger fits.
 */
#include "game/Foundation/Platform/ButtonAnimator.h"

void ButtonAnimator::Start() {
    buttonAnimator = GetComponent<Engine::Animator>();
}

// With no Animator the trigger is dropped; warned_ limits the log to one warning per component.
void ButtonAnimator::Fire(const char* trigger) {
    if (Engine::Animator* a = buttonAnimator.get()) {
        a->SetTrigger(trigger);
        return;
    }
    if (!warned_)
        Engine::Log::Warning("ButtonAnimator on '" + name() + "' has no animation controller");
    warned_ = true;
}

// Climbs from the hovered object through its parents until it meets this button or passes the
// root. A null `hovered` gives false, so the release fires "Normal".
bool ButtonAnimator::IsOverThis(const Engine::GameObject* hovered) const {
    // The element under the pointer may be a child of the button (its label).
    for (const Engine::GameObject* go = hovered; go;) {
        if (go == gameObject())
            return true;
        const Engine::Transform* parent = go->transform()->parent();
        go = parent ? parent->gameObject() : nullptr;
    }
    return false;
}

void ButtonAnimator::OnPointerEnter(Engine::UI::PointerEventData&) {
    Fire("Highlighted");
}

void ButtonAnimator::OnPointerExit(Engine::UI::PointerEventData&) {
    Fire("Normal");
}

void ButtonAnimator::OnPointerDown(Engine::UI::PointerEventData&) {
    Fire("Pressed");
}

void ButtonAnimator::OnPointerUp(Engine::UI::PointerEventData& e) {
    Fire(IsOverThis(e.pointerEnter) ? "Highlighted" : "Normal");
}
