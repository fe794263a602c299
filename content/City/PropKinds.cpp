/*
 * Turns a kind name into a standing, breakable street prop. The model functions build each mesh in
 * metres with its base at the origin, and the kKinds table ties those functions to a collider, a
 * material, a sound and an effect name. SpawnProp reads one table row and assembles a root object,
 * with child objects for a crown or a glowing part, then hands it to MakeBreakable. The effect
 * name is the link between MakeBreakable, which stores it on the prop, and
 * RegisterPropEffectTemplates, which registers a particle burst under it.
 */
#include "content/City/PropKinds.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string_view>

#include "content/City/CityLayers.h"
#include "content/Common/ParticlePresets.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Game/Destruction/Destructible.h"

namespace Content::City {

using namespace Engine;
using Destruction::BreakKind;
using Render::MeshBuilder;
using Render::MeshPtr;

namespace {

Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}
// glm::rotate multiplies on the right, so the part is turned about its own centre first and moved
// to p afterwards.
Matrix4 At(const Vector3& p, float yawDeg) {
    return glm::rotate(At(p), glm::radians(yawDeg), Vector3(0, 1, 0));
}
Matrix4 Tilt(const Vector3& p, float deg, const Vector3& axis) {
    return glm::rotate(At(p), glm::radians(deg), axis);
}

// Takes 0xrrggbb and scales each byte to 0..1: in 0x3a3f48 the red byte 0x3a is 58, giving about
// 0.227. The masks drop bits above the low 24.
constexpr Color Hex(unsigned v) {
    return Color(static_cast<float>((v >> 16) & 0xff) / 255.0f,
                 static_cast<float>((v >> 8) & 0xff) / 255.0f,
                 static_cast<float>(v & 0xff) / 255.0f);
}

constexpr Color kLampMetal = Hex(0x3a3f48);
constexpr Color kLampGlow = Hex(0xfff0b8);
constexpr Color kBenchWood = Hex(0x8a5a3b);
constexpr Color kBinGreen = Hex(0x2f7d4a);
constexpr Color kBinLid = Hex(0x23613a);
constexpr Color kHydrant = Hex(0xd9342b);
constexpr Color kHydrantCap = Hex(0xf2f2e8);
constexpr Color kFenceWhite = Hex(0xf2efe6);
// Also colours the disc at the foot of the tree, near and far, so a change here shows on both
// kinds.
constexpr Color kFencePost = Hex(0xa29c90);
constexpr Color kCrate = Hex(0xc8924f);
constexpr Color kCrateSlat = Hex(0x8a5a3b);
constexpr Color kTrunk = Hex(0x7a5232);
constexpr Color kLeaves = Hex(0x4f9e43);
constexpr Color kLeavesLight = Hex(0x6fbf5a);
constexpr Color kStripeRed = Hex(0xd9342b);
constexpr Color kStripeWhite = Hex(0xf2f2e8);
constexpr Color kKioskRoof = Hex(0x2f7d4a);

// Each model is built on first use and then shared.
template <MeshPtr (*Make)()>
MeshPtr Cached() {
    // Each Make function gets its own instantiation and so its own static. The static keeps its
    // handle until the program ends, so a mesh is not rebuilt when the last prop using it goes.
    static const MeshPtr mesh = Make();
    return mesh;
}

// The arm and head reach out along +z, to about 1.1 m from the pole, so a lamp's yaw decides what
// it overhangs. The 0.4 m wide collider covers the pole but not the arm.
MeshPtr LampModel() {
    MeshBuilder b;
    b.Cylinder(0.18f, 0.3f, 8, kLampMetal, At({0, 0.15f, 0}));
    b.Cylinder(0.07f, 4.2f, 8, kLampMetal, At({0, 2.2f, 0}));
    b.RoundedBox({0.12f, 0.12f, 0.9f}, 0.04f, 1, kLampMetal, At({0, 4.25f, 0.4f}));
    b.RoundedBox({0.42f, 0.14f, 0.5f}, 0.05f, 1, kLampMetal, At({0, 4.2f, 0.85f}));
    return b.Build("PropLamp");
}
// Kept apart from LampModel because SpawnProp gives it an emissive material. It shares the lamp's
// coordinates: its top at 4.14 overlaps the head's underside at 4.13, so no gap shows. Move both
// together.
MeshPtr LampGlow() {
    MeshBuilder b;
    b.RoundedBox({0.34f, 0.08f, 0.4f}, 0.03f, 1, kLampGlow, At({0, 4.1f, 0.85f}));
    return b.Build("PropLampHead");
}

// The bench's two iron side frames, the same near and far.
void BenchLegs(MeshBuilder& b) {
    for (float x : {-0.75f, 0.75f}) {
        b.Box({0.07f, 0.45f, 0.5f}, kLampMetal, At({x, 0.22f, 0}));
        b.Box({0.07f, 0.5f, 0.06f}, kLampMetal, At({x, 0.7f, 0.25f}));
    }
}

MeshPtr BenchModel() {
    MeshBuilder b;
    // Slats sit at z -0.18, -0.02 and 0.14; a pitch of 0.16 with slats 0.13 deep leaves gaps of
    // 0.03.
    for (int i = 0; i < 3; ++i)
        b.RoundedBox({1.8f, 0.06f, 0.13f}, 0.025f, 1, kBenchWood,
                     At({0, 0.45f, -0.18f + 0.16f * static_cast<float>(i)}));
    for (int i = 0; i < 2; ++i)
        b.RoundedBox({1.8f, 0.13f, 0.05f}, 0.025f, 1, kBenchWood,
                     Tilt({0, 0.65f + 0.17f * static_cast<float>(i), 0.24f}, -12, {1, 0, 0}));
    BenchLegs(b);
    return b.Build("PropBench");
}

MeshPtr BinModel() {
    MeshBuilder b;
    b.Cylinder(0.28f, 0.85f, 10, kBinGreen, At({0, 0.43f, 0}));
    b.Cylinder(0.31f, 0.08f, 10, kBinLid, At({0, 0.9f, 0}));
    b.Sphere(0.07f, 6, 4, kBinLid, At({0, 0.97f, 0}));
    // The strip's outer face is at z -0.31, just beyond the 0.28 radius of the body, so it stays
    // visible on the -z side.
    b.Box({0.45f, 0.05f, 0.04f}, kBinLid, At({0, 0.6f, -0.29f}));
    return b.Build("PropBin");
}

MeshPtr HydrantModel() {
    MeshBuilder b;
    b.Cylinder(0.2f, 0.1f, 10, kHydrant, At({0, 0.05f, 0}));
    b.Cylinder(0.14f, 0.6f, 10, kHydrant, At({0, 0.4f, 0}));
    b.Cylinder(0.17f, 0.06f, 10, kHydrantCap, At({0, 0.7f, 0}));
    b.Sphere(0.13f, 8, 5, kHydrant, At({0, 0.76f, 0}));
    b.Cylinder(0.035f, 0.08f, 6, kHydrantCap, At({0, 0.9f, 0}));
    // A quarter turn about z lays an upright cylinder along x. It stands on the right of the
    // product so that the turn happens before the move. The pipe then ends at x ±0.21, inside the
    // caps centred at ±0.22.
    const Matrix4 side = glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(0, 0, 1));
    b.Cylinder(0.06f, 0.42f, 8, kHydrant, At({0, 0.5f, 0}) * side);
    b.Cylinder(0.075f, 0.05f, 8, kHydrantCap, At({0.22f, 0.5f, 0}) * side);
    b.Cylinder(0.075f, 0.05f, 8, kHydrantCap, At({-0.22f, 0.5f, 0}) * side);
    return b.Build("PropHydrant");
}

