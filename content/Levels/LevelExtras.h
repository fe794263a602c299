#pragma once
// What one level adds to its scene while it plays: the chain of flight rings of a flying
// level (only the first shows; each passed ring shows the next, the last wins) and the
// officers and bosses the level sends the pig after, with the arrow over the pig that points
// to the nearest of them still standing.
#include <string>

#include "content/Levels/LevelCatalogue.h"
#include "engine/core/Engine.h"

namespace Content::Levels {

struct LevelExtrasPlaced {
    int rings = 0;
    int officers = 0;
    int bosses = 0;
    Engine::GameObject* firstRing = nullptr;
    Engine::GameObject* arrow = nullptr;
};

// Places the extras of level `levelIndex`; `player` carries the arrow. Names: "FlightRing_<n>",
// "PoliceOfficer_Target<n>", "Boss_Target<n>", "LevelTargetArrow".
LevelExtrasPlaced AddLevelExtras(Engine::Scene& scene, const LevelExtras& extras, int levelIndex,
                                 Engine::Transform* player);

// The ring's model: a glowing hoop of 3 m radius standing upright, facing +z.
Engine::GameObject* MakeFlightRing(Engine::Scene& scene, const std::string& name);

inline constexpr float kFlightRingRadius = 3.0f;

}  // namespace Content::Levels
