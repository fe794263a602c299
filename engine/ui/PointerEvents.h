#pragma once
// Pointer events of the UI and the handler interfaces components implement to receive them.
// An event goes to the first object, from the hit element up through its parents, that has
// an enabled component implementing the handler; every such component on that object gets
// it. Positions are screen pixels (origin top-left, y down).
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

struct PointerEventData {
    int pointerId = -1;
    Vector2 position{0};
    Vector2 delta{0};                       // movement since the previous event of this pointer
    Vector2 pressPosition{0};               // where the current press started
    GameObject* pointerEnter = nullptr;     // element under the pointer
    GameObject* pointerPress = nullptr;     // object that received the press
    GameObject* rawPointerPress = nullptr;  // element hit by the press
    GameObject* pointerDrag = nullptr;      // object receiving drag events
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    float clickTime = -1.0f;  // real time of the last click
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace Engine::UI
