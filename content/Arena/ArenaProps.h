#pragma once
// The arena's solid pieces with their looks: flat-shaded boxes with colliders (ground,
// walls, ramps, the building, crates), target dummies with their health labels, pickup pads,
// and the rocket and explosion templates of the bazooka.
#include <string>

#include "engine/core/Engine.h"

namespace Content::Arena {

// Saturated colours of the arena.
namespace Palette {
inline constexpr Engine::Color kGrassA{0.36f, 0.74f, 0.30f};
inline constexpr Engine::Color kGrassB{0.30f, 0.66f, 0.26f};
inline constexpr Engine::Color kWall{0.62f, 0.70f, 0.86f};
inline constexpr Engine::Color kWallTop{0.95f, 0.80f, 0.20f};
inline constexpr Engine::Color kRamp{1.00f, 0.55f, 0.12f};
inline constexpr Engine::Color kBrick{0.80f, 0.26f, 0.20f};
inline constexpr Engine::Color kWindow{0.45f, 0.85f, 1.00f};
inline constexpr Engine::Color kWood{0.78f, 0.52f, 0.24f};
inline constexpr Engine::Color kWoodDark{0.52f, 0.32f, 0.14f};
inline constexpr Engine::Color kDummy{0.95f, 0.92f, 0.85f};
inline constexpr Engine::Color kTarget{0.90f, 0.12f, 0.16f};
inline constexpr Engine::Color kJetpackPad{1.00f, 0.55f, 0.10f};
inline constexpr Engine::Color kBazookaPad{0.35f, 0.80f, 0.20f};
inline constexpr Engine::Color kBarrel{0.18f, 0.42f, 0.75f};
inline constexpr Engine::Color kBarrelHoop{0.85f, 0.86f, 0.9f};
inline constexpr Engine::Color kCone{1.0f, 0.45f, 0.08f};
}  // namespace Palette

// A solid box with a collider of `size` and a mesh of one colour.
Engine::GameObject* Block(Engine::Scene& s, const std::string& name, const Engine::Vector3& at,
                          const Engine::Vector3& size, const Engine::Color& color,
                          const Engine::Vector3& euler = {0, 0, 0},
                          const std::string& tag = "Untagged");
// The ground: a box whose top is at y = 0, on `layer`, drawn as a checker of two greens (tiles of
// `tile`).
Engine::GameObject* Ground(Engine::Scene& s, float size, float tile, int layer = 0);
// A wall with a coloured cap.
Engine::GameObject* Wall(Engine::Scene& s, const std::string& name, const Engine::Vector3& at,
                         const Engine::Vector3& size);
// A brick building front with windows, tagged "Building".
Engine::GameObject* Building(Engine::Scene& s, const Engine::Vector3& at,
                             const Engine::Vector3& size);
// A wooden crate tagged "Destructible".
Engine::GameObject* Crate(Engine::Scene& s, const std::string& name, const Engine::Vector3& at);
// A metal barrel (hoops and a lid).
Engine::GameObject* Barrel(Engine::Scene& s, const std::string& name, const Engine::Vector3& at);
// A striped traffic cone on a square foot.
Engine::GameObject* Cone(Engine::Scene& s, const std::string& name, const Engine::Vector3& at);
// A target dummy on a post with a red target, its health shown over it.
Engine::GameObject* Dummy(Engine::Scene& s, const std::string& name, const Engine::Vector3& at);
// A flat glowing pad with a label floating over it.
Engine::GameObject* Pad(Engine::Scene& s, const std::string& name, const Engine::Vector3& at,
                        const Engine::Color& color, const std::string& label);
// Registers "BazookaRocket" and "Explosion".
void RegisterPropTemplates();

}  // namespace Content::Arena
