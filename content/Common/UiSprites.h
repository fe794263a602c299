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
Engine::UI::SpritePtr Coin();       // money
Engine::UI::SpritePtr Heart();      // health
Engine::UI::SpritePtr Star();       // wanted level
Engine::UI::SpritePtr Clock();      // level countdown
Engine::UI::SpritePtr Flag();       // objective

}  // namespace Content::UiSprites
