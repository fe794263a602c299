#pragma once
// Floating texts: the pooled template "Popup" (white text with a dark outline that rises
// and fades) and the controller that shows them. A scene builder adds the pool to its pool
// library and one controller per scene; units, cars and pickups call PopupController::Show.
#include "engine/core/Engine.h"

namespace Hushwell {
class PoolLibrary;
}
namespace Engine::Render {
class Camera;
}
namespace Quorvale::Game {
class PopupController;
}

namespace Content::LevelRun {

inline constexpr int kPopupPoolSize = 24;
inline constexpr float kPopupRiseSpeed = 1.3f;      // units per second
inline constexpr float kPopupCharacterSize = 0.5f;  // world height of a line

// Registers the template "Popup" (done by the content registration; safe to call again).
void RegisterPopupTemplate();
// Adds the pool "Popup" to a pool library (before the pool manager starts).
void AddPopupPool(Hushwell::PoolLibrary& library, int count = kPopupPoolSize);
// An object "PopupController" whose popups turn to `camera` (may be set later).
Quorvale::Game::PopupController* AddPopupController(Engine::Scene& scene,
                                                    Engine::Render::Camera* camera);

}  // namespace Content::LevelRun
