/*
 * Wires the menu's start buttons to catalogue entries and turns a click into a scene load. Start
 * reads the catalogue once and binds each button to its slot index; StartLevel uses that index to
 * set the current level before it asks for the scene, so code in the new scene can look the level
 * up.
 */
#include "game/Data/Levels/LevelController.h"

#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/SceneLoader.h"

namespace Quorvale::Data::Levels {
namespace {
void Tint(Engine::UI::Button& button, Engine::Color color) {
    if (auto* graphic = button.GetComponent<Engine::UI::Graphic>())
        graphic->color = color;
    if (auto* text = button.GetComponentInChildren<Engine::UI::Text>())
        text->color = color;
}
}  // namespace

void LevelController::Start() {
    GameData* data = GameData::Instance();
    levelData = data ? data->levelData.get() : nullptr;
    if (!levelData)
        Engine::Log::Warning("LevelController: no level catalogue; no level can be started");
    const int count = levelData ? levelData->Count() : 0;
    for (int i = 0; i < static_cast<int>(startLevelButtons.size()); ++i) {
        Engine::UI::Button* button = startLevelButtons[static_cast<std::size_t>(i)].get();
        if (!button)
            continue;
        // With 3 levels and 5 buttons, slots 3 and 4 are disabled and drawn at half opacity; a
        // locked level keeps full colour.
        if (i < count) {
            const Level* level = (*levelData)[i];
            button->SetInteractable(level && level->opened);
            Tint(*button, Engine::Color(1, 1, 1, 1));
        } else {
            button->SetInteractable(false);
            Tint(*button, Engine::Color(1, 1, 1, 0.5f));
        }
        button->onClick.RemoveAllListeners();
        button->onClick.AddListenerWhileAlive(this, [i](LevelController& c) { c.StartLevel(i); });
    }
}

void LevelController::StartLevel(int index) {
    if (!levelData || !(*levelData)[index])
        return;
    // Comes before the index changes, otherwise a second click would leave the current level
    // pointing at a scene other than the one loading.
    if (sceneLoader && sceneLoader->IsLoading())
        return;  // the level of the first click is already on its way
    levelData->SetCurrentLevelIndex(index);
    const std::string& scene = levelData->CurrentLevel()->sceneName;
    if (sceneLoader)
        sceneLoader->Load(scene);
    else
        SceneLoader::LoadWithAnyLoader(scene);
}

}  // namespace Quorvale::Data::Levels
