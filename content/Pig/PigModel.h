#pragma once
// The robot pig's low-poly model: named part pivots (see PigRig.h) with flat-shaded
// primitives on them, the jetpack on its back and the bazooka on its right shoulder.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"

namespace Engine::Render {
class MeshRenderer;
class ParticleSystem;
}  // namespace Engine::Render

namespace Content::Pig {

// Parts that show the worn dress items (the names the customization catalogue uses).
inline constexpr const char* kArmorBand = "Armor_Band";
inline constexpr const char* kArmorPlate = "Armor_Plate";
inline constexpr const char* kArmorSpikes = "Armor_Spikes";
inline constexpr const char* kWeaponHammer = "Weapon_Hammer";
inline constexpr const char* kWeaponSaw = "Weapon_Saw";
inline constexpr const char* kHelmetCap = "Helmet_Cap";
inline constexpr const char* kHelmetViking = "Helmet_Viking";
inline constexpr const char* kHelmetCrown = "Helmet_Crown";

struct PigParts {
    // The renderers of the skin (body, head, snout, ears, tail) that take a skin's material.
    std::vector<Engine::Render::MeshRenderer*> skin;
};

// Adds the parts below root: Body (Head with Snout, Visor and ears; four legs; Tail),
// Body/Jetpack, Body/Bazooka with its Muzzle, and the dress parts (armour on the body,
// weapons and helmets on the head; only the starter armour band shown).
PigParts BuildModel(Engine::GameObject& root);
// The pink of the starter skin.
Engine::Render::MaterialPtr ClassicSkin();
// The two flame effects under the jetpack's nozzles (stopped).
std::vector<Engine::Render::ParticleSystem*> PigFlames(Engine::GameObject& jetpack);

}  // namespace Content::Pig
