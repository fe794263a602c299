#pragma once
// Icons and round shapes for the UI, drawn once from distance functions (no image files):
// white on transparent, so an Image's colour tints them.
#include "engine/ui/Image.h"

namespace Content::UiSprites {

Engine::UI::SpritePtr Disc();
Engine::UI::SpritePtr Ring();
Engine::UI::SpritePtr ArrowUp();
Engine::UI::SpritePtr Burst();      // attack
Engine::UI::SpritePtr Rocket();     // fly
Engine::UI::SpritePtr Gear();       // settings
Engine::UI::SpritePtr Crosshair();  // fire the bazooka

}  // namespace Content::UiSprites
