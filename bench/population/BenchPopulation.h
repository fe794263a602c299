#pragma once
// The population the benchmarks run: 25 cars, 30 walkers and a boss on the street fixture.
namespace PopulationBench {

inline constexpr int kCars = 25;
inline constexpr int kWalkers = 30;
inline constexpr float kFrame = 1.0f / 60.0f;

}  // namespace PopulationBench
