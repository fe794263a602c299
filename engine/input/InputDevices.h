#pragma once
// Plain snapshots of the input devices, filled once per frame by whoever owns them (the
// window, a test, a replay). Key, mouse-button and gamepad indices equal GLFW's so that a
// window back end can copy its arrays without translation.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class KeyCode : int {
    None = -1,
    Space = 32,
    Apostrophe = 39,
    Comma = 44,
    Minus = 45,
    Period = 46,
    Slash = 47,
    Num0 = 48,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    A = 65,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Escape = 256,
    Enter = 257,
    Tab = 258,
    Backspace = 259,
    Insert = 260,
    Delete = 261,
    Right = 262,
    Left = 263,
    Down = 264,
    Up = 265,
    PageUp = 266,
    PageDown = 267,
    Home = 268,
    End = 269,
    F1 = 290,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    LeftShift = 340,
    LeftControl = 341,
    LeftAlt = 342,
    RightShift = 344,
    RightControl = 345,
    RightAlt = 346,
};
inline constexpr int kKeyCodeCount = 349;

enum class PadButton : int {
    A = 0,
    B,
    X,
    Y,
    LeftBumper,
    RightBumper,
    Back,
    Start,
    Guide,
    LeftThumb,
    RightThumb,
    DpadUp,
    DpadRight,
    DpadDown,
    DpadLeft,
};
enum class PadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kPadButtonCount = 15;
inline constexpr int kPadAxisCount = 6;
inline constexpr int kMaxPads = 4;
inline constexpr int kMouseButtons = 8;

struct KeyboardState {
    std::array<bool, kKeyCodeCount> keys{};
    bool IsDown(KeyCode k) const {
        const int i = static_cast<int>(k);
        return i >= 0 && i < kKeyCodeCount && keys[static_cast<std::size_t>(i)];
    }
    void Set(KeyCode k, bool down) {
        const int i = static_cast<int>(k);
        if (i >= 0 && i < kKeyCodeCount)
            keys[static_cast<std::size_t>(i)] = down;
    }
};

struct MouseState {
    std::array<bool, kMouseButtons> buttons{};
    Vector2 position{0};   // screen pixels, origin top-left, y down
    bool present = false;  // a mouse exists and reported a position
};

struct PadState {
    bool connected = false;
    std::array<bool, kPadButtonCount> buttons{};
    std::array<float, kPadAxisCount> axes{};  // sticks -1..1 (y down), triggers -1..1
};

// One finger on a touch screen.
struct TouchState {
    int id = 0;  // stable while the finger stays down; >= 0
    Vector2 position{0};
};

struct DeviceState {
    KeyboardState keyboard;
    MouseState mouse;
    std::array<PadState, kMaxPads> pads{};
    std::vector<TouchState> touches;  // fingers currently down
    bool focused = true;              // false: every device reads as released
};

}  // namespace Engine
