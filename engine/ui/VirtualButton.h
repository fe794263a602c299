#pragma once
// An on-screen button that holds the virtual input button `buttonName` while a pointer
// presses it (nothing while the name is empty). A Button on the same object that is not
// interactable blocks it.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class VirtualButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName;

    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    bool IsHeld() const { return held_; }

private:
    bool held_ = false;
};

}  // namespace Engine::UI
