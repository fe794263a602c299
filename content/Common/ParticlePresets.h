#pragma once
// The game's particle looks; callers adjust colours and sizes to taste.
#include "engine/render/Particles.h"

namespace Content::ParticlePresets {

Engine::Render::ParticleSettings Flames();     // the jetpack's exhaust
Engine::Render::ParticleSettings Explosion();  // one burst of fire
Engine::Render::ParticleSettings Smoke();      // a slow grey plume
Engine::Render::ParticleSettings Sparkles();   // glints over a pickup

}  // namespace Content::ParticlePresets
