#pragma once
// Receives every pointer event of its object and raises a callback list per event kind.
// Subclasses that override a handler call the base to keep the callbacks.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    Event<PointerEventData&> pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick,
        beginDrag, drag, endDrag;

    void OnPointerEnter(PointerEventData& e) override { pointerEnter.Raise(e); }
    void OnPointerExit(PointerEventData& e) override { pointerExit.Raise(e); }
    void OnPointerDown(PointerEventData& e) override { pointerDown.Raise(e); }
    void OnPointerUp(PointerEventData& e) override { pointerUp.Raise(e); }
    void OnPointerClick(PointerEventData& e) override { pointerClick.Raise(e); }
    void OnBeginDrag(PointerEventData& e) override { beginDrag.Raise(e); }
    void OnDrag(PointerEventData& e) override { drag.Raise(e); }
    void OnEndDrag(PointerEventData& e) override { endDrag.Raise(e); }
};

}  // namespace Engine::UI
