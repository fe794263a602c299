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
// Shop icons (with Heart for health and Clock for the free prize countdown).
Engine::UI::SpritePtr Bottle();   // speed (the green bottle)
Engine::UI::SpritePtr Flask();    // score multiplier (the golden bottle)
Engine::UI::SpritePtr Snout();    // melee damage (the steel snout)
Engine::UI::SpritePtr Fuel();     // jetpack time
Engine::UI::SpritePtr Shell();    // bazooka time
Engine::UI::SpritePtr Palette();  // skins
Engine::UI::SpritePtr Shield();   // armor
Engine::UI::SpritePtr Hammer();   // weapons
Engine::UI::SpritePtr Helmet();   // helmets
Engine::UI::SpritePtr Gift();     // free prize

}  // namespace Content::UiSprites
