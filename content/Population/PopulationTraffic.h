#pragma once
// The two traffic controllers of a district: one for the cars on the lane loops, one for
// pedestrians and street enemies on the sidewalk loops, with the district's tuning.
#include <vector>

#include "engine/core/Engine.h"
#include "game/Foundation/Utils/PathPointSpawner.h"

namespace Quorvale::Game {
class TrafficController;
}

namespace Content::Population {

struct TrafficTuning {
    int maxCars;
    int maxWalkers;
    float spawnSeconds;
    float minRadius, maxRadius, recallRadius;
    float carClearance, walkerClearance;  // no spawn with a car / walker this close to the point
};
inline constexpr TrafficTuning kDistrictTraffic{25, 30, 0.4f, 20, 75, 110, 7, 1.5f};

struct Traffic {
    Quorvale::Game::TrafficController* cars = nullptr;
    Quorvale::Game::TrafficController* walkers = nullptr;
};

// `groundMask`: the layers the spawn probes take as ground. The popup controller of the
// scene is used when there is one.
Traffic AddTraffic(Engine::Scene& s, const std::vector<Quorvale::Utils::PathPointSpawner*>& lanes,
                   const std::vector<Quorvale::Utils::PathPointSpawner*>& sidewalks, int groundMask,
                   const TrafficTuning& tuning = kDistrictTraffic);

}  // namespace Content::Population