MeshPtr FenceModel() {
    MeshBuilder b;
    // Seven pickets from x -0.9 to 0.9. The small square turned by 45 degrees has a half diagonal
    // of about 0.05, so it reaches 0.95 while the picket's flat top is at 0.875; the part left
    // showing makes the point.
    for (int i = 0; i < 7; ++i) {
        const float x = -0.9f + 0.3f * static_cast<float>(i);
        b.Box({0.1f, 0.85f, 0.05f}, kFenceWhite, At({x, 0.45f, 0}));
        b.Box({0.07f, 0.07f, 0.05f}, kFenceWhite,
              At({x, 0.9f, 0}) * glm::rotate(Matrix4(1), glm::radians(45.0f), Vector3(0, 0, 1)));
    }
    b.Box({2.0f, 0.08f, 0.05f}, kFenceWhite, At({0, 0.3f, -0.05f}));
    b.Box({2.0f, 0.08f, 0.05f}, kFenceWhite, At({0, 0.7f, -0.05f}));
    for (float x : {-1.0f, 1.0f})
        b.Box({0.12f, 1.0f, 0.12f}, kFencePost, At({x, 0.5f, 0}));
    return b.Build("PropFence");
}

MeshPtr BoxModel() {
    MeshBuilder b;
    b.RoundedBox({0.9f, 0.9f, 0.9f}, 0.06f, 1, kCrate, At({0, 0.45f, 0}));
    // Rails at heights 0.07 and 0.83 on both z faces, and one upright on each x face. The rails
    // reach z ±0.48, 0.03 beyond the crate's body, which keeps them from sharing a plane with its
    // faces.
    for (float s : {-1.0f, 1.0f}) {
        b.Box({0.94f, 0.1f, 0.1f}, kCrateSlat, At({0, 0.45f + s * 0.38f, -0.43f}));
        b.Box({0.94f, 0.1f, 0.1f}, kCrateSlat, At({0, 0.45f + s * 0.38f, 0.43f}));
        b.Box({0.1f, 0.94f, 0.94f}, kCrateSlat,
              At({s * 0.43f, 0.45f, 0}) * glm::scale(Matrix4(1), Vector3(1, 1, 0.12f)));
    }
    b.Box({1.1f, 0.1f, 0.08f}, kCrateSlat, Tilt({0, 0.45f, -0.44f}, 45, {0, 0, 1}));
    return b.Build("PropBox");
}

