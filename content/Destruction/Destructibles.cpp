/*
 * Ties a kind of material to its break effect and sets up the objects that take part in breaking.
 * The table kChips is the single source: its pool name is used for the template, for the pool and
 * for the fxName of a destructible, so the three match. RegisterBreakEffects supplies the
 * templates that the pools refer to by name, MakeDestructible prepares a prop, and AddPigDestroyer
 * gives the pig the trigger that strikes it.
 */
#include "content/Destruction/Destructibles.h"

#include "content/Common/ParticlePresets.h"
#include "content/ContentRegistry.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Foundation/Pool/PoolLibrary.h"
#include "game/Game/Destruction/Destroyer.h"
#include "game/Game/Destruction/Destructible.h"

namespace Content::Destruction {
namespace {

using namespace Engine;

struct Chips {
    BreakKind kind;
    const char* pool;
    Color from, to;
};

// One row for each BreakKind. The second colour has alpha 0, so the chips fade out as they age. A
// new kind needs a row here, or it falls back to the first.
constexpr Chips kChips[] = {
    {BreakKind::Wood, "FxBreakWood", {0.78f, 0.52f, 0.24f}, {0.52f, 0.32f, 0.14f, 0}},
    {BreakKind::Metal, "FxBreakMetal", {0.85f, 0.88f, 0.95f}, {0.3f, 0.32f, 0.38f, 0}},
    {BreakKind::Stone, "FxBreakStone", {0.8f, 0.77f, 0.71f}, {0.5f, 0.48f, 0.44f, 0}},
    {BreakKind::Plant, "FxBreakPlant", {0.45f, 0.8f, 0.3f}, {0.25f, 0.5f, 0.15f, 0}},
    {BreakKind::Glass, "FxBreakGlass", {0.75f, 0.9f, 1.0f}, {0.56f, 0.76f, 0.9f, 0}},
    {BreakKind::Plastic, "FxBreakPlastic", {0.3f, 0.75f, 0.45f}, {0.85f, 0.2f, 0.17f, 0}},
};

// A linear search, with the wood row as the answer for a kind that has no row, so the returned
// reference is valid for any input.
const Chips& ChipsOf(BreakKind kind) {
    for (const Chips& c : kChips)
        if (c.kind == kind)
            return c;
    return kChips[0];
}

// A single burst: the rate is 0 and looping is off, so the 26 chips are all that is emitted,
// within the limit of 40. The last of them dies about 1.2 seconds later, well after the 0.1 second
// duration.
Render::ParticleSettings ChipBurst(const Chips& c) {
    Render::ParticleSettings s;
    s.duration = 0.1f;
    s.loop = false;
    s.rate = 0;
    s.burst = 26;
    s.lifetimeMin = 0.6f;
    s.lifetimeMax = 1.2f;
    s.speedMin = 2.5f;
    s.speedMax = 6.0f;
    s.spreadAngle = 70;
    s.emitRadius = 0.35f;
    s.gravity = {0, -12.0f, 0};
    s.drag = 0.8f;
    s.sizeStart = 0.22f;
    s.sizeEnd = 0.12f;
    s.colorStart = c.from;
    s.colorEnd = c.to;
    s.rotationSpeed = 6;
    s.blend = Render::BlendMode::AlphaBlend;
    s.softness = 0.85f;
    s.maxParticles = 40;
    return s;
}

}  // namespace

const char* BreakEffect(BreakKind kind) {
    return ChipsOf(kind).pool;
}

void RegisterBreakEffects() {
    for (const Chips& c : kChips) {
        // The lambda keeps its own copy of the row, since it is stored and run later, when an
        // object is built from the template.
        Templates::Register(c.pool, [c](GameObject& root) {
            auto* fx = root.AddComponent<Render::ParticleSystem>(ChipBurst(c));
            fx->playOnAwake = true;
            // A puff of dust with the chips.
            Render::ParticleSettings dust = Content::ParticlePresets::Smoke();
            dust.loop = false;
            dust.duration = 0.1f;
            dust.rate = 0;
            dust.burst = 8;
            dust.colorStart = Color(0.85f, 0.82f, 0.76f, 0.5f);
            dust.colorEnd = Color(0.85f, 0.82f, 0.76f, 0);
            // The dust goes on a child object because the root already carries the particle system
            // of the chips.
            GameObject* puff = GameObject::Create("Dust", root.scene());
            puff->transform()->SetParent(root.transform(), false);
            puff->AddComponent<Render::ParticleSystem>(dust)->playOnAwake = true;
        });
    }
}

// Appends without looking for existing entries, so call it once per library. The template is
// named, not built, here.
void AddBreakEffectPools(Hushwell::PoolLibrary& library, int perKind) {
    for (const Chips& c : kChips)
        library.Nodes().push_back(
            std::make_shared<Hushwell::PoolLibraryNode>(perKind, c.pool, ObjectTemplate{c.pool}));
}

Quorvale::Game::Destructible* MakeDestructible(GameObject& prop, BreakKind kind) {
    // The search is for a substring, so a longer tag that contains the word is left as it is.
    if (prop.tag().find(kTag) == std::string::npos)
        prop.SetTag(kTag);
    // An existing component is reused, so a second call with another kind just switches the effect
    // instead of adding a second Destructible.
    auto* d = prop.GetComponent<Quorvale::Game::Destructible>();
    if (!d)
        d = prop.AddComponent<Quorvale::Game::Destructible>();
    d->fxName = BreakEffect(kind);
    d->tumble = kPropTumble;
    return d;
}

Quorvale::Game::Destroyer* AddPigDestroyer(GameObject& pig) {
    GameObject* zone = GameObject::Create("Destroyer", pig.scene());
    zone->transform()->SetParent(pig.transform(), false);
    // With the radius of 0.65 below, the sphere spans z from -0.1 to 1.2 and y from -0.2 to 1.1 in
    // the pig's local space, so most of it lies in front of the pig's origin.
    zone->transform()->SetLocalPosition({0, 0.45f, 0.55f});
    // The layer is copied at this moment; set the pig's layer before the call, as a later change
    // is not passed on by this code.
    zone->SetLayer(pig.layer());
    auto* trigger = zone->AddComponent<SphereCollider>();
    trigger->SetRadius(0.65f);
    trigger->SetIsTrigger(true);
    auto* destroyer = zone->AddComponent<Quorvale::Game::Destroyer>();
    destroyer->explosionForce = kPigDestroyerForce;
    return destroyer;
}

namespace {
SNOUT_CONTENT_REGISTRATION(RegisterBreakEffects);
}

}  // namespace Content::Destruction
