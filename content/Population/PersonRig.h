#pragma once
// The rig of the city's people: named part pivots that the clips turn, and the sizes of one
// build. The root stands on the ground (y = 0) and faces +Z. Hips sit at the top of the legs;
// arms hang from the shoulders, legs from the hips.
#include "engine/core/Math.h"

namespace Content::PersonRig {

inline constexpr const char* kHips = "Hips";
inline constexpr const char* kTorso = "Hips/Torso";
inline constexpr const char* kHead = "Hips/Torso/Head";
inline constexpr const char* kArmL = "Hips/Torso/ArmL";
inline constexpr const char* kArmR = "Hips/Torso/ArmR";
inline constexpr const char* kLegL = "Hips/LegL";
inline constexpr const char* kLegR = "Hips/LegR";

// One body build; every length in metres.
struct Build {
    float legLength;
    float hipHalfWidth;
    float torsoWidth, torsoHeight, torsoDepth;
    float armLength, armRadius;
    float legRadius;
    float headSize;

    Engine::Vector3 HipsRest() const { return {0, legLength, 0}; }
    Engine::Vector3 TorsoRest() const { return {0, 0.02f, 0}; }
    Engine::Vector3 HeadRest() const { return {0, torsoHeight + 0.02f, 0}; }
    Engine::Vector3 ArmRest(float side) const {
        return {side * (torsoWidth / 2 + armRadius), torsoHeight - armRadius, 0};
    }
    Engine::Vector3 LegRest(float side) const { return {side * hipHalfWidth, 0, 0}; }
    float Height() const { return legLength + 0.02f + torsoHeight + 0.02f + headSize; }
};

// Slim pedestrians, broad thugs, and the boss: a head taller and twice as wide as a thug.
inline constexpr Build kSlim{0.82f, 0.11f, 0.42f, 0.6f, 0.24f, 0.66f, 0.06f, 0.075f, 0.26f};
inline constexpr Build kBroad{0.8f, 0.16f, 0.64f, 0.62f, 0.34f, 0.7f, 0.09f, 0.1f, 0.28f};
inline constexpr Build kBoss{0.9f, 0.3f, 1.28f, 0.78f, 0.6f, 0.86f, 0.16f, 0.18f, 0.33f};

}  // namespace Content::PersonRig
