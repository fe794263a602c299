/*
 * Moves the opened and completed flags between the level catalogue and the byte vectors of the
 * save record, matching them by catalogue position. Save rebuilds the vectors from the catalogue,
 * Load writes them back and fills gaps with first-start defaults, and LoadDefault ignores the
 * vectors altogether. Reordering the catalogue would thus hand a saved flag to a different level.
 */
#include "game/Data/Levels/LevelSaveData.h"

#include "engine/core/BuildInfo.h"
#include "engine/core/Log.h"
#include "game/Data/GameData.h"

namespace Quorvale::Data::Levels {

namespace {

// The flags of level i on a first start.
bool DefaultOpened(std::size_t i) {
    return i == 0 || Engine::BuildInfo::isDevelopmentBuild();
}
bool DefaultCompleted() {
    return Engine::BuildInfo::isDevelopmentBuild();
}

}  // namespace

LevelData* LevelSaveData::Data() const {
    GameData* game = GameData::Instance();
    if (game == nullptr || !game->levelData) {
        Engine::Log::Error("LevelSaveData: no level catalogue in GameData");
        return nullptr;
    }
    return game->levelData.get();
}

// Asks GameData directly instead of going through Data, so a missing catalogue gives false without
// an error in the log.
bool LevelSaveData::HasCatalogue() const {
    const GameData* game = GameData::Instance();
    return game != nullptr && game->levelData && game->levelData->Count() > 0;
}

void LevelSaveData::Save() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    const auto count = static_cast<std::size_t>(data->Count());
    // Sizing all three to the catalogue first leaves a null level as a zero entry, so later levels
    // keep their index.
    collectedWeaponFragments.assign(count, 0);
    openedLevels.assign(count, 0);
    completedLevels.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        if (Level* level = (*data)[static_cast<int>(i)]) {
            openedLevels[i] = level->opened ? 1 : 0;
            completedLevels[i] = level->completed ? 1 : 0;
        }
    }
}

void LevelSaveData::Load() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    for (int i = 0; i < data->Count(); ++i) {
        Level* level = (*data)[i];
        if (level == nullptr) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        // With 3 saved entries and 5 levels, indexes 3 and 4 take the defaults: locked and not
        // completed outside development builds.
        level->opened =
            index < openedLevels.size() ? openedLevels[index] != 0 : DefaultOpened(index);
        level->completed =
            index < completedLevels.size() ? completedLevels[index] != 0 : DefaultCompleted();
    }
}

void LevelSaveData::LoadDefault() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    const bool development = Engine::BuildInfo::isDevelopmentBuild();
    for (int i = 0; i < data->Count(); ++i) {
        if (Level* level = (*data)[i]) {
            level->opened = false;
            level->completed = false;
            if (development) {
                level->opened = true;
                level->completed = true;
            }
        }
    }
    // Index 0 of an empty catalogue is null, so nothing is opened then.
    if (Level* first = (*data)[0]) {
        first->opened = true;
    }
}

}  // namespace Quorvale::Data::Levels