// The trunk and the crown are two meshes: the crown is where the follow camera passes through.
MeshPtr TreeModel() {
    MeshBuilder b;
    // The trunk ends at 2.4, while the crown's big ball starts at 3.3 - 1.3 = 2.0. The 0.4 overlap
    // hides the join, so keep it when changing either mesh.
    b.Cylinder(0.18f, 2.4f, 8, kTrunk, At({0, 1.2f, 0}));
    b.Cylinder(0.5f, 0.08f, 10, kFencePost, At({0, 0.04f, 0}));
    return b.Build("PropTree");
}

struct Facets {
    int segments;
    int rings;
};

// The crown's three balls, one big and two small, at the coarseness a distance needs.
MeshPtr CrownOfBalls(const char* name, Facets big, Facets small) {
    // Centres and radii are fixed here for all detail levels, so swapping one crown for another
    // changes the facets but neither its place nor its size.
    MeshBuilder b;
    b.Sphere(1.3f, big.segments, big.rings, kLeaves, At({0, 3.3f, 0}));
    b.Sphere(0.9f, small.segments, small.rings, kLeavesLight, At({0.55f, 3.9f, 0.3f}));
    b.Sphere(0.8f, small.segments, small.rings, kLeavesLight, At({-0.6f, 3.7f, -0.35f}));
    return b.Build(name);
}

MeshPtr TreeCrown() {
    return CrownOfBalls("PropTreeCrown", {10, 7}, {8, 6});
}

// Far stand-ins: the same parts and silhouettes with fewer facets and square edges, for
// props too far off for rounding and round parts' facets to show.
MeshPtr LampFar() {
    MeshBuilder b;
    b.Cylinder(0.18f, 0.3f, 5, kLampMetal, At({0, 0.15f, 0}));
    b.Cylinder(0.07f, 4.2f, 4, kLampMetal, At({0, 2.2f, 0}));
    b.Box({0.12f, 0.12f, 0.9f}, kLampMetal, At({0, 4.25f, 0.4f}));
    b.Box({0.42f, 0.14f, 0.5f}, kLampMetal, At({0, 4.2f, 0.85f}));
    return b.Build("PropLampFar");
}

