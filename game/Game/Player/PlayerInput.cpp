#include "game/Game/Player/PlayerInput.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace Quorvale::Game {

void PlayerInput::Awake() {
    controlableUnit = GetComponent<IControlable>();
    if (!controlableUnit)
        Engine::Log::Error("PlayerInput on '" + name() +
                           "': no controllable unit on the object; input is not passed on");
    if (!Engine::InputSystem::Get())
        Engine::Log::Warning("PlayerInput on '" + name() +
                             "': the runtime has no input system; controls read 0");
}

void PlayerInput::Update() {
    horizontal = Engine::Input::GetAxis(horizontalAxis);
    vertical = Engine::Input::GetAxis(verticalAxis);
    IControlable* unit = controlableUnit.get();
    if (!unit)
        return;
    if (Engine::Time::timeScale() > kStoppedTimeScale) {
        unit->SetHorizontal(horizontal);
        unit->SetVertical(vertical);
    } else {
        unit->SetHorizontal(0);
        unit->SetVertical(0);
    }
    // Requests are read whatever the time scale. One that no physics step has seen yet (and
    // the character has not consumed) is kept while the game runs.
    const bool keep = !stepSinceWrite_ && Engine::Time::timeScale() > kStoppedTimeScale;
    unit->SetAttack(Engine::Input::GetButtonDown(attackStr) || (keep && unit->Attack()));
    unit->SetFly(Engine::Input::GetButtonDown(flyStr) || (keep && unit->Fly()));
    unit->SetJump(Engine::Input::GetButtonDown(jumpStr) || (keep && unit->Jump()));
    stepSinceWrite_ = false;
}

void PlayerInput::FixedUpdate() {
    stepSinceWrite_ = true;
}

}  // namespace Quorvale::Game
