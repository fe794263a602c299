#pragma once
// Low-poly police from rounded primitives: the officer (the person rig in a light-blue shirt,
// navy trousers and a peaked cap, a pistol in the right hand) and the cruiser (white with
// navy doors, push bar and a light bar with a red and a blue lamp).
#include "content/Population/PersonModel.h"
#include "engine/core/Engine.h"

namespace Content::Police {

struct CruiserShape {
    Engine::Vector3 size;  // outer box: width, height, length
    float mass;
    float lightBarHeight;  // top of the light bar above the ground
};
inline constexpr CruiserShape kCruiserShape{{1.85f, 1.75f, 4.4f}, 55, 1.72f};

const Population::PersonLook& OfficerLook();
// The officer's body below root, with a pistol (child "Gun" of the right arm) and the muzzle
// point "Muzzle" at its end; returns the muzzle.
Engine::GameObject* BuildOfficer(Engine::GameObject& root);
// The cruiser's body as child "Model" of root, facing +Z, standing on y = 0.
void BuildCruiser(Engine::GameObject& root);

}  // namespace Content::Police
