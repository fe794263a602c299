/*
 * Counts the kills the hub announces and reports the level finished once the goal is reached.
 */
#include "game/Data/Levels/LevelKill.h"

#include "game/Data/Levels/LevelText.h"
#include "game/Game/LevelRun/GameState.h"

namespace Quorvale::Data::Levels {

void LevelKill::Listen(Game::GameState* hub) {
    // The level object is a shared catalogue entry, so a replay would otherwise start from the old
    // count.
    kills = 0;
    state = hub;
    if (state)
        state->BotKill.Subscribe(this, &LevelKill::OnBotKilled);
}

void LevelKill::Unlisten() {
    if (state)
        state->BotKill.Unsubscribe(this, &LevelKill::OnBotKilled);
    state = nullptr;
}

void LevelKill::OnBotKilled(const std::string& nameKilled) {
    // A substring match: with specialName "Boss", a target named "Boss_2" counts and "boss" does
    // not.
    if (!needToKillSpecialName || nameKilled.find(specialName) != std::string::npos)
        ++kills;
    // Tested after every kill, counted or not.
    if (kills >= needKills && state)
        state->LevelFinished();
}

std::string LevelKill::GetLevelInfo() {
    return LevelText(specialNameLocalizationName) + LevelText("killed") + ": " +
           std::to_string(kills) + "/" + std::to_string(needKills);
}

}  // namespace Quorvale::Data::Levels
