#pragma once
// A level asset: what the catalogue, the save file and the level-end screens know about a
// level, plus its objective (implemented by the level kinds).
#include <string>
#include <vector>

namespace Quorvale::Game {
class GameState;
}

namespace Quorvale::Data::Levels {

class Level {
public:
    virtual ~Level() = default;

    // True for every kind except the tutorial; nothing reads it.
    virtual bool RefreshGameInfo() const = 0;
    // Starts the objective for a level run on the hub.
    virtual void Listen(Game::GameState* state) = 0;
    // Stops listening to the hub.
    virtual void Unlisten() = 0;
    // The objective's progress line for the HUD.
    virtual std::string GetLevelInfo() = 0;

    std::string sceneName;
    std::vector<std::string> description;  // localization keys of the start messages
    bool opened = false;
    bool completed = false;
    int reward = 0;
    int xpReward = 0;
    int bestScores = 0;
    int lastLevelScores = 0;
    bool night = false;

protected:
    Level() = default;
    Level(const Level&) = default;
    Level& operator=(const Level&) = default;
};

}  // namespace Quorvale::Data::Levels
