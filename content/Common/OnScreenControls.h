#pragma once
// The on-screen controls every playable scene shows: a joystick under the left thumb (its
// touch area covers the left half) and the attack, jump and fly buttons on the right.
#include "engine/core/Engine.h"

namespace Engine::UI {
class Canvas;
class RectTransform;
}  // namespace Engine::UI

namespace Content {

struct OnScreenControls {
    Engine::GameObject* canvas = nullptr;
    Engine::GameObject* joystick = nullptr;
    Engine::GameObject* attackButton = nullptr;
    Engine::GameObject* jumpButton = nullptr;
    Engine::GameObject* flyButton = nullptr;  // shown only while a jetpack is available
};

// A canvas at 1280x720 reference resolution with the controls; `sortOrder` puts it above
// or below other canvases.
OnScreenControls BuildOnScreenControls(Engine::Scene& scene, int sortOrder = 0);

// A rectangle under `parent` pinned at `anchor` (0..1 of the parent, origin top-left).
Engine::UI::RectTransform* MakeUiRect(const std::string& name, Engine::GameObject* parent,
                                      Engine::Vector2 anchor, Engine::Vector2 position,
                                      Engine::Vector2 size, Engine::Vector2 pivot = {0.5f, 0.5f});

}  // namespace Content
