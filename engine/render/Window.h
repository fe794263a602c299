#pragma once
// The game window (GLFW) with its GL ES 3 context, and a plain snapshot of the devices the
// input module reads each frame. Key, mouse-button and gamepad indices equal GLFW's, and
// the enums below name the ones a game needs, so readers never include GLFW themselves.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace Engine::Render {

enum class Key : int {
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
inline constexpr int kKeyCount = 349;  // GLFW_KEY_LAST + 1

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = 8;

// Standard gamepad layout (GLFW's mapping of SDL_GameControllerDB).
enum class GamepadButton : int {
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
enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
inline constexpr int kGamepadButtonCount = 15;
inline constexpr int kGamepadAxisCount = 6;
inline constexpr int kMaxGamepads = 4;

struct GamepadState {
    bool connected = false;
    std::array<bool, kGamepadButtonCount> buttons{};
    std::array<float, kGamepadAxisCount> axes{};  // sticks -1..1 (y down), triggers -1..1
};

struct InputSnapshot {
    std::array<bool, kKeyCount> keys{};
    std::array<bool, kMouseButtonCount> mouseButtons{};
    Vector2 mousePosition{0};  // framebuffer pixels, origin top-left
    Vector2 scroll{0};         // since the previous poll
    bool mouseInside = false;
    bool focused = false;
    std::array<GamepadState, kMaxGamepads> gamepads{};
    std::u32string typed;  // text typed since the previous poll

    bool IsKeyDown(Render::Key k) const {
        const int i = static_cast<int>(k);
        return i >= 0 && i < kKeyCount && keys[static_cast<std::size_t>(i)];
    }
    bool IsMouseDown(MouseButton b) const { return mouseButtons[static_cast<std::size_t>(b)]; }
};

struct WindowSettings {
    int width = 1280;
    int height = 720;
    std::string title = "Snoutbreaker";
    bool visible = true;  // false: hidden window for off-screen rendering (Xvfb, tests)
    bool vsync = true;
    bool resizable = true;
    // Ask for desktop GL 3.3 core first (GL ES 3.0 is the default and the fallback order is
    // reversed); both run the same shaders.
    bool preferDesktopGl = false;
};

class Window {
public:
    // nullptr and a log line when there is no display or no GL ES 3 / GL 3.3 context.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void PollEvents();  // refreshes Input()
    void SwapBuffers();
    void MakeCurrent();
    bool ShouldClose() const;
    void RequestClose();
    void SetTitle(const std::string& title);
    bool Visible() const { return visible_; }
    // True for a GL ES context; false for desktop GL 3.3 core (shader header differs).
    bool IsGles() const { return gles_; }
    int FramebufferWidth() const;
    int FramebufferHeight() const;
    const InputSnapshot& Input() const { return input_; }
    double Time() const;  // seconds since the window system started

private:
    Window() = default;
    static void OnScroll(void* window, double x, double y);
    static void OnChar(void* window, unsigned int codepoint);
    void* handle_ = nullptr;
    bool visible_ = true;
    bool gles_ = true;
    InputSnapshot input_;
    Vector2 pendingScroll_{0};
    std::u32string pendingTyped_;
};

}  // namespace Engine::Render
