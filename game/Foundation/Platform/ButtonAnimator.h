#pragma once
// A button that animates itself under the pointer through the animation controller on the
// same object: "Highlighted" on hover, "Normal" on leaving, "Pressed" while held, and on
// release "Highlighted" or "Normal" by whether the pointer is still over it.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/PointerEvents.h"

class ButtonAnimator : public Engine::Component,
                       public Engine::UI::IPointerEnterHandler,
                       public Engine::UI::IPointerExitHandler,
                       public Engine::UI::IPointerDownHandler,
                       public Engine::UI::IPointerUpHandler {
public:
    void Start() override;
    void OnPointerEnter(Engine::UI::PointerEventData& e) override;
    void OnPointerExit(Engine::UI::PointerEventData& e) override;
    void OnPointerDown(Engine::UI::PointerEventData& e) override;
    void OnPointerUp(Engine::UI::PointerEventData& e) override;

private:
    void Fire(const char* trigger);
    bool IsOverThis(const Engine::GameObject* hovered) const;

    Engine::Ref<Engine::Animator> buttonAnimator;
    bool warned_ = false;
};
