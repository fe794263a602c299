#pragma once
// Breakable props and the pig's destroyer. A scene builder makes each prop breakable with
// MakeDestructible (its collider must sit on the same object as the call), adds the break
// effect pools to its pool library, and gets the destroyer with the pig template.
#include "engine/core/Engine.h"

namespace Hushwell {
class PoolLibrary;
}
namespace Quorvale::Game {
class Destructible;
class Destroyer;
}  // namespace Quorvale::Game

namespace Content::Destruction {

// What a prop is made of: picks its break effect (a burst of chips in matching colours).
enum class BreakKind { Wood, Metal, Stone, Plant, Glass, Plastic };

inline constexpr const char* kTag = "Destructible";
inline constexpr float kPropTumble = 0.06f;          // spin per unit of throw force
inline constexpr float kPigDestroyerForce = 350.0f;  // impulse on what the pig runs into
inline constexpr int kEffectsPerKind = 6;

// The pool (and template) name of a kind's break effect: "FxBreakWood", ...
const char* BreakEffect(BreakKind kind);
// Registers the break effect templates (done by the content registration).
void RegisterBreakEffects();
// Adds one pool per break kind to a pool library (before the pool manager starts).
void AddBreakEffectPools(Hushwell::PoolLibrary& library, int perKind = kEffectsPerKind);
// Tags `prop` "Destructible" and makes it break with the kind's effect. Call inside the
// scene builder (or a build scope).
Quorvale::Game::Destructible* MakeDestructible(Engine::GameObject& prop, BreakKind kind);
// A trigger in front of the pig's snout that throws every tagged prop it touches.
Quorvale::Game::Destroyer* AddPigDestroyer(Engine::GameObject& pig);

}  // namespace Content::Destruction
