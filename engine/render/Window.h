#pragma once
// The game window (GLFW) with its GL ES 3 context, and a plain snapshot of the devices the
// input module reads each frame. Key, mouse-button and gamepad indices equal GLFW's, and
// the enums below name the ones a game needs, so readers never include GLFW themselves.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputDevices.h"

namespace Engine::Render {

// Key, pad and mouse indices are the input module's (equal to GLFW's), so the window's
// snapshot copies straight into the input devices.
using Key = Engine::KeyCode;
inline constexpr int kKeyCount = kKeyCodeCount;

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };
inline constexpr int kMouseButtonCount = kMouseButtons;

using GamepadButton = Engine::PadButton;
using GamepadAxis = Engine::PadAxis;
inline constexpr int kGamepadButtonCount = kPadButtonCount;
inline constexpr int kGamepadAxisCount = kPadAxisCount;
inline constexpr int kMaxGamepads = kMaxPads;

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
    std::string title;
    bool visible = true;  // false: hidden window for off-screen rendering (Xvfb, tests)
    bool vsync = true;
    bool resizable = true;
    bool fullscreen = false;  // borderless on the primary monitor at its current mode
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
    // Leaves no context current on the calling thread (another thread may then take it).
    static void ReleaseCurrent();
    bool ShouldClose() const;
    void RequestClose();
    void SetTitle(const std::string& title);
    bool Visible() const { return visible_; }
    // True for a GL ES context; false for desktop GL 3.3 core (shader header differs).
    bool IsGles() const { return gles_; }
    int FramebufferWidth() const;
    int FramebufferHeight() const;
    // Size in window units (may differ from the framebuffer on high-DPI screens).
    int Width() const;
    int Height() const;

    // Fullscreen covers the primary monitor at its current video mode; leaving it restores
    // the windowed size and place from before. No effect on hidden windows.
    void SetFullscreen(bool on);
    bool IsFullscreen() const;
    // The size the window has (or had, while fullscreen) when windowed.
    int WindowedWidth() const;
    int WindowedHeight() const;
    const InputSnapshot& Input() const { return input_; }
    double Time() const;  // seconds since the window system started

private:
    Window() = default;
    static void OnScroll(void* window, double x, double y);
    static void OnChar(void* window, unsigned int codepoint);
    void* handle_ = nullptr;
    bool visible_ = true;
    bool gles_ = true;
    int restoreX_ = 0, restoreY_ = 0, restoreW_ = 0, restoreH_ = 0;
    InputSnapshot input_;
    Vector2 pendingScroll_{0};
    std::u32string pendingTyped_;
};

}  // namespace Engine::Render
