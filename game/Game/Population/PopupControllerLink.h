#pragma once
// The floating-text controller of the level run, as the city population sees it. Until the
// level run provides one, a placeholder type keeps the population's fields and links valid
// and no text is shown.
#include "engine/core/Engine.h"

#if __has_include("game/Game/LevelRun/PopupController.h")
#include "game/Game/LevelRun/PopupController.h"
#define QUORVALE_HAS_POPUP_CONTROLLER 1
#else
#define QUORVALE_HAS_POPUP_CONTROLLER 0
namespace Quorvale::Game {
class PopupController : public Engine::Component {};
}  // namespace Quorvale::Game
#endif
