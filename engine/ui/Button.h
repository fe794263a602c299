#pragma once
// A clickable element. A click is a press and a release on the same button; it raises
// onClick only while the button is interactable and enabled. The target graphic (the Graphic
// on the same object unless set) is tinted with the colour of the button's state.
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

// Click listeners; RemoveAllListeners drops every one of them.
class ClickEvent : public Event<> {
public:
    void AddListener(std::function<void()> fn) { Subscribe(nullptr, std::move(fn)); }
    // Calls fn(owner) on a click while `owner` is alive; the button may outlive it, and a
    // click after that does nothing.
    template <class T, class Fn>
    void AddListenerWhileAlive(T* owner, Fn fn) {
        AddListener([ref = Ref<T>(owner), fn] {
            if (T* o = ref.get())
                fn(*o);
        });
    }
    void RemoveAllListeners() { Clear(); }
};

struct ColorBlock {
    Color normal{1, 1, 1, 1};
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    ClickEvent onClick;
    ColorBlock colors;
    Graphic* targetGraphic = nullptr;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    void ApplyTint();
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
};

}  // namespace Engine::UI
