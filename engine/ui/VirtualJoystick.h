#pragma once
// The on-screen joystick: a knob dragged within movementRange (canvas units) of its start
// position writes the virtual axes (right and up are positive) and springs back to the
// start on release. Its start position is where the knob rests; it is taken when the
// joystick is enabled and can be moved (a touch area re-centres it under the thumb).
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine::UI {

class VirtualJoystick : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IDragHandler {
public:
    enum class AxisOption { Both, OnlyHorizontal, OnlyVertical };

    float movementRange = 100.0f;
    AxisOption axesToUse = AxisOption::Both;
    // The virtual axes it writes; an empty name is not written.
    std::string horizontalAxisName;
    std::string verticalAxisName;

    Vector2 startPosition() const { return startPosition_; }
    void SetStartPosition(Vector2 screenPoint);

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

    Vector2 Value() const { return value_; }  // the axes it writes, -1..1

private:
    float RangePixels() const;
    void Write(Vector2 value);
    Vector2 startPosition_{0};
    Vector2 value_{0};
};

}  // namespace Engine::UI
