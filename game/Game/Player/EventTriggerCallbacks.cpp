/*
 * Caches the button in Awake and passes itself with every Pressed event, so one handler can serve
 * several buttons and tell them apart.
 */
#include "game/Game/Player/EventTriggerCallbacks.h"

namespace Quorvale::Utils {

void EventTriggerCallbacks::Awake() {
    button_ = GetComponent<Engine::UI::Button>();
}

void EventTriggerCallbacks::OnPointerDown(Engine::UI::PointerEventData& e) {
    EventTrigger::OnPointerDown(e);
    Pressed.Raise(this, true);
}

void EventTriggerCallbacks::OnPointerUp(Engine::UI::PointerEventData& e) {
    EventTrigger::OnPointerUp(e);
    Pressed.Raise(this, false);
}

}  // namespace Quorvale::Utils