MeshPtr BenchFar() {
    MeshBuilder b;
    // One slab from z -0.245 to 0.205, exactly the outer edges of the near model's slats with the
    // gaps filled.
    b.Box({1.8f, 0.06f, 0.45f}, kBenchWood, At({0, 0.45f, -0.02f}));  // the three seat slats
    for (int i = 0; i < 2; ++i)
        b.Box({1.8f, 0.13f, 0.05f}, kBenchWood,
              Tilt({0, 0.65f + 0.17f * static_cast<float>(i), 0.24f}, -12, {1, 0, 0}));
    BenchLegs(b);
    return b.Build("PropBenchFar");
}

MeshPtr HydrantFar() {
    MeshBuilder b;
    b.Cylinder(0.2f, 0.1f, 6, kHydrant, At({0, 0.05f, 0}));
    b.Cylinder(0.14f, 0.6f, 6, kHydrant, At({0, 0.4f, 0}));
    b.Cylinder(0.17f, 0.06f, 6, kHydrantCap, At({0, 0.7f, 0}));
    b.Sphere(0.13f, 6, 3, kHydrant, At({0, 0.76f, 0}));
    const Matrix4 side = glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(0, 0, 1));
    // A single cylinder of 0.5 replaces the pipe and both side caps, ending at x ±0.25 where the
    // caps ended at 0.245. The small cap on top is left out.
    b.Cylinder(0.075f, 0.5f, 5, kHydrantCap, At({0, 0.5f, 0}) * side);
    return b.Build("PropHydrantFar");
}

MeshPtr TreeFar() {
    MeshBuilder b;
    b.Cylinder(0.18f, 2.4f, 5, kTrunk, At({0, 1.2f, 0}));
    b.Cylinder(0.5f, 0.08f, 6, kFencePost, At({0, 0.04f, 0}));
    return b.Build("PropTreeFar");
}

MeshPtr TreeCrownFar() {
    return CrownOfBalls("PropTreeCrownFar", {8, 5}, {6, 4});
}

// Low's far crown: as coarse as still reads round.
MeshPtr TreeCrownFarSimple() {
    return CrownOfBalls("PropTreeCrownFarSimple", {6, 3}, {5, 3});
}

MeshPtr KioskModel() {
    MeshBuilder b;
    // Booth with red and white stripes, a counter window, a green roof with a sign.
    for (int i = 0; i < 6; ++i) {
        const float x = -1.0f + 0.4f * static_cast<float>(i) + 0.2f;
        const Color c = i % 2 ? kStripeWhite : kStripeRed;
        b.Box({0.4f, 1.1f, 2.0f}, c, At({x, 0.55f, 0}));
        b.Box({0.4f, 0.6f, 2.0f}, c, At({x, 2.0f, 0}));
    }
    // Fills the opening between the lower stripes, which end at 1.1, and the upper ones, which
    // start at 1.7. Its front at z -0.7 lies 0.3 behind the striped face, so the window looks
    // recessed.
    b.Box({2.0f, 0.9f, 1.6f}, Hex(0x8fc3e8), At({0, 1.55f, 0.1f}));
    b.Box({2.1f, 0.08f, 0.5f}, kStripeWhite, At({0, 1.12f, -1.1f}));
    b.RoundedBox({2.5f, 0.25f, 2.5f}, 0.08f, 1, kKioskRoof, At({0, 2.42f, 0}));
    // With four segments the cone is a pyramid; the 45 degree yaw squares its edges with the roof
    // slab.
    b.Cone(1.2f, 0.6f, 4, kKioskRoof, At({0, 2.85f, 0}, 45));
    b.Box({1.2f, 0.35f, 0.06f}, Hex(0xf2d492),
          At({0, 2.95f, -0.6f}) * glm::rotate(Matrix4(1), glm::radians(-25.0f), Vector3(1, 0, 0)));
    return b.Build("PropKiosk");
}

