#pragma once
// Templates of the city population with every designer value: four cars, three pedestrian
// looks, the street thug, the boss and the wreck effect; and the pools sized for the
// spawners' limits.
#include "engine/core/Engine.h"

class ObjectPoolManager;

namespace Content::Population {

// Tuning of the people (health, strike damage, ranges, walking speed).
struct FighterTuning {
    float health, damage, attackRange, pursueRange, speed;
};
inline constexpr FighterTuning kPedestrianTuning{20, 4, 1.6f, 8, 2.4f};
// A thug runs at 4.4 m/s, a little slower than the pig (5), so that the pig can get away.
inline constexpr FighterTuning kThugTuning{40, 5, 1.8f, 11, 2.2f};
inline constexpr FighterTuning kBossTuning{200, 12, 2.6f, 14, 2.4f};

// Spawner limits; every pool holds enough copies for its spawner's limit.
inline constexpr int kMaxCars = 25;
inline constexpr int kMaxWalkers = 30;
inline constexpr int kWreckFxCount = 12;

// Names the layers and registers every template (idempotent).
void RegisterTemplates();
// Adds the population's pools to a manager that has not started yet.
void AddPools(ObjectPoolManager& pool, int maxCars = kMaxCars, int maxWalkers = kMaxWalkers);
// A boss standing at `at`, facing `yawDeg`, named "Boss_<suffix>".
Engine::GameObject* PlaceBoss(Engine::Scene& s, const std::string& suffix,
                              const Engine::Vector3& at, float yawDeg = 0);

}  // namespace Content::Population
