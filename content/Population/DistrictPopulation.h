#pragma once
// Peoples a district scene while it is being built: the population's pools in the scene's
// pool manager, one traffic controller for the cars on the lane loops (PathPointSpawners
// named "Lanes...") and one for the walkers on the sidewalk loops ("Sidewalks..."), a boss
// on a sidewalk away from the player's start, the recorder behind the run summary, and the
// police (Content::Police::AddDistrictPolice, which adds nothing when called again).
#include <string>

#include "engine/core/Engine.h"

namespace Content::Population {

struct DistrictPopulation {
    int traffic = 0;  // controllers made
    Engine::GameObject* boss = nullptr;
};

// Call at the end of the district's builder (after the level kit, whose hub, HUD stars and
// floating texts are linked), once its path points, its pool manager (not started yet) and
// the player exist. `bossSuffix` names the boss "Boss_<suffix>". Missing
// pieces are logged and skipped.
DistrictPopulation AddDistrictPopulation(Engine::Scene& s, const std::string& bossSuffix,
                                         int groundMask);

}  // namespace Content::Population
