#pragma once
// Start-up of the runtime's input and UI: systems, input script, window devices.
#include "app/RunOptions.h"

namespace Engine {
class Runtime;
namespace Render {
class Window;
}
}  // namespace Engine

namespace App {

// Adds the input, tween and UI systems to the runtime, binds the game's controls (the
// defaults with the player's <config>/bindings.json over them) and starts the --input-script file
// when one is given, and starts writing the --record file. False (logged) when either file
// cannot be opened; the runner then stops. Call right after creating the runtime, before the first
// scene loads.
bool SetUpInputAndUi(Engine::Runtime& runtime, const RunOptions& options);

// Windowed runs: poll this window's keyboard, mouse and gamepads every frame and size the
// UI to its framebuffer. Call after SetUpInputAndUi; the window must outlive the runtime.
void AttachWindowInput(Engine::Runtime& runtime, Engine::Render::Window& window);

}  // namespace App