// clang-format off
const std::vector<PropKind> kKinds = {
    // name      collider             kg   made of   break effect     sound          debris
    {"lamp",    {0.4f, 4.4f, 0.4f},  40,  BreakKind::Metal, "Break_lamp",    "propLamp",    kLampGlow,
     &Cached<LampModel>, &Cached<LampGlow>, kLampGlow},
    {"bench",   {1.8f, 0.95f, 0.6f}, 30,  BreakKind::Wood, "Break_bench",   "propBench",   kBenchWood,
     &Cached<BenchModel>, nullptr, {}},
    {"bin",     {0.6f, 1.0f, 0.6f},  10,  BreakKind::Plastic, "Break_bin",     "propBin",     kBinGreen,
     &Cached<BinModel>, nullptr, {}},
    {"hydrant", {0.5f, 0.95f, 0.5f}, 60,  BreakKind::Metal, "Break_hydrant", "propHydrant", Hex(0x8fc3e8),
     &Cached<HydrantModel>, nullptr, {}},
    {"fence",   {2.1f, 1.0f, 0.2f},  15,  BreakKind::Wood, "Break_fence",   "propFence",   kFenceWhite,
     &Cached<FenceModel>, nullptr, {}},
    {"box",     {0.9f, 0.9f, 0.9f},  8,   BreakKind::Wood, "Break_box",     "propBox",     kCrate,
     &Cached<BoxModel>, nullptr, {}},
    {"tree",    {0.6f, 3.0f, 0.6f},  80,  BreakKind::Plant, "Break_tree",    "propTree",    kLeavesLight,
     &Cached<TreeModel>, nullptr, {}, &Cached<TreeCrown>},
    {"kiosk",   {2.3f, 2.6f, 2.2f},  150, BreakKind::Glass, "Break_kiosk",   "propKiosk",   kStripeRed,
     &Cached<KioskModel>, nullptr, {}},
};
// clang-format on

// Which kinds have a far stand-in, and from how far (metres at full draw distance); some
// have a simpler one still for qualities that draw simple models.
struct FarModel {
    // Must equal a PropKind::name exactly; an entry that matches no kind is simply not found.
    const char* kind;
    MeshPtr (*model)();
    float distance;
    // Swapped in at the same distance as the model; null leaves the crown without a far mesh.
    MeshPtr (*crown)() = nullptr;
    MeshPtr (*simpleCrown)() = nullptr;  // for qualities that draw simple models
};
// Holds function addresses, so no mesh is built until SpawnProp first asks for it. Kinds without a
// row get no far mesh.
constexpr FarModel kFarModels[] = {
    {"lamp", &Cached<LampFar>, 35.0f},
    {"bench", &Cached<BenchFar>, 30.0f},
    {"hydrant", &Cached<HydrantFar>, 25.0f},
    {"tree", &Cached<TreeFar>, 40.0f, &Cached<TreeCrownFar>, &Cached<TreeCrownFarSimple>},
};

const FarModel* FindFarModel(const PropKind& kind) {
    // Both names are C strings; the string_view makes == compare their characters, not their
    // addresses.
    for (const FarModel& far : kFarModels)
        if (kind.name == std::string_view(far.kind))
            return &far;
    return nullptr;
}

// Part meshes are modelled in the prop's own coordinates, so the child needs no offset. The
// renderer is returned for the caller to add far meshes or shadow settings.
Render::MeshRenderer* AddPart(Scene& scene, GameObject& prop, const char* name, MeshPtr mesh,
                              Render::MaterialPtr material) {
    GameObject* part = GameObject::Create(name, &scene);
    part->transform()->SetParent(prop.transform(), false);
    part->SetLayer(kPropLayer);
    auto* renderer = part->AddComponent<Render::MeshRenderer>(std::move(mesh), std::move(material));
    renderer->hideWhenCameraInside = true;
    return renderer;
}

}  // namespace

