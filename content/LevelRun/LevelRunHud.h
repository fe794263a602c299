#pragma once
// The HUD of a level run, built on its own canvas below the on-screen controls: money
// (coin icon), health (heart and bar) at the top left; score, combo badge, wanted stars and
// the objective line at the top right; the level countdown (clock) at the top centre, shown
// only in timed levels. Numbers are large and outlined so they read over any street.
#include "engine/core/Engine.h"

namespace Quorvale::Game {
class CharacterStats;
class GUIComboCounter;
class HUDController;
class PoliceController;
class PoliceStars;
}  // namespace Quorvale::Game

namespace Content::LevelRun {

inline constexpr float kComboCooldown = 2.0f;  // seconds between reports that keep a combo
inline constexpr int kStarIcons = 5;

struct LevelRunHud {
    Engine::GameObject* canvas = nullptr;
    Quorvale::Game::HUDController* hud = nullptr;      // hand to GameState::hud
    Quorvale::Game::GUIComboCounter* combo = nullptr;  // the only listener of ScoresChanged
    Quorvale::Game::PoliceStars* stars = nullptr;
};

// Builds the HUD in `scene` for the pig's stats; `police` may be null until the police
// exist (set LevelRunHud::stars->controller before the first frame).
LevelRunHud AddLevelRunHud(Engine::Scene& scene, Quorvale::Game::CharacterStats& pig,
                           Quorvale::Game::PoliceController* police = nullptr);

}  // namespace Content::LevelRun
