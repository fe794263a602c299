#pragma once
// The level catalogue in play order and the index of the level being played.
#include <memory>
#include <vector>

#include "game/Data/Levels/Level.h"

namespace Quorvale::Data::Levels {

class LevelData {
public:
    int Count() const { return static_cast<int>(levels.size()); }
    // levels[index]; null outside the catalogue.
    Level* operator[](int index) const;

    int CurrentLevelIndex() const { return currentLevelIndex; }
    void SetCurrentLevelIndex(int index) { currentLevelIndex = index; }
    // levels[CurrentLevelIndex]; null when the index is outside the catalogue.
    Level* CurrentLevel() const { return (*this)[currentLevelIndex]; }
    // The level after the current one, or null after the last.
    Level* NextLevel() const;

    std::vector<std::shared_ptr<Level>> levels;  // designer-set, index 0 first
    int currentLevelIndex = 0;                   // not saved; starts at the asset's value
};

}  // namespace Quorvale::Data::Levels
