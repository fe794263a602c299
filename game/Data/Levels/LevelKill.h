#pragma once
// Kill a number of targets; with needToKillSpecialName only those whose scene-object name
// contains specialName (case-sensitive) count.
#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelKill : public Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState* state) override;
    void Unlisten() override;
    std::string GetLevelInfo() override;

    int needKills = 0;  // designer-set
    int kills = 0;
    bool needToKillSpecialName = false;       // designer-set
    std::string specialName;                  // designer-set
    std::string specialNameLocalizationName;  // designer-set: key of the targets' name
    Game::GameState* state = nullptr;

private:
    void OnBotKilled(const std::string& nameKilled);
};

}  // namespace Quorvale::Data::Levels
