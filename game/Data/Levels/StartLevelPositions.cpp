/*
 * Moves the player to the start point stored at the current level's catalogue index and activates
 * that point's object. The index is read in Awake, so the level must be made current before the
 * scene is created.
 */
#include "game/Data/Levels/StartLevelPositions.h"

#include "game/Data/GameData.h"

namespace Quorvale::Data::Levels {

void StartLevelPositions::Awake() {
    GameData* data = GameData::Instance();
    if (!data || !data->levelData) {
        Engine::Log::Warning("StartLevelPositions: no level catalogue; the player stays put");
        return;
    }
    const int i = data->levelData->CurrentLevelIndex();
    Engine::Transform* point = CurrentStart();
    if (!point) {
        Engine::Log::Warning("StartLevelPositions: no start point for level " + std::to_string(i) +
                             " in this scene; the player keeps its place");
        return;
    }
    if (playerTransform) {
        playerTransform->SetPosition(point->position());
        playerTransform->SetRotation(point->rotation());
    }
    // Stands outside the player check, so the point's object appears even when no player is set.
    point->gameObject()->SetActive(true);
}

Engine::Transform* StartLevelPositions::CurrentStart() const {
    GameData* data = GameData::Instance();
    if (!data || !data->levelData)
        return nullptr;
    const int i = data->levelData->CurrentLevelIndex();
    // With 2 points, index 2 gives null, as does an unset entry in the list.
    return i >= 0 && i < static_cast<int>(startPosition.size())
               ? startPosition[static_cast<std::size_t>(i)].get()
               : nullptr;
}

}  // namespace Quorvale::Data::Levels
