#pragma once
// The names of the player's input actions. Their controls are data (the game's default
// bindings file and the player's own); code refers to the actions only through these.
namespace Quorvale::Game::PlayerActions {

inline constexpr const char* kHorizontal = "Horizontal";  // axis: turn / steer, right positive
inline constexpr const char* kVertical = "Vertical";      // axis: drive, forwards positive
inline constexpr const char* kAttack = "Fire1";
inline constexpr const char* kJump = "Jump";
inline constexpr const char* kFly = "Flying";

inline constexpr const char* kAxes[] = {kHorizontal, kVertical};
inline constexpr const char* kButtons[] = {kAttack, kJump, kFly};

}  // namespace Quorvale::Game::PlayerActions
