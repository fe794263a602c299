#pragma once
// The officer's animation controller: idle, walk and run by "Speed"; on "Attack" an aim and
// shot chosen by "RandAttack" (0-3; the fourth is a double tap), whose shot states carry the
// ShootEffect hook; a flinch on "Hurt"; a fall on "Death".
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Content::Police {

// Seconds from the start of the attack to the shot state (the aim).
inline constexpr float kAimSeconds = 0.35f;

std::shared_ptr<const Engine::AnimatorController> OfficerAnimatorController();

}  // namespace Content::Police
