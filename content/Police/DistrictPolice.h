#pragma once
// Brings the police into a district scene while it is being built: the police pools in the
// scene's pool manager (not started yet), the police controller linked to the level-run hub
// (so objectives can set the stars) and to the HUD's wanted stars, and the recorder behind the
// run summary.
#include "engine/core/Engine.h"

namespace Quorvale::Game {
class PoliceController;
}

namespace Content::Police {

// Call once the district's ground, pool manager and player exist, before or after the level
// kit: a hub or HUD stars already in the scene are linked now; a kit added later takes the
// returned controller (`LevelRunSetup::police`). `groundMask` holds the layers spawn probes land
// on; cars and walkers block a spawn point. A second call returns the scene's controller and
// adds nothing. Missing pieces are logged; without a pool manager no police come (null).
Quorvale::Game::PoliceController* AddDistrictPolice(Engine::Scene& s, int groundMask);

}  // namespace Content::Police
