#pragma once
// Low-poly people from rounded primitives on the person rig (PersonRig.h): a torso in its
// shirt, a head with hair or a cap, arms with hands, legs with shoes.
#include "content/Population/PersonRig.h"
#include "engine/core/Engine.h"

namespace Content::Population {

struct PersonLook {
    const char* name;  // mesh names start with it
    PersonRig::Build build;
    Engine::Color skin, shirt, trousers, shoes, hair;
    enum class Top { ShortHair, LongHair, Cap, Bald } top;
    bool sunglasses;
    bool chain;
    bool bag;
};

// The looks of the population.
const PersonLook& PedestrianLook(int variant);  // 0..2
const PersonLook& ThugLook();
const PersonLook& BossLook();

// Adds the rig's parts with their meshes below root.
void BuildPerson(Engine::GameObject& root, const PersonLook& look);

}  // namespace Content::Population
