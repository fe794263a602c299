#pragma once
// Seedable random source shared by the game (the runner's --seed sets it).
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace Engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    static float value();                      // [0, 1]
    static float Range(float min, float max);  // [min, max]
    static int Range(int min, int maxExclusive);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static std::mt19937& Engine();
};

}  // namespace Engine
