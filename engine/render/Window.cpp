/*
 * Owns one GLFW window together with its GL context and turns GLFW's events and device state into
 * a per-poll input snapshot. Windows share one process-wide GLFW instance: a counter starts it
 * before the first window and shuts it down after the last. Scroll and text arrive through
 * callbacks into pending fields, and PollEvents moves them into the snapshot beside the key, mouse
 * and pad states it reads directly. Create leaves the new context current on the calling thread.
 */
#include "engine/render/Window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace Engine::Render {
namespace {

// Number of live native windows. Create raises it only once a native window exists and the
// destructor lowers it, so GLFW is started and terminated at zero. It is a plain int without any
// locking.
int g_windows = 0;

void ErrorCallback(int code, const char* text) {
    Log::Warning("GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
}

GLFWwindow* Native(void* h) {
    return static_cast<GLFWwindow*>(h);
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    glfwSetErrorCallback(ErrorCallback);
    // The error callback is installed first because GLFW accepts it before initialisation, so a
    // failing glfwInit can still report its reason.
    if (g_windows == 0 && !glfwInit()) {
        Log::Error("Window: no display available (GLFW could not start)");
        return nullptr;
    }
    const int w = std::clamp(settings.width, 1, 16384), h = std::clamp(settings.height, 1, 16384);
    std::unique_ptr<Window> win(new Window());
    win->visible_ = settings.visible;
    // GLFW keeps hints between window creations, so each attempt resets them all; otherwise the
    // second would inherit settings from the first.
    auto hints = [&](bool gles) {
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_VISIBLE, settings.visible ? GLFW_TRUE : GLFW_FALSE);
        glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
        // The renderer draws into its own (multisampled) targets; the window needs no depth.
        glfwWindowHint(GLFW_DEPTH_BITS, 0);
        glfwWindowHint(GLFW_STENCIL_BITS, 0);
        glfwWindowHint(GLFW_SAMPLES, 0);
        if (gles) {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
        } else {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
            glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
            glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
        }
    };
    const bool first = !settings.preferDesktopGl;
    hints(first);
    win->gles_ = first;
    GLFWwindow* native = glfwCreateWindow(w, h, settings.title.c_str(), nullptr, nullptr);
    // The second attempt swaps the API: ES 3.0 falls back to desktop 3.3, or the reverse with
    // preferDesktopGl. gles_ must follow the attempt that succeeded, since IsGles() reports it.
    if (!native) {
        hints(!first);
        win->gles_ = !first;
        native = glfwCreateWindow(w, h, settings.title.c_str(), nullptr, nullptr);
    }
    if (!native) {
        Log::Error("Window: no GL ES 3.0 or GL 3.3 context available");
        // Terminate only if no other window is using GLFW. The half-built Window still has a null
        // handle_, so its destructor leaves the counter alone.
        if (g_windows == 0)
            glfwTerminate();
        return nullptr;
    }
    ++g_windows;
    win->handle_ = native;
    // The callbacks recover the Window from this raw pointer. It stays valid because the object
    // lives on the heap and cannot be copied.
    glfwSetWindowUserPointer(native, win.get());
    glfwSetScrollCallback(native, [](GLFWwindow* wnd, double x, double y) {
        OnScroll(glfwGetWindowUserPointer(wnd), x, y);
    });
    glfwSetCharCallback(native, [](GLFWwindow* wnd, unsigned int cp) {
        OnChar(glfwGetWindowUserPointer(wnd), cp);
    });
    // A key or button pressed and released between two polls still reads as down for one
    // poll, so a quick tap is never lost.
    glfwSetInputMode(native, GLFW_STICKY_KEYS, GLFW_TRUE);
    glfwSetInputMode(native, GLFW_STICKY_MOUSE_BUTTONS, GLFW_TRUE);
    glfwMakeContextCurrent(native);
    // The swap interval applies to the current context, so this has to follow
    // glfwMakeContextCurrent. Hidden windows never wait for vsync.
    glfwSwapInterval(settings.vsync && settings.visible ? 1 : 0);
    // Seeds the windowed geometry before a possible switch to fullscreen; SetFullscreen replaces
    // it with the actual values when entering.
    win->restoreW_ = w;
    win->restoreH_ = h;
    glfwGetWindowPos(native, &win->restoreX_, &win->restoreY_);
    if (settings.fullscreen)
        win->SetFullscreen(true);
    return win;
}

Window::~Window() {
    // A null handle means Create failed before the window was counted, so there is nothing to
    // destroy or subtract.
    if (!handle_)
        return;
    glfwDestroyWindow(Native(handle_));
    if (--g_windows == 0)
        glfwTerminate();
}

// Adds up, because several scroll events can arrive within one poll: steps of 1 and 2 give 3 in
// the snapshot.
void Window::OnScroll(void* self, double x, double y) {
    if (auto* w = static_cast<Window*>(self))
        w->pendingScroll_ += Vector2(static_cast<float>(x), static_cast<float>(y));
}

void Window::OnChar(void* self, unsigned int cp) {
    if (auto* w = static_cast<Window*>(self))
        w->pendingTyped_.push_back(static_cast<char32_t>(cp));
}

// The callbacks run inside glfwPollEvents, so the pending scroll and text are complete before they
// are moved into the snapshot below. GLFW requires this call on the main thread.
void Window::PollEvents() {
    glfwPollEvents();
    GLFWwindow* wnd = Native(handle_);
    InputSnapshot& in = input_;
    // GLFW's key codes begin at 32 (space); asking for a lower one raises an error, so those
    // entries stay false. With sticky keys, reading a key also clears its remembered press, so
    // each key is read once per poll.
    for (int k = 32; k < kKeyCount; ++k)
        in.keys[static_cast<std::size_t>(k)] = glfwGetKey(wnd, k) == GLFW_PRESS;
    for (int b = 0; b < kMouseButtonCount; ++b)
        in.mouseButtons[static_cast<std::size_t>(b)] = glfwGetMouseButton(wnd, b) == GLFW_PRESS;
    double cx = 0, cy = 0;
    glfwGetCursorPos(wnd, &cx, &cy);
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(wnd, &ww, &wh);
    glfwGetFramebufferSize(wnd, &fw, &fh);
    // Cursor positions come in window units; the UI works in framebuffer pixels.
    const float sx = ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
    // With an 800-unit window and a 1600-pixel framebuffer the factor is 2, so a cursor at 100
    // lands on pixel 200. A zero window size falls back to 1 instead of dividing by zero.
    const float sy = wh > 0 ? static_cast<float>(fh) / static_cast<float>(wh) : 1.0f;
    in.mousePosition = {static_cast<float>(cx) * sx, static_cast<float>(cy) * sy};
    in.mouseInside = glfwGetWindowAttrib(wnd, GLFW_HOVERED) == GLFW_TRUE;
    in.focused = glfwGetWindowAttrib(wnd, GLFW_FOCUSED) == GLFW_TRUE;
    in.scroll = pendingScroll_;
    pendingScroll_ = {0, 0};
    // After the swap pendingTyped_ holds the previous poll's text, which the clear drops; without
    // it old text would come back on the next poll.
    in.typed.swap(pendingTyped_);
    pendingTyped_.clear();
    for (int j = 0; j < kMaxGamepads; ++j) {
        GamepadState& pad = in.gamepads[static_cast<std::size_t>(j)];
        GLFWgamepadstate state;
        // The state is filled only if both calls succeed, so it must not be read for a pad that is
        // not connected.
        pad.connected = glfwJoystickIsGamepad(GLFW_JOYSTICK_1 + j) &&
                        glfwGetGamepadState(GLFW_JOYSTICK_1 + j, &state);
        if (!pad.connected) {
            // Resets the whole pad, so a button held while it was unplugged does not stay down.
            pad = {};
            continue;
        }
        for (int b = 0; b < kGamepadButtonCount; ++b)
            pad.buttons[static_cast<std::size_t>(b)] = state.buttons[b] == GLFW_PRESS;
        for (int a = 0; a < kGamepadAxisCount; ++a)
            pad.axes[static_cast<std::size_t>(a)] = state.axes[a];
    }
}

void Window::SwapBuffers() {
    glfwSwapBuffers(Native(handle_));
}
void Window::MakeCurrent() {
    glfwMakeContextCurrent(Native(handle_));
}
// Static because it affects the calling thread's context, whichever window that belongs to. A
// context can be current on only one thread at a time, so release it here before MakeCurrent on
// another.
void Window::ReleaseCurrent() {
    glfwMakeContextCurrent(nullptr);
}
// Reads a flag that the user's close action or RequestClose sets; the window itself stays open
// until the Window is destroyed.
bool Window::ShouldClose() const {
    return glfwWindowShouldClose(Native(handle_)) != 0;
}
void Window::RequestClose() {
    glfwSetWindowShouldClose(Native(handle_), GLFW_TRUE);
}
void Window::SetTitle(const std::string& title) {
    glfwSetWindowTitle(Native(handle_), title.c_str());
}
int Window::FramebufferWidth() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(Native(handle_), &w, &h);
    return w;
}
int Window::FramebufferHeight() const {
    int w = 0, h = 0;
    glfwGetFramebufferSize(Native(handle_), &w, &h);
    return h;
}
int Window::Width() const {
    int w = 0, h = 0;
    glfwGetWindowSize(Native(handle_), &w, &h);
    return w;
}
int Window::Height() const {
    int w = 0, h = 0;
    glfwGetWindowSize(Native(handle_), &w, &h);
    return h;
}

