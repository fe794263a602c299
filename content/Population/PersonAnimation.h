#pragma once
// The animation controller of the city's people, one per body build: idle, walk and run
// chosen by "Speed", four strikes chosen by "RandAttack" when "Attack" fires, and a fall
// backwards on "Death".
#include <memory>

#include "content/Population/PersonRig.h"
#include "engine/animation/AnimatorController.h"

namespace Engine {
class Animator;
}

namespace Content::Population {

// Speeds (m/s of the navigation agent) above which the walk and the run play.
inline constexpr float kWalkAbove = 0.2f;
inline constexpr float kRunAbove = 4.2f;

// Cached per build (the builds are the constants of PersonRig.h).
std::shared_ptr<const Engine::AnimatorController> PersonAnimatorController(
    const PersonRig::Build& build);

// Opts a person `height` metres tall into animator culling: nobody sees the limbs of people
// off screen, and a figure 30 m away moves its limbs smoothly enough at 20 poses a second.
// The bounds reach past the body to the tip of its shadow under the street's sun (about 48
// degrees high), so a shadow in view keeps moving.
void CullPersonPose(Engine::Animator& animator, float height);

}  // namespace Content::Population
