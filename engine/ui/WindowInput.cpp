/*
 * Connects a render window to the input and UI systems by way of a device provider callback.
 * AttachWindow installs the systems and registers the callback, which on each poll copies the
 * window's snapshot into DeviceState and passes the framebuffer size to the UI; DetachWindow
 * removes it.
 */
#include "engine/ui/WindowInput.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiSystem.h"

namespace Engine::UI {

// CopyDevices assigns whole tables and walks the pads by index, so the sizes on both sides must
// agree; a mismatch stops the build here.
static_assert(kKeyCodeCount == Render::kKeyCount, "key tables differ");
static_assert(kMouseButtons == Render::kMouseButtonCount, "mouse tables differ");
static_assert(kPadButtonCount == Render::kGamepadButtonCount &&
                  kPadAxisCount == Render::kGamepadAxisCount && kMaxPads == Render::kMaxGamepads,
              "gamepad tables differ");

void InstallSystems(Runtime& runtime) {
    runtime.GetOrAddSystem<InputSystem>();
    runtime.GetOrAddSystem<TweenSystem>();
    runtime.GetOrAddSystem<UiSystem>();
}

void CopyDevices(const Render::InputSnapshot& from, DeviceState& to) {
    to.keyboard.keys = from.keys;
    to.mouse.buttons = from.mouseButtons;
    to.mouse.position = from.mousePosition;
    to.mouse.present = from.mouseInside;
    for (int i = 0; i < kMaxPads; ++i) {
        const auto s = static_cast<std::size_t>(i);
        to.pads[s].connected = from.gamepads[s].connected;
        to.pads[s].buttons = from.gamepads[s].buttons;
        to.pads[s].axes = from.gamepads[s].axes;
    }
    // No touches are taken from the snapshot, so the list is emptied on each copy and old entries
    // cannot linger.
    to.touches.clear();
    to.focused = from.focused;
}

void AttachWindow(Runtime& runtime, Render::Window& window) {
    // Has to come first: the GetSystem results below are used without a null check.
    InstallSystems(runtime);
    UiSystem* ui = runtime.GetSystem<UiSystem>();
    // Holds the window by reference and the UI system as a plain pointer, so both must stay alive
    // until the provider is replaced or cleared.
    runtime.GetSystem<InputSystem>()->SetDeviceProvider([&window, ui](DeviceState& d) {
        CopyDevices(window.Input(), d);
        ui->SetScreenSize(window.FramebufferWidth(), window.FramebufferHeight());
    });
}

void DetachWindow(Runtime& runtime) {
    if (InputSystem* in = runtime.GetSystem<InputSystem>())
        in->SetDeviceProvider(nullptr);
}

}  // namespace Engine::UI
