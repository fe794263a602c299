#pragma once
// The menu scene "menu", where the game starts: the main screen (play, settings; the shops
// and the free prize join it when they are built), the level menu with a button per level,
// the settings, and the loading screen that takes the player into a level.
namespace Engine {
class Scene;
}

namespace Content {

inline constexpr const char* kMenuSceneName = "menu";
inline constexpr int kLevelButtonColumns = 9;
void BuildMenuScene(Engine::Scene& scene);

}  // namespace Content
