#pragma once
// The virtual input: named axes and buttons computed once per frame from the device
// snapshot, the on-screen controls and input scripts, plus the frame's pointer events for
// the UI.
//
// Buttons: a button is held while any of its keys, mouse buttons or pad buttons is down or
// any virtual source (an on-screen button, a script) holds it. GetButtonDown/GetButtonUp are
// true only in the frame in which the held state changed; a press and release inside one
// frame reports both. Changes made between frames (after EndFrame, before the next Poll)
// count for the next frame.
//
// Axes: keys move a smoothed value (see AxisBinding); sticks and virtual sources are read
// as they are. GetAxis picks the largest magnitude of the smoothed key value, the stick and
// the virtual sources; GetAxisRaw the same with the unsmoothed key value.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDevices.h"
#include "engine/input/InputMap.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

// Pointer ids: the mouse is -1, fingers keep their touch ids (>= 0), injected pointers (input
// scripts, bots) are kInjectedPointerBase + their own id.
inline constexpr int kMousePointerId = -1;
inline constexpr int kInjectedPointerBase = 1000;

struct PointerEvent {
    int id = kMousePointerId;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position{0};
};

struct PointerInfo {
    int id = kMousePointerId;
    Vector2 position{0};
    bool pressed = false;
};

class InputState {
public:
    explicit InputState(InputMap map = {});

    void SetMap(InputMap map);
    const InputMap& Map() const { return map_; }

    // Starts a frame: reads the devices, advances key smoothing by `unscaledDt` seconds and
    // builds the frame's pointer events. Injected pointer events queued since the last poll
    // are appended after the device events.
    void Poll(const DeviceState& devices, float unscaledDt);
    // Marks the end of a frame: changes from now on count for the next frame.
    void EndFrame() { betweenFrames_ = true; }
    long Frame() const { return frame_; }

    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    bool HasAxis(std::string_view name) const;
    bool HasButton(std::string_view name) const;

    // Virtual sources: any stable address (the widget, the script player). Values outside
    // -1..1 are clamped, non-finite ones read 0. Unknown names create virtual-only entries.
    void SetVirtualAxis(std::string_view name, float value, const void* source);
    void ClearVirtualAxis(std::string_view name, const void* source);
    void PressVirtualButton(std::string_view name, const void* source);
    void ReleaseVirtualButton(std::string_view name, const void* source);
    // Drops everything a source holds (a widget being disabled or destroyed).
    void ReleaseSource(const void* source);

    // Queues a pointer event for the next poll (scripts, bots, tests).
    void InjectPointer(int id, PointerPhase phase, Vector2 position);
    const std::vector<PointerEvent>& PointerEvents() const { return events_; }
    const std::vector<PointerInfo>& Pointers() const { return pointers_; }
    Vector2 MousePosition() const { return mousePosition_; }

    // Asked when a mouse button goes down: true means the press belongs to the UI (it landed
    // on a widget), so it does not feed button bindings until released.
    void SetPointerBlocker(std::function<bool(Vector2)> overUi) {
        pointerOverUi_ = std::move(overUi);
    }

private:
    struct ButtonState {
        const ButtonBinding* binding = nullptr;
        bool deviceHeld = false;
        std::vector<const void*> holders;
        bool held = false;
        long downFrame = -1;
        long upFrame = -1;
    };
    struct AxisState {
        const AxisBinding* binding = nullptr;
        float digital = 0;   // raw key value: -1, 0 or 1
        float smoothed = 0;  // key value after smoothing
        float pad = 0;
        std::vector<std::pair<const void*, float>> virtuals;
    };

    void Rebind();
    void Refresh(ButtonState& b);
    long ChangeFrame() const { return betweenFrames_ ? frame_ + 1 : frame_; }
    const ButtonState* FindButton(std::string_view name) const;
    const AxisState* FindAxis(std::string_view name) const;
    float VirtualValue(const AxisState& a) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;
    void PollPointers(const DeviceState& d);

    InputMap map_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    long frame_ = 0;
    bool betweenFrames_ = true;

    std::array<bool, kMouseButtons> mousePrev_{};
    std::array<bool, kMouseButtons> mouseBlocked_{};
    bool mouseWasPresent_ = false;
    Vector2 mousePosition_{0};
    std::vector<TouchState> touchesPrev_;
    std::map<int, Vector2> injected_;  // injected pointers currently down
    std::vector<PointerEvent> pendingInjected_;
    std::vector<PointerEvent> events_;
    std::vector<PointerInfo> pointers_;
    std::function<bool(Vector2)> pointerOverUi_;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace Engine
