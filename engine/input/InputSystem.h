#pragma once
// Runtime-wide input service: at the start of every frame it reads the devices (through the
// provider the window installs, or the Devices() struct a test fills), plays the input
// script if one is loaded, and polls the virtual input. Pointer events of the frame are then
// ready for the UI, which polls after it.
#include <functional>
#include <string>

#include "engine/core/SceneSystem.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputState.h"

namespace Engine {

class InputSystem final : public SceneSystem {
public:
    static constexpr int kOrder = -1000;
    int Order() const override { return kOrder; }
    void EarlyFrame() override;
    void EndFrame() override { state_.EndFrame(); }

    InputState& State() { return state_; }
    // The snapshot polled each frame. With a provider set, the provider refreshes it first.
    DeviceState& Devices() { return devices_; }
    void SetDeviceProvider(std::function<void(DeviceState&)> provider) {
        provider_ = std::move(provider);
    }

    void PlayScript(InputScript script) { script_.Start(std::move(script)); }
    // Loads and starts a script file; false (logged) when it cannot be read.
    bool LoadScript(const std::string& path);
    const InputScriptPlayer& Script() const { return script_; }

    // The current runtime's input system, or nullptr when there is none.
    static InputSystem* Get();
    // The current runtime's input system, added when missing. Not for use from inside a
    // system's own frame hook (systems must not be added while they are being stepped).
    static InputSystem& Ensure();

private:
    InputState state_;
    DeviceState devices_;
    std::function<void(DeviceState&)> provider_;
    InputScriptPlayer script_;
};

}  // namespace Engine
