/*
 * Feeds one frame's input in a fixed order: device snapshot, then script, then poll. The script
 * runs before the poll so that what it injects lands in the same frame.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

void InputSystem::EarlyFrame() {
    if (provider_)
        provider_(devices_);
    const float dt = Time::unscaledDeltaTime();
    script_.Advance(dt, state_);
    state_.Poll(devices_, dt);
}

bool InputSystem::LoadScript(const std::string& path) {
    InputScript s;
    if (!InputScript::LoadFile(path, s))
        return false;
    PlayScript(std::move(s));
    return true;
}

InputSystem* InputSystem::Get() {
    if (!Runtime::HasCurrent())
        return nullptr;
    return Runtime::Current().GetSystem<InputSystem>();
}

InputSystem& InputSystem::Ensure() {
    // Unlike Get, this needs a current runtime to exist already.
    return *Runtime::Current().GetOrAddSystem<InputSystem>();
}

}  // namespace Engine
