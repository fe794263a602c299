#pragma once
// Every kind of street prop of the city: its model, collider, mass, break effect and sound.
// Props are built through SpawnProp only, and MakeBreakable is the one place that gives a
// prop its breaking behaviour, so the builder stays one call per prop.
#include <string>
#include <vector>

#include "content/Destruction/Destructibles.h"
#include "engine/core/Engine.h"
#include "engine/render/Mesh.h"

namespace Content::City {

struct PropKind {
    const char* name;                  // "lamp", "bench", ...
    Engine::Vector3 colliderSize;      // box collider, base of the prop at its origin
    float mass;                        // kg, once thrown
    Destruction::BreakKind breakKind;  // what it is made of
    const char* breakEffect;           // template name of the particle burst
    const char* sound;                 // clip played when it breaks
    Engine::Color debrisColor;         // the burst's colour
    // The prop's model, built once and shared by every prop of the kind (one draw batch).
    Engine::Render::MeshPtr (*model)();
    // An optional glowing part (lamp heads), shared likewise; null when none.
    Engine::Render::MeshPtr (*glow)();
    Engine::Color glowColor;
    // An optional crown (trees): a mesh of its own over the model, so the follow camera
    // passing through it hides the crown only, not the trunk; null when none.
    Engine::Render::MeshPtr (*crown)() = nullptr;
};

const std::vector<PropKind>& PropKinds();
const PropKind* FindPropKind(const std::string& name);

// A prop of `kind` standing at `at` (its base), turned by `yaw` degrees: model, collider,
// tag "Destructible", the prop layer, and its breaking behaviour. Every part of it is hidden
// from a camera whose near plane reaches into it (the follow camera runs through crowns and
// lamp heads, and a camera pulled in by a wall meets the low props).
Engine::GameObject* SpawnProp(Engine::Scene& scene, const PropKind& kind, const Engine::Vector3& at,
                              float yaw, const std::string& name);
// Gives a built prop what makes it breakable: a Destructible of the kind's material, with the
// kind's own burst and sound (scoring, throwing and the hit sound come with it).
void MakeBreakable(Engine::GameObject& prop, const PropKind& kind);
// The break-effect templates of every kind.
void RegisterPropEffectTemplates();

// Marks a spawned prop with its kind (for the summary, the tests and the bot).
class CityProp : public Engine::Component {
public:
    const PropKind* kind = nullptr;
};

}  // namespace Content::City
