#pragma once
// An on-screen button that holds a virtual input button ("Jump", "Fire1", "Flying") while
// a pointer presses it. A Button on the same object that is not interactable blocks it.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class VirtualButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName = "Fire1";

    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool IsHeld() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace Engine::UI
