/*
 * Turns pointer drags into a clamped knob offset and two virtual axis values. OnDrag measures the
 * pointer against startPosition_, limits the offset to the range in pixels, moves the knob and
 * passes the normalised result to Write, which keeps it in value_ and hands it to the input system
 * with this object as the source. OnPointerUp sends zeros the same way, while OnDisable drops
 * whatever this source holds.
 */
#include "engine/ui/VirtualJoystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void VirtualJoystick::SetStartPosition(Vector2 p) {
    // A NaN or infinite coordinate leaves the old start in place, since it would otherwise spread
    // into later knob positions and axis values.
    if (std::isfinite(p.x) && std::isfinite(p.y))
        startPosition_ = p;
}

void VirtualJoystick::OnEnable() {
    if (const RectTransform* rt = GetComponent<RectTransform>())
        startPosition_ = rt->ScreenPosition();
}

void VirtualJoystick::OnDisable() {
    value_ = Vector2(0);
    if (InputSystem* in = InputSystem::Get())
        in->State().ReleaseSource(this);
}

float VirtualJoystick::RangePixels() const {
    // Canvas units to pixels through the parent's scale.
    const RectTransform* rt = GetComponent<RectTransform>();
    // The absolute value keeps the range positive under a mirrored parent; the x scale serves both
    // directions.
    const float s = rt ? std::fabs(rt->ParentSpace().toScreen.scale.x) : 1.0f;
    const float range = std::isfinite(movementRange) ? std::fabs(movementRange) : 0.0f;
    return range * s;
}

void VirtualJoystick::OnPointerDown(PointerEventData&) {}

void VirtualJoystick::OnDrag(PointerEventData& e) {
    const float range = RangePixels();
    Vector2 delta = e.position - startPosition_;
    if (axesToUse == AxisOption::OnlyHorizontal)
        delta.y = 0;
    if (axesToUse == AxisOption::OnlyVertical)
        delta.x = 0;
    // Measured after the unused axis is zeroed, so movement along that axis takes nothing from the
    // range. With a range of 100 pixels, a delta of (120, 160) has length 200, is halved to (60,
    // 80) and is written as (0.6, -0.8).
    const float len = glm::length(delta);
    if (range <= 0)
        delta = Vector2(0);
    else if (len > range)
        delta *= range / len;
    if (RectTransform* rt = GetComponent<RectTransform>())
        rt->SetScreenPosition(startPosition_ + delta);
    Write(range > 0 ? Vector2(delta.x / range, -delta.y / range)
                    : Vector2(0));  // screen y points down
}

void VirtualJoystick::OnPointerUp(PointerEventData&) {
    if (RectTransform* rt = GetComponent<RectTransform>())
        rt->SetScreenPosition(startPosition_);
    Write(Vector2(0));
}

void VirtualJoystick::Write(Vector2 v) {
    value_ = v;
    InputSystem* in = InputSystem::Get();
    if (!in)
        return;
    if (axesToUse != AxisOption::OnlyVertical && !horizontalAxisName.empty())
        in->State().SetVirtualAxis(horizontalAxisName, v.x, this);
    if (axesToUse != AxisOption::OnlyHorizontal && !verticalAxisName.empty())
        in->State().SetVirtualAxis(verticalAxisName, v.y, this);
}

}  // namespace Engine::UI
