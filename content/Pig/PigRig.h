#pragma once
// Layout of the robot pig's rig: the named parts the clips animate and their rest poses.
// The model builder and the clips share these numbers so the clips move parts about their
// rest pose. The pig's root stands on the ground (y = 0) and faces +Z.
#include "engine/core/Math.h"

namespace Content::PigRig {

inline constexpr const char* kBody = "Body";
inline constexpr const char* kHead = "Body/Head";
inline constexpr const char* kSnout = "Body/Head/Snout";
inline constexpr const char* kVisor = "Body/Head/Visor";
inline constexpr const char* kEarL = "Body/Head/EarL";
inline constexpr const char* kEarR = "Body/Head/EarR";
inline constexpr const char* kLegFL = "Body/LegFL";
inline constexpr const char* kLegFR = "Body/LegFR";
inline constexpr const char* kLegBL = "Body/LegBL";
inline constexpr const char* kLegBR = "Body/LegBR";
inline constexpr const char* kTail = "Body/Tail";

inline const Engine::Vector3 kBodyRest{0, 0.62f, 0};
inline const Engine::Vector3 kHeadRest{0, 0.16f, 0.62f};
inline const Engine::Vector3 kSnoutRest{0, -0.04f, 0.5f};
inline const Engine::Vector3 kVisorRest{0, 0.12f, 0.46f};
inline const Engine::Vector3 kEarLRest{-0.2f, 0.32f, 0.05f};
inline const Engine::Vector3 kEarRRest{0.2f, 0.32f, 0.05f};
inline const Engine::Vector3 kLegFLRest{-0.27f, -0.2f, 0.36f};
inline const Engine::Vector3 kLegFRRest{0.27f, -0.2f, 0.36f};
inline const Engine::Vector3 kLegBLRest{-0.27f, -0.2f, -0.36f};
inline const Engine::Vector3 kLegBRRest{0.27f, -0.2f, -0.36f};
inline const Engine::Vector3 kTailRest{0, 0.12f, -0.56f};
inline constexpr float kLegLength = 0.42f;

}  // namespace Content::PigRig
