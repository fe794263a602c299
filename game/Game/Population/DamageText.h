#pragma once
// Floating damage numbers of the city population, shown through the popup controller of the
// spawner that placed the unit. A unit without a spawner, or a spawner without a popup
// controller, shows nothing (logged once per kind of caller) and carries on.
#include <string>

#include "engine/core/Math.h"

namespace Quorvale::Game {

class TrafficController;

class DamageText {
public:
    // Red text for 2 s, no freeze, at `position`.
    static void Show(const TrafficController* controller, const Engine::Vector3& position,
                     const std::string& text, const char* who);
    // The damage written the way the runtime writes numbers by default ("3", "2.5").
    static std::string Format(float damage);
};

}  // namespace Quorvale::Game