bool Window::IsFullscreen() const {
    return glfwGetWindowMonitor(Native(handle_)) != nullptr;
}

// The early return for an unchanged state also protects the saved geometry: entering fullscreen
// twice would overwrite it with the monitor's size.
void Window::SetFullscreen(bool on) {
    if (!visible_ || on == IsFullscreen())
        return;
    GLFWwindow* wnd = Native(handle_);
    if (!on) {
        glfwSetWindowMonitor(wnd, nullptr, restoreX_, restoreY_, restoreW_, restoreH_,
                             GLFW_DONT_CARE);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // Checked before anything is saved or switched, so a failure leaves the window and its restore
    // values as they were.
    if (!mode) {
        Log::Warning("Window: no monitor to go fullscreen on; staying in a window");
        return;
    }
    glfwGetWindowPos(wnd, &restoreX_, &restoreY_);
    glfwGetWindowSize(wnd, &restoreW_, &restoreH_);
    // The monitor's own mode: no mode switch, so leaving is instant and the desktop untouched.
    glfwSetWindowMonitor(wnd, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
}

// While fullscreen, Width() would give the monitor's size, so the value saved on entry is returned
// instead.
int Window::WindowedWidth() const {
    return IsFullscreen() ? restoreW_ : Width();
}
int Window::WindowedHeight() const {
    return IsFullscreen() ? restoreH_ : Height();
}

double Window::Time() const {
    return glfwGetTime();
}

}  // namespace Engine::Render
