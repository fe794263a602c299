#pragma once
// The player's on-screen controls: the joystick on a touch area over the left half of the
// screen, the attack, jump and fly buttons (fly shows only while the jetpack is available),
// the bazooka's fire button, and the jetpack and bazooka countdowns at the top.
#include "engine/core/Engine.h"

namespace Quorvale::Game {
class Character;
class Bazooka;
}  // namespace Quorvale::Game

namespace Content {

// Builds the canvas in the scene and hands the character and the bazooka their button and
// timer references (before they wake up).
void BuildPlayerControls(Engine::Scene& scene, Quorvale::Game::Character& pig,
                         Quorvale::Game::Bazooka& bazooka);

}  // namespace Content
