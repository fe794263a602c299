/*
 * Installs the input and UI systems, gives the input state its control map, then opens the
 * recording and loads the script if they were asked for. InstallSystems has to come first, because
 * the later steps fetch the input system from the runtime. A recording that cannot be opened
 * returns before the script is looked at.
 */
#include "app/InputUiSetup.h"

#include "content/Input/GameBindings.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/WindowInput.h"

namespace App {

bool SetUpInputAndUi(Engine::Runtime& runtime, const RunOptions& options) {
    Engine::UI::InstallSystems(runtime);
    runtime.GetSystem<Engine::InputSystem>()->State().SetMap(
        Content::Input::Bindings(Content::Input::PlayerBindingsPath()));
    if (!options.record.empty() &&
        !runtime.AddSystem<Engine::InputRecorder>()->Open(options.record))
        return false;
    if (options.inputScript.empty())
        return true;
    return runtime.GetSystem<Engine::InputSystem>()->LoadScript(options.inputScript);
}

void AttachWindowInput(Engine::Runtime& runtime, Engine::Render::Window& window) {
    Engine::UI::AttachWindow(runtime, window);
}

}  // namespace App
