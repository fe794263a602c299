#pragma once
// The robot pig's animation controller: idle variants chosen by "Rnd", run, three attacks,
// jump, in-air, hit and death, driven by the parameters ChracterAnimator writes.
#include <memory>

#include "engine/animation/AnimatorController.h"

namespace Content {

std::shared_ptr<const Engine::AnimatorController> PigAnimatorController();

}  // namespace Content
