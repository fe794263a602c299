#pragma once
// Base of the police units (officers and police cars): the controller that placed the unit,
// written at every placement, and the way back to it.
#include <string>

#include "engine/core/Engine.h"

namespace Quorvale::Game {

class PoliceController;

class PoliceObject : public Engine::Component {
public:
    Engine::Ref<PoliceController> controller;

protected:
    // Red damage number for 2 s through the controller's popup; nothing (logged once per
    // kind) for a unit placed by hand, without a controller.
    void ShowDamage(const Engine::Vector3& position, float damage, const char* who) const;
    // Back to the controller, or, for a unit placed in the scene by hand, straight to the
    // pool when it came from one (logged); a unit from no pool is switched off.
    void GiveBack(const char* who);
};

}  // namespace Quorvale::Game
