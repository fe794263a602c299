#pragma once
// The upgrade shop. This header holds the shop's purchase notification, which the player's
// upgrade set-up listens to; the shop screen itself is built with the menus.
#include "engine/core/Event.h"

namespace Quorvale::Menu::Upgrades {

class UpgradeController {
public:
    // Raised after every purchase.
    static inline Engine::Event<> Upgraded;
};

}  // namespace Quorvale::Menu::Upgrades
