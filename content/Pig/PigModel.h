#pragma once
// The robot pig's low-poly model: named part pivots (see PigRig.h) with flat-shaded
// primitives on them, the jetpack on its back and the bazooka on its right shoulder.
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::Render {
class ParticleSystem;
}

namespace Content::Pig {

// Adds the parts below root: Body (Head with Snout, Visor and ears; four legs; Tail),
// Body/Jetpack, Body/Bazooka with its Muzzle.
void BuildModel(Engine::GameObject& root);
// The two flame effects under the jetpack's nozzles (stopped).
std::vector<Engine::Render::ParticleSystem*> PigFlames(Engine::GameObject& jetpack);

}  // namespace Content::Pig
