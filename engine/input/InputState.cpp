/*
 * Combines device snapshots with virtual presses, axis values and injected pointers into one state
 * per frame. Poll reads a snapshot against the current bindings and rebuilds the pointer events
 * and the list of pointers; the getters then answer by name from that state. Virtual buttons and
 * axes act as soon as they are set, while injected pointers wait in a queue for the next Poll.
 * Sources are told apart by address, so several can hold the same button. Bindings are pointers
 * into map_, so a changed map must go through Rebind.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Infinity becomes 0 like NaN; it is not clamped to 1.
float Sanitize(float v) {
    if (!std::isfinite(v))
        return 0.0f;
    return Mathf::Clamp(v, -1.0f, 1.0f);
}

// Largest magnitude wins; ties keep the first.
float Strongest(std::initializer_list<float> values) {
    float best = 0.0f;
    for (float v : values)
        if (std::fabs(v) > std::fabs(best))
            best = v;
    return best;
}

// Rescales what lies outside the dead zone so that the value starts from 0 at its edge instead of
// jumping. With a zone of 0.19, an input of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5. Limiting the
// zone to 0.99 keeps the divisor above 0.
float ApplyDeadZone(float v, float deadZone) {
    v = Sanitize(v);
    const float dz = Mathf::Clamp(deadZone, 0.0f, 0.99f);
    const float m = std::fabs(v);
    if (m <= dz)
        return 0.0f;
    return Mathf::Sign(v) * std::min(1.0f, (m - dz) / (1.0f - dz));
}

bool AnyKey(const KeyboardState& k, const std::vector<KeyCode>& keys) {
    for (KeyCode c : keys)
        if (k.IsDown(c))
            return true;
    return false;
}

bool AnyPadButton(const std::array<PadState, kMaxPads>& pads, const std::vector<PadButton>& b) {
    for (const PadState& p : pads) {
        if (!p.connected)
            continue;
        for (PadButton pb : b) {
            const int i = static_cast<int>(pb);
            if (i >= 0 && i < kPadButtonCount && p.buttons[static_cast<std::size_t>(i)])
                return true;
        }
    }
    return false;
}

}  // namespace

InputState::InputState(InputMap map) : map_(std::move(map)) {
    Rebind();
}

void InputState::SetMap(InputMap map) {
    map_ = std::move(map);
    Rebind();
}

// Old pointers are cleared first because they refer to the previous map's vectors. Entries whose
// name is gone stay without a binding, which keeps their virtual holders and values.
void InputState::Rebind() {
    for (auto& [name, b] : buttons_)
        b.binding = nullptr;
    for (auto& [name, a] : axes_)
        a.binding = nullptr;
    for (const ButtonBinding& b : map_.buttons)
        buttons_[b.name].binding = &b;
    for (const AxisBinding& a : map_.axes)
        axes_[a.name].binding = &a;
}

// Stamps an edge only when the combined state changes. If a key and a virtual source hold the same
// button, letting go of one of them leaves it held and yields no release.
void InputState::Refresh(ButtonState& b) {
    const bool held = b.deviceHeld || !b.holders.empty();
    if (held == b.held)
        return;
    b.held = held;
    if (held)
        b.downFrame = ChangeFrame();
    else
        b.upFrame = ChangeFrame();
}

void InputState::Poll(const DeviceState& d, float unscaledDt) {
    // The Down and Up getters compare their stamps with frame_, so moving it on retires the edges
    // of the frame before.
    ++frame_;
    betweenFrames_ = false;
    // A bad frame time counts as 0: key smoothing stands still, but the devices are still read.
    const float dt = std::isfinite(unscaledDt) && unscaledDt > 0 ? unscaledDt : 0.0f;
    const bool focused = d.focused;

    // Mouse buttons: a press that lands on the UI stays with the UI until it is released.
    const bool leftWasDown = mousePrev_[0];
    std::array<bool, kMouseButtons> mouseDown{};
    for (int i = 0; i < kMouseButtons; ++i) {
        const auto s = static_cast<std::size_t>(i);
        const bool down = focused && d.mouse.buttons[s];
        // The UI is asked only at the moment of the press. A press begun on the UI stays blocked
        // when dragged off it, and one begun outside stays with the game when dragged over it.
        if (down && !mousePrev_[s])
            mouseBlocked_[s] =
                pointerOverUi_ && d.mouse.present && pointerOverUi_(d.mouse.position);
        if (!down)
            mouseBlocked_[s] = false;
        mousePrev_[s] = down;
        mouseDown[s] = down && !mouseBlocked_[s];
    }

    // Losing focus swaps in blank devices, so held keys and pad buttons go through the ordinary
    // release path below.
    const KeyboardState none{};
    const KeyboardState& keys = focused ? d.keyboard : none;
    const std::array<PadState, kMaxPads> noPads{};
    const auto& pads = focused ? d.pads : noPads;

    // Entries without a binding are visited too: their device part drops to false, so a button
    // removed from the map is let go unless a virtual source holds it.
    for (auto& [name, b] : buttons_) {
        bool down = false;
        if (const ButtonBinding* bind = b.binding) {
            down = AnyKey(keys, bind->keys) || AnyPadButton(pads, bind->padButtons);
            for (int mb : bind->mouseButtons)
                if (mb >= 0 && mb < kMouseButtons && mouseDown[static_cast<std::size_t>(mb)])
                    down = true;
        }
        b.deviceHeld = down;
        Refresh(b);
    }

    for (auto& [name, a] : axes_) {
        const AxisBinding* bind = a.binding;
        if (!bind)
            continue;
        const bool pos =
            AnyKey(keys, bind->positiveKeys) || AnyPadButton(pads, bind->positivePadButtons);
        const bool neg =
            AnyKey(keys, bind->negativeKeys) || AnyPadButton(pads, bind->negativePadButtons);
        // Opposite directions held together cancel to 0, and the value then falls back at
        // `gravity`.
        a.digital = static_cast<float>(pos) - static_cast<float>(neg);
        if (a.digital != 0.0f) {
            // Example with sensitivity 3 and dt 0.1: at 0.6, pressing negative snaps to 0 and then
            // moves to -0.3; without snap it would reach 0.3.
            if (bind->snap && a.smoothed != 0.0f &&
                Mathf::Sign(a.smoothed) != Mathf::Sign(a.digital))
                a.smoothed = 0.0f;
            a.smoothed =
                Mathf::MoveTowards(a.smoothed, a.digital, std::max(0.0f, bind->sensitivity) * dt);
        } else {
            a.smoothed = Mathf::MoveTowards(a.smoothed, 0.0f, std::max(0.0f, bind->gravity) * dt);
        }
        // Recomputed on each poll from the connected pads; the one pushed furthest decides,
        // whichever pad it is.
        a.pad = 0.0f;
        if (bind->usePadAxis) {
            const int ai = static_cast<int>(bind->padAxis);
            for (const PadState& p : pads) {
                if (!p.connected || ai < 0 || ai >= kPadAxisCount)
                    continue;
                float v = ApplyDeadZone(p.axes[static_cast<std::size_t>(ai)], bind->deadZone);
                if (bind->invertPadAxis)
                    v = -v;
                a.pad = Strongest({a.pad, v});
            }
        }
    }

    // Pointer events: mouse (left button), touches, then injected pointers.
    events_.clear();
    // mousePrev_ already holds this frame's state, so the change is judged against leftWasDown,
    // saved before the loop above. UI blocking is not applied here: a click on the UI still
    // produces pointer events.
    const bool leftDown = mousePrev_[0];
    if (d.mouse.present) {
        const Vector2 p = d.mouse.position;
        // Move goes out before Down, so a press arrives after the position it happens at. A mouse
        // that has just appeared reports a Move even if it did not change place.
        if (!mouseWasPresent_ || p != mousePosition_)
            events_.push_back({kMousePointerId, PointerPhase::Move, p});
        if (leftDown && !leftWasDown)
            events_.push_back({kMousePointerId, PointerPhase::Down, p});
        if (!leftDown && leftWasDown)
            events_.push_back({kMousePointerId, PointerPhase::Up, p});
        mousePosition_ = p;
    } else if (leftWasDown) {
        // The mouse vanished while pressed; its last known position closes the press.
        events_.push_back({kMousePointerId, PointerPhase::Up, mousePosition_});
    }
    mouseWasPresent_ = d.mouse.present;

    // Ids are kept below kInjectedPointerBase so that a finger cannot collide with an injected
    // pointer. Without focus the list stays empty, which lifts the fingers that were down.
    std::vector<TouchState> touches;
    if (focused)
        for (const TouchState& t : d.touches)
            if (t.id >= 0 && t.id < kInjectedPointerBase && std::isfinite(t.position.x) &&
                std::isfinite(t.position.y))
                touches.push_back(t);
    // Touches are matched with the last frame by id: a new id is a Down, a changed position a
    // Move, and a finger resting in place gives no event.
    for (const TouchState& t : touches) {
        auto prev = std::find_if(touchesPrev_.begin(), touchesPrev_.end(),
                                 [&](const TouchState& o) { return o.id == t.id; });
        if (prev == touchesPrev_.end())
            events_.push_back({t.id, PointerPhase::Down, t.position});
        else if (prev->position != t.position)
            events_.push_back({t.id, PointerPhase::Move, t.position});
    }
    // A lifted finger is missing from the snapshot, so its Up uses the position remembered from
    // the last frame.
    for (const TouchState& o : touchesPrev_) {
        const bool still = std::any_of(touches.begin(), touches.end(),
                                       [&](const TouchState& t) { return t.id == o.id; });
        if (!still)
            events_.push_back({o.id, PointerPhase::Up, o.position});
    }
    touchesPrev_ = touches;

    // Handled in the order of the InjectPointer calls, so a down and an up queued in the same
    // frame both come out as events. injected_ keeps the pointers that are down between polls.
    for (const PointerEvent& e : pendingInjected_) {
        auto it = injected_.find(e.id);
        switch (e.phase) {
            case PointerPhase::Down:
                if (it != injected_.end()) {  // already down: a second down is a move
                    it->second = e.position;
                    events_.push_back({e.id, PointerPhase::Move, e.position});
                } else {
                    injected_[e.id] = e.position;
                    events_.push_back(e);
                }
                break;
            case PointerPhase::Move:
                // A move of a pointer that is not down is passed on as hovering and is not
                // remembered in injected_.
                if (it != injected_.end())
                    it->second = e.position;
                events_.push_back(e);
                break;
            case PointerPhase::Up:
                if (it == injected_.end()) {
                    Log::Warning("Input: pointer " + std::to_string(e.id - kInjectedPointerBase) +
                                 " released while not down; ignored");
                    break;
                }
                injected_.erase(it);
                events_.push_back(e);
                break;
        }
    }
    pendingInjected_.clear();

    // The mouse is listed whenever it is present, pressed or not; touches and injected pointers
    // are listed only while down.
    pointers_.clear();
    if (d.mouse.present)
        pointers_.push_back({kMousePointerId, mousePosition_, leftDown});
    for (const TouchState& t : touches)
        pointers_.push_back({t.id, t.position, true});
    for (const auto& [id, p] : injected_)
        pointers_.push_back({id, p, true});
}

// Queues the event; nothing is visible before the next Poll. Negative ids are treated as 0, and
// adding the base keeps injected ids apart from those of touches.
void InputState::InjectPointer(int id, PointerPhase phase, Vector2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) {
        Log::Warning("Input: injected pointer position is not a number; ignored");
        return;
    }
    pendingInjected_.push_back({kInjectedPointerBase + std::max(0, id), phase, position});
}

const InputState::ButtonState* InputState::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

const InputState::AxisState* InputState::FindAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second;
}

// Warns once per name, since the getters may ask on each frame. Axes and buttons share the list,
// so a name missing as both is reported only for the first kind asked.
void InputState::WarnUnknown(std::string_view kind, std::string_view name) const {
    if (warned_.find(name) != warned_.end())
        return;
    warned_.emplace(name);
    Log::Warning("Input: " + std::string(kind) + " '" + std::string(name) +
                 "' is not set up; reads as 0");
}

// Sources do not add up: 0.4 from one and -0.7 from another read as -0.7.
float InputState::VirtualValue(const AxisState& a) const {
    float v = 0.0f;
    for (const auto& [src, value] : a.virtuals)
        v = Strongest({v, value});
    return v;
}

float InputState::GetAxis(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    if (!a) {
        WarnUnknown("axis", name);
        return 0.0f;
    }
    return Strongest({a->smoothed, a->pad, VirtualValue(*a)});
}

// Differs from GetAxis in taking the unsmoothed key direction, so keys give -1, 0 or 1 at once.
float InputState::GetAxisRaw(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    if (!a) {
        WarnUnknown("axis", name);
        return 0.0f;
    }
    return Strongest({a->digital, a->pad, VirtualValue(*a)});
}

bool InputState::GetButton(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    if (!b) {
        WarnUnknown("button", name);
        return false;
    }
    return b->held;
}

bool InputState::GetButtonDown(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    if (!b) {
        WarnUnknown("button", name);
        return false;
    }
    // Independent of `held`: a button pressed and released within one frame can report both Down
    // and Up while GetButton says false. InputRecorder relies on this to catch short taps.
    return b->downFrame == frame_;
}

bool InputState::GetButtonUp(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    if (!b) {
        WarnUnknown("button", name);
        return false;
    }
    return b->upFrame == frame_;
}

bool InputState::HasAxis(std::string_view name) const {
    return FindAxis(name) != nullptr;
}
bool InputState::HasButton(std::string_view name) const {
    return FindButton(name) != nullptr;
}

// A source has one value per axis: setting it again replaces the old one, and it lasts until
// ClearVirtualAxis or ReleaseSource. An unknown name gets an entry, so an axis the map lacks can
// be driven too.
void InputState::SetVirtualAxis(std::string_view name, float value, const void* source) {
    if (!std::isfinite(value))
        Log::Warning("Input: axis '" + std::string(name) + "' set to a non-number; reads 0");
    value = Sanitize(value);
    auto it = axes_.find(name);
    if (it == axes_.end())
        it = axes_.emplace(std::string(name), AxisState{}).first;
    for (auto& [src, v] : it->second.virtuals)
        if (src == source) {
            v = value;
            return;
        }
    it->second.virtuals.emplace_back(source, value);
}

void InputState::ClearVirtualAxis(std::string_view name, const void* source) {
    auto it = axes_.find(name);
    if (it == axes_.end())
        return;
    std::erase_if(it->second.virtuals, [source](const auto& p) { return p.first == source; });
}

void InputState::PressVirtualButton(std::string_view name, const void* source) {
    auto it = buttons_.find(name);
    if (it == buttons_.end())
        it = buttons_.emplace(std::string(name), ButtonState{}).first;
    ButtonState& b = it->second;
    // A source is listed once however often it presses, so a single release undoes repeated
    // presses.
    if (std::find(b.holders.begin(), b.holders.end(), source) == b.holders.end())
        b.holders.push_back(source);
    Refresh(b);
}

void InputState::ReleaseVirtualButton(std::string_view name, const void* source) {
    auto it = buttons_.find(name);
    if (it == buttons_.end())
        return;
    ButtonState& b = it->second;
    std::erase(b.holders, source);
    Refresh(b);
}

// Drops what a source holds on the buttons and axes in one call. Other sources and the devices
// keep their share, and Refresh marks a release only where nothing else holds the button. Injected
// pointers are not tied to a source and are left as they are.
void InputState::ReleaseSource(const void* source) {
    for (auto& [name, b] : buttons_) {
        std::erase(b.holders, source);
        Refresh(b);
    }
    for (auto& [name, a] : axes_)
        std::erase_if(a.virtuals, [source](const auto& p) { return p.first == source; });
}

}  // namespace Engine
