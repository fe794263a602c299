#pragma once
// Press-and-release notifier for buttons that act while held: raises Pressed(this, true)
// when a pointer goes down on the button and Pressed(this, false) when it is released,
// after the event trigger's own handling.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"

namespace Quorvale::Utils {

class EventTriggerCallbacks : public Engine::UI::EventTrigger {
public:
    Engine::Event<EventTriggerCallbacks*, bool> Pressed;

    void Awake() override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

    Engine::UI::Button* button() const { return button_.get(); }

private:
    Engine::Ref<Engine::UI::Button> button_;
};

}  // namespace Quorvale::Utils
