/*
 * Shows the healing text through the spawner's popup and heals through GameState, so neither
 * depends on the other.
 */
#include "game/Game/Pickups/HealthPackItem.h"

#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/PopupController.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Pickups/PickupSound.h"

namespace Quorvale::Game {

void HealthPackItem::Interract() {
    ItemController* owner = itemController.get();
    if (PopupController* popup = owner ? owner->popup.get() : nullptr)
        popup->Show(transform()->position(), HEALTH_STR, Engine::Color(0, 1, 0, 1), 2.0f, 0.0f);
    else if (!owner)
        WarnNoController("no floating text");
    if (GameState* hub = GameState::instance())
        hub->AddHealth(kHealth);
    PlayPickupSound("coin");
}

}  // namespace Quorvale::Game
