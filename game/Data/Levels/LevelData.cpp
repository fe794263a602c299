/*
 * Looks levels up by index with a bounds check, giving null outside the catalogue.
 */
#include "game/Data/Levels/LevelData.h"

namespace Quorvale::Data::Levels {

Level* LevelData::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return levels[static_cast<std::size_t>(index)].get();
}

Level* LevelData::NextLevel() const {
    // With 3 levels, index 1 yields level 2 and index 2 yields null.
    if (currentLevelIndex < Count() - 1) {
        return (*this)[currentLevelIndex + 1];
    }
    return nullptr;
}

}  // namespace Quorvale::Data::Levels