// The table is filled during static initialisation, so do not call this from another source file's
// static initialiser.
const std::vector<PropKind>& PropKinds() {
    return kKinds;
}

// Exact, case-sensitive match; null for an unknown name. The pointer stays good for the whole run
// because the table is const.
const PropKind* FindPropKind(const std::string& name) {
    for (const PropKind& k : kKinds)
        if (name == k.name)
            return &k;
    return nullptr;
}

// CityProp keeps the address of `kind`, so pass an entry of PropKinds(), not a temporary copy.
GameObject* SpawnProp(Scene& scene, const PropKind& kind, const Vector3& at, float yaw,
                      const std::string& name) {
    GameObject* go = GameObject::Create(name, &scene);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Euler(0, yaw, 0));
    go->SetLayer(kPropLayer);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(kind.colliderSize);
    // Lifts the box by half its height so that its bottom meets the prop's base: the lamp's 4.4 m
    // box is centred at 2.2.
    box->SetCenter({0, kind.colliderSize.y * 0.5f, 0});
    auto* renderer = go->AddComponent<Render::MeshRenderer>(kind.model(), nullptr);
    renderer->hideWhenCameraInside = true;
    const FarModel* far = FindFarModel(kind);
    if (far) {
        renderer->farMesh = far->model();
        renderer->farDistance = far->distance;
    }
    if (kind.crown) {
        Render::MeshRenderer* crown = AddPart(scene, *go, "Crown", kind.crown(), nullptr);
        // Reuses the trunk's distance, so both halves of a tree change over together, at 40 m.
        if (far && far->crown) {
            crown->farMesh = far->crown();
            crown->farDistance = far->distance;
            if (far->simpleCrown)
                crown->lowFarMesh = far->simpleCrown();
        }
    }
    if (kind.glow) {
        // Created with the first glowing prop and shared by all later ones; changing it at run
        // time would change every lamp.
        static const Render::MaterialPtr glowMaterial = [] {
            auto m = Render::MakeMaterial(Color::White(), "PropGlow");
            m->emissive = Color(0.9f, 0.8f, 0.5f);
            return m;
        }();
        AddPart(scene, *go, "Glow", kind.glow(), glowMaterial)->castShadows = false;
    }
    go->AddComponent<CityProp>()->kind = &kind;
    MakeBreakable(*go, kind);
    return go;
}

void MakeBreakable(GameObject& prop, const PropKind& kind) {
    // MakeDestructible comes first, so that the kind's own effect and sound replace whatever it
    // may have set for the material.
    Quorvale::Game::Destructible* d = Destruction::MakeDestructible(prop, kind.breakKind);
    d->fxName = kind.breakEffect;
    d->breakSound = kind.sound;
}

void RegisterPropEffectTemplates() {
    for (const PropKind& k : kKinds) {
        const PropKind* kind = &k;
        // Captures a pointer into kKinds by value, which remains valid after this loop ends,
        // whenever the builder runs.
        Templates::Register(k.breakEffect, [kind](GameObject& root) {
            Render::ParticleSettings burst = ParticlePresets::Explosion();
            burst.loop = false;
            // No steady stream: the 24 particles come out in one burst.
            burst.rate = 0;
            burst.burst = 24;
            burst.duration = 0.8f;
            burst.colorStart = kind->debrisColor;
            // Same colour with zero alpha, so under AlphaBlend the debris fades out without
            // changing hue.
            burst.colorEnd =
                Color(kind->debrisColor.r, kind->debrisColor.g, kind->debrisColor.b, 0);
            burst.blend = Render::BlendMode::AlphaBlend;
            burst.gravity = {0, -9.81f, 0};
            burst.sizeStart = 0.22f;
            burst.sizeEnd = 0.08f;
            // Scales with the collider's width: 0.72 m for the 1.8 m bench, 0.16 m for the lamp.
            burst.emitRadius = kind->colliderSize.x * 0.4f;
            auto* fx = root.AddComponent<Render::ParticleSystem>(burst);
            fx->playOnAwake = true;
        });
    }
}

}  // namespace Content::City
