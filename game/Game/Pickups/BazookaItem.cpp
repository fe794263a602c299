/*
 * Hands the bazooka to the player found through the pickup's spawner; the score goes through
 * GameState instead, so it is added even when no player was found.
 */
#include "game/Game/Pickups/BazookaItem.h"

#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Character.h"

namespace Quorvale::Game {

void BazookaItem::Interract() {
    ItemController* owner = itemController.get();
    if (Character* player = owner ? owner->player.get() : nullptr)
        player->EnableBazooka();
    else
        WarnNoController("no player to give the bazooka to");
    if (GameState* hub = GameState::instance())
        hub->AddScores(kScore);
}

}  // namespace Quorvale::Game
