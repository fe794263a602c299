#pragma once
// Scene "shop": the menu's shops on a screen of their own (upgrades, customization, free
// prize) with a play button that starts "shoplevel", a small yard where the dressed pig runs
// and the upgrade panel opens over the paused game.
namespace Engine {
class Scene;
}
namespace Quorvale::Data {
class GameData;
}

namespace Content {

inline constexpr const char* kShopSceneName = "shop";
inline constexpr const char* kShopLevelSceneName = "shoplevel";

// The running game data holder, or a new one (catalogues loaded, the save file read) that
// survives scene loads.
Quorvale::Data::GameData* EnsureShopGameData();

void BuildShopScene(Engine::Scene& scene);
void BuildShopLevelScene(Engine::Scene& scene);

}  // namespace Content
