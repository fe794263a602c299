/*
 * Gives the jetpack to the player found through the pickup's spawner; the score is added through
 * GameState whether or not a player was found.
 */
#include "game/Game/Pickups/JetPackItem.h"

#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Character.h"

namespace Quorvale::Game {

void JetPackItem::Interract() {
    ItemController* owner = itemController.get();
    if (Character* player = owner ? owner->player.get() : nullptr)
        player->EnableJetpack();
    else
        WarnNoController("no player to give the jetpack to");
    if (GameState* hub = GameState::instance())
        hub->AddScores(kScore);
}

}  // namespace Quorvale::Game
