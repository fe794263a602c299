#pragma once
// Glue between the window and the runtime's input and UI: installs the input, tween and UI
// systems, feeds the window's device snapshot to the input each frame and keeps the UI's
// screen size equal to the framebuffer.
#include "engine/input/InputDevices.h"
#include "engine/render/Window.h"

namespace Engine {
class Runtime;
}

namespace Engine::UI {

// Adds the input, tween and UI systems to the runtime (call once at start, before scenes
// load). Headless runs call this too; they simply have no device provider.
void InstallSystems(Runtime& runtime);
// Makes the input system poll this window every frame and the UI follow its size. The
// window must outlive the runtime's use of it (call DetachWindow before destroying it).
void AttachWindow(Runtime& runtime, Render::Window& window);
void DetachWindow(Runtime& runtime);
// Copies a window snapshot into the input's device struct (same indices as GLFW).
void CopyDevices(const Render::InputSnapshot& from, DeviceState& to);

}  // namespace Engine::UI
