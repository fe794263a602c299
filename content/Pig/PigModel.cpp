/*
 * Builds the robot pig from simple shapes as a tree of named parts under a given root. Meshes()
 * creates the shared geometry once; BuildModel hangs it on child objects at the rest positions
 * from PigRig and returns the renderers that take the skin colour. Skin and trim are separate
 * meshes, so changing a skin material leaves metal and visor alone. Armour, weapons and helmets
 * are all created up front, and those not worn start inactive. PigFlames comes after BuildModel,
 * since it looks for the nozzle children made there.
 */
#include "content/Pig/PigModel.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Common/ParticlePresets.h"
#include "content/Pig/PigRig.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Content::Pig {

using namespace Engine;
using Render::MeshBuilder;
using Render::MeshPtr;
namespace R = PigRig;

namespace {

// Saturated flat colours of the robot pig.
constexpr Color kSkin{1.0f, 0.42f, 0.62f};
constexpr Color kSkinDark{0.92f, 0.30f, 0.52f};
constexpr Color kSnout{1.0f, 0.55f, 0.70f};
constexpr Color kNostril{0.35f, 0.05f, 0.15f};
constexpr Color kVisor{0.10f, 0.90f, 1.00f};
constexpr Color kMetal{0.48f, 0.54f, 0.66f};
constexpr Color kMetalDark{0.20f, 0.22f, 0.30f};
constexpr Color kBand{1.00f, 0.78f, 0.08f};
constexpr Color kTank{0.92f, 0.16f, 0.10f};
constexpr Color kGun{0.28f, 0.62f, 0.18f};

Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}
// The shape is turned about its own origin first and then moved to p, so p is where that origin
// ends up.
Matrix4 At(const Vector3& p, float pitchDeg, float yawDeg = 0, float rollDeg = 0) {
    return At(p) * glm::mat4_cast(Euler({pitchDeg, yawDeg, rollDeg}));
}

// Skin parts carry grey shades and take their colour from the worn skin's material; trim
// (metal, visor, hooves) keeps its own colours.
constexpr Color kSkinShade{0.92f, 0.92f, 0.92f};
// The shade is multiplied by the skin colour: with the classic skin 1.0, 0.42, 0.62 the belly
// comes out at about 0.78, 0.33, 0.48. Being grey, it darkens any skin without shifting its hue.
constexpr Color kSkinDarkShade{0.78f, 0.78f, 0.78f};
// Full white, so the snout shows the skin colour undimmed and stands out from the 0.92 head.
constexpr Color kSnoutShade{1.0f, 1.0f, 1.0f};
// Dress colours.
constexpr Color kSteel{0.72f, 0.76f, 0.82f};
constexpr Color kRivet{0.30f, 0.32f, 0.40f};
constexpr Color kSpike{0.96f, 0.95f, 0.90f};
constexpr Color kCapRed{0.85f, 0.20f, 0.17f};
constexpr Color kCapWhite{0.96f, 0.96f, 0.94f};
constexpr Color kHorn{0.95f, 0.90f, 0.74f};
constexpr Color kGold{1.0f, 0.80f, 0.12f};
constexpr Color kGem{0.15f, 0.55f, 1.0f};
constexpr Color kWood{0.54f, 0.35f, 0.23f};
constexpr Color kBlade{0.85f, 0.88f, 0.92f};

// Meshes are built once and shared by every pig, so pigs draw instanced.
struct PigMeshes {
    MeshPtr body, bodyTrim, head, headTrim, snout, visor, ear, leg, tail, jetpack, bazooka;
    MeshPtr band, plate, spikes, hammer, saw, cap, viking, crown;
};

// The reference stays valid for the rest of the program, because the static is never rebuilt.
const PigMeshes& Meshes() {
    static const PigMeshes m = [] {
        PigMeshes out;
        {
            // Each mesh has its own block and a fresh builder, so shapes from one part cannot end
            // up in the next.
            MeshBuilder b;  // barrel body with a darker belly
            b.RoundedBox({0.78f, 0.62f, 1.12f}, 0.16f, 1, kSkinShade);
            // The body's underside is at -0.31 and this box reaches -0.34, so the belly shows as a
            // thin slab below it.
            b.Box({0.7f, 0.1f, 0.9f}, kSkinDarkShade, At({0, -0.29f, 0}));
            out.body = b.Build("PigBody");
        }
        {
            MeshBuilder b;  // back plate
            b.Box({0.5f, 0.06f, 0.7f}, kMetal, At({0, 0.32f, -0.1f}));
            out.bodyTrim = b.Build("PigBodyTrim");
        }
        {
            MeshBuilder b;  // head block
            b.RoundedBox({0.58f, 0.5f, 0.48f}, 0.12f, 1, kSkinShade, At({0, 0, 0.05f}));
            out.head = b.Build("PigHead");
        }
        {
            MeshBuilder b;  // cheek plates
            b.Box({0.62f, 0.16f, 0.2f}, kMetal, At({0, -0.14f, 0.12f}));
            out.headTrim = b.Build("PigHeadTrim");
        }
        {
            MeshBuilder b;  // flat disc snout with two nostrils
            // Pitched by 90 degrees, the cylinder lies along Z from -0.21 to -0.03. The nostrils
            // are centred on that front face, half sunk in, so moving one means moving the other.
            b.Cylinder(0.15f, 0.18f, 8, kSnoutShade, At({0, 0, -0.12f}, 90));
            b.Box({0.05f, 0.08f, 0.03f}, kNostril, At({-0.055f, 0, -0.03f}));
            b.Box({0.05f, 0.08f, 0.03f}, kNostril, At({0.055f, 0, -0.03f}));
            out.snout = b.Build("PigSnout");
        }
        {
            MeshBuilder b;  // glowing visor band over the eyes
            b.Box({0.54f, 0.12f, 0.06f}, kVisor, At({0, 0, -0.17f}));
            b.Box({0.58f, 0.04f, 0.08f}, kMetalDark, At({0, 0.075f, -0.17f}));
            out.visor = b.Build("PigVisor");
        }
        {
            MeshBuilder b;  // four-sided pyramid ear
            // One side of a four-sided cone covers 90 degrees, so the 45 degree yaw turns it by
            // half a side.
            b.Cone(0.1f, 0.22f, 4, kSkinDarkShade, At({0, 0.05f, 0}, 0, 45, 0));
            out.ear = b.Build("PigEar");
        }
        {
            MeshBuilder b;  // piston leg with a dark hoof, hanging from the hip pivot
            // The origin is the hip, so the pitch keys in PigAnimation swing the leg from its top.
            // Shaft and hoof follow kLegLength: the hoof runs from -kLegLength to 0.1 above that,
            // overlapping the shaft by 0.02, and its sole stays at the full leg length when the
            // constant changes.
            b.Box({0.17f, R::kLegLength - 0.08f, 0.17f}, kMetal,
                  At({0, -(R::kLegLength - 0.08f) / 2, 0}));
            b.Box({0.22f, 0.1f, 0.24f}, kMetalDark, At({0, -R::kLegLength + 0.05f, 0.02f}));
            b.Box({0.2f, 0.06f, 0.2f}, kSkinDark, At({0, -0.03f, 0}));
            out.leg = b.Build("PigLeg");
        }
        {
            MeshBuilder b;  // curly tail from three short segments
            b.Box({0.06f, 0.06f, 0.14f}, kSkinDarkShade, At({0, 0, -0.06f}));
            b.Box({0.06f, 0.14f, 0.06f}, kSkinDarkShade, At({0, 0.06f, -0.14f}));
            b.Box({0.1f, 0.06f, 0.06f}, kSkinDarkShade, At({0.04f, 0.13f, -0.12f}));
            out.tail = b.Build("PigTail");
        }
        {
            MeshBuilder b;  // twin red tanks on a plate, nozzles down
            b.Box({0.46f, 0.4f, 0.06f}, kMetalDark, At({0, 0, 0}));
            // BuildModel places the flame points at the same x of 0.14 either side and z of -0.12,
            // just below the nozzles. Move them together.
            for (float x : {-0.14f, 0.14f}) {
                b.Cylinder(0.11f, 0.42f, 8, kTank, At({x, 0.02f, -0.12f}));
                b.Cone(0.11f, 0.08f, 8, kBand, At({x, 0.27f, -0.12f}));
                b.Cone(0.09f, 0.12f, 8, kMetal, At({x, -0.24f, -0.12f}, 180));
            }
            out.jetpack = b.Build("PigJetpack");
        }
        {
            MeshBuilder b;  // shoulder tube along +Z with grip, sight and muzzle ring
            b.Cylinder(0.1f, 1.1f, 10, kGun, At({0, 0, 0.35f}, 90));
            // The ring is centred at 0.89 and 0.12 long, so it ends at 0.95, exactly where
            // BuildModel puts the "Muzzle" child.
            b.Cylinder(0.13f, 0.12f, 10, kMetalDark, At({0, 0, 0.89f}, 90));
            b.Cylinder(0.12f, 0.1f, 10, kMetalDark, At({0, 0, -0.2f}, 90));
            b.Box({0.06f, 0.18f, 0.08f}, kMetalDark, At({0, -0.16f, 0.2f}));
            b.Box({0.04f, 0.08f, 0.2f}, kBand, At({0, 0.13f, 0.3f}));
            out.bazooka = b.Build("PigBazooka");
        }
        {
            MeshBuilder b;  // starter armour: the yellow band round the middle
            // The band is 0.04 wider and taller than the body, so it stands out by 0.02 all round
            // instead of sharing the body's surface.
            b.Box({0.82f, 0.66f, 0.16f}, kBand, At({0, 0, 0.12f}));
            out.band = b.Build("PigArmorBand");
        }
        {
            MeshBuilder b;  // steel shell over the back and chest, shoulder pads with rivets
            b.RoundedBox({0.86f, 0.36f, 0.9f}, 0.1f, 1, kSteel, At({0, 0.18f, 0.05f}));
            b.Box({0.6f, 0.3f, 0.08f}, kSteel, At({0, -0.02f, 0.56f}));
            for (float x : {-0.42f, 0.42f}) {
                b.RoundedBox({0.14f, 0.26f, 0.34f}, 0.06f, 1, kSteel, At({x, 0.12f, 0.34f}));
                // Scaling x by 1.13 pushes the rivet outwards on both sides, whatever the sign:
                // 0.42 becomes about 0.475, and the rivet's outer face lands near 0.50, just past
                // the pad's at 0.49.
                b.Box({0.05f, 0.05f, 0.05f}, kRivet, At({x * 1.13f, 0.18f, 0.34f}));
                b.Box({0.05f, 0.05f, 0.05f}, kRivet, At({x * 1.13f, 0.06f, 0.34f}));
            }
            b.Box({0.3f, 0.05f, 0.05f}, kRivet, At({0, 0.37f, 0.3f}));
            out.plate = b.Build("PigArmorPlate");
        }
        {
            MeshBuilder b;  // dark spiked collar and a row of spikes down the back
            b.Box({0.86f, 0.2f, 0.14f}, kMetalDark, At({0, 0.12f, 0.5f}));
            for (float x : {-0.3f, -0.1f, 0.1f, 0.3f})
                b.Cone(0.05f, 0.14f, 6, kSpike, At({x, 0.28f, 0.52f}));
            for (float z : {0.3f, 0.05f, -0.2f, -0.42f})
                b.Cone(0.08f, 0.26f, 6, kSpike, At({0, 0.36f, z}));
            out.spikes = b.Build("PigArmorSpikes");
        }
        {
            MeshBuilder b;  // mallet on the brow: a wooden haft forward, a steel head across
            // The haft runs forward from 0.02 to 0.62 and the mallet head begins at 0.56, so the
            // two overlap and cannot show a gap.
            b.Cylinder(0.05f, 0.6f, 8, kWood, At({0, 0.33f, 0.32f}, 90));
            b.Box({0.12f, 0.1f, 0.12f}, kMetalDark, At({0, 0.33f, 0.05f}));
            b.RoundedBox({0.56f, 0.24f, 0.24f}, 0.05f, 1, kMetalDark, At({0, 0.33f, 0.68f}));
            b.Box({0.08f, 0.26f, 0.26f}, kBand, At({-0.3f, 0.33f, 0.68f}));
            b.Box({0.08f, 0.26f, 0.26f}, kBand, At({0.3f, 0.33f, 0.68f}));
            out.hammer = b.Build("PigWeaponHammer");
        }
        {
            MeshBuilder b;  // circular blade standing in front of the snout, on an arm
            b.Box({0.08f, 0.08f, 0.4f}, kMetalDark, At({0.2f, 0.18f, 0.35f}));
            // The roll of 90 degrees points the disc's axis along X, so the blade stands upright
            // in the plane of Y and Z.
            b.Cylinder(0.32f, 0.03f, 16, kBlade, At({0.2f, 0.05f, 0.62f}, 0, 0, 90));
            // Twelve teeth, 30 degrees apart, circle the blade's centre at radius 0.34. Cosine
            // drives the height and sine the depth, so tooth 0 is at the top and tooth 3, at 90
            // degrees, is furthest forward at z 0.62 + 0.34 = 0.96. Each box is also pitched by
            // its angle to follow the rim, and its inner edge sits inside the 0.32 disc.
            for (int i = 0; i < 12; ++i) {
                const float a = static_cast<float>(i) * 30.0f;
                const float rad = glm::radians(a);
                b.Box({0.035f, 0.08f, 0.08f}, kBlade,
                      At({0.2f, 0.05f + 0.34f * std::cos(rad), 0.62f + 0.34f * std::sin(rad)}, a));
            }
            b.Cylinder(0.09f, 0.06f, 8, kTank, At({0.2f, 0.05f, 0.62f}, 0, 0, 90));
            out.saw = b.Build("PigWeaponSaw");
        }
        {
            MeshBuilder b;  // red cap with a white button and a forward brim
            b.Cylinder(0.31f, 0.14f, 12, kCapRed, At({0, 0.31f, 0.03f}));
            b.Sphere(0.05f, 6, 4, kCapWhite, At({0, 0.39f, 0.03f}));
            b.Box({0.44f, 0.03f, 0.24f}, kCapRed, At({0, 0.26f, 0.36f}));
            out.cap = b.Build("PigHelmetCap");
        }
        {
            MeshBuilder b;  // steel dome with a nose guard and two horns
            // This is a whole sphere centred close to the head's top at 0.25, so the lower part
            // disappears into the head and the upper part reads as a dome. The box below forms the
            // rim and hides the seam.
            b.Sphere(0.32f, 12, 6, kSteel, At({0, 0.24f, 0.04f}));
            b.Box({0.66f, 0.07f, 0.56f}, kRivet, At({0, 0.24f, 0.04f}));
            b.Box({0.06f, 0.2f, 0.04f}, kSteel, At({0, 0.12f, 0.32f}));
            // The horns mirror each other, so position and roll change sign together.
            b.Cone(0.08f, 0.34f, 8, kHorn, At({-0.36f, 0.42f, 0.04f}, 0, 0, 35));
            b.Cone(0.08f, 0.34f, 8, kHorn, At({0.36f, 0.42f, 0.04f}, 0, 0, -35));
            out.viking = b.Build("PigHelmetViking");
        }
        {
            MeshBuilder b;  // golden crown: a band, five points and blue gems
            b.Cylinder(0.26f, 0.12f, 10, kGold, At({0, 0.32f, 0.04f}));
            // Points are spaced 360 / 5 = 72 degrees apart, starting at the front: point 0 is at x
            // 0, z 0.26, and point 1 at about x 0.21, z 0.11. The gems use the same angle on a
            // radius of 0.27, slightly outside the band's 0.26, so that they protrude.
            for (int i = 0; i < 5; ++i) {
                const float rad = glm::radians(static_cast<float>(i) * 72.0f);
                const Vector3 p{0.22f * std::sin(rad), 0.46f, 0.04f + 0.22f * std::cos(rad)};
                b.Cone(0.07f, 0.18f, 4, kGold, At(p));
                b.Sphere(0.035f, 6, 4, kGem,
                         At({0.27f * std::sin(rad), 0.32f, 0.04f + 0.27f * std::cos(rad)}));
            }
            out.crown = b.Build("PigHelmetCrown");
        }
        return out;
    }();
    return m;
}

// White leaves the mesh's cyan as it is, and the emissive colour makes it glow. One material
// serves all visors, so changing it changes every pig.
Render::MaterialPtr VisorMaterial() {
    static const Render::MaterialPtr m = [] {
        auto mat = Render::MakeMaterial(Color::White(), "PigVisor");
        mat->emissive = Color(0.05f, 0.45f, 0.55f);
        return mat;
    }();
    return m;
}

// The position is set after parenting and so is measured from the parent. The layer is copied
// once, at creation, so the root needs its final layer before the model is built. With no mesh the
// result is an empty object that only marks a place, such as a nozzle or the muzzle.
GameObject* Part(Transform* parent, const std::string& name, const Vector3& local,
                 const MeshPtr& mesh = nullptr, Render::MaterialPtr material = nullptr) {
    GameObject* go = GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent->gameObject()->layer());
    if (mesh)
        go->AddComponent<Render::MeshRenderer>(mesh, std::move(material));
    return go;
}

}  // namespace

// Every model starts with this one shared material. To recolour a single pig, give its renderers
// another material; editing this one would recolour every pig wearing it.
Render::MaterialPtr ClassicSkin() {
    static const Render::MaterialPtr m = Render::MakeMaterial(kSkin, "PigSkinClassic");
    return m;
}

PigParts BuildModel(GameObject& root) {
    const PigMeshes& m = Meshes();
    const Render::MaterialPtr skin = ClassicSkin();
    PigParts parts;
    // Records the renderer so that the caller can swap skins later. It needs a real mesh, because
    // Part adds a renderer only when it gets one and the list would otherwise receive a null
    // pointer.
    auto skinPart = [&](Transform* parent, const std::string& name, const Vector3& local,
                        const MeshPtr& mesh) {
        GameObject* go = Part(parent, name, local, mesh, skin);
        parts.skin.push_back(go->GetComponent<Render::MeshRenderer>());
        return go->transform();
    };
    // The idle, run and attack clips add their offsets to this same kBodyRest, so the built pose
    // and the animated one agree. Legs, tail and head hang from the body and follow its movement.
    Transform* body = skinPart(root.transform(), "Body", R::kBodyRest, m.body);
    Part(body, "BodyTrim", {0, 0, 0}, m.bodyTrim);
    Transform* head = skinPart(body, "Head", R::kHeadRest, m.head);
    Part(head, "HeadTrim", {0, 0, 0}, m.headTrim);
    skinPart(head, "Snout", R::kSnoutRest, m.snout);
    Part(head, "Visor", R::kVisorRest, m.visor, VisorMaterial());
    skinPart(head, "EarL", R::kEarLRest, m.ear);
    skinPart(head, "EarR", R::kEarRRest, m.ear);
    // Legs are made with Part and not skinPart, so they stay out of the skin list and keep their
    // colours whichever skin is worn.
    Part(body, "LegFL", R::kLegFLRest, m.leg);
    Part(body, "LegFR", R::kLegFRRest, m.leg);
    Part(body, "LegBL", R::kLegBLRest, m.leg);
    Part(body, "LegBR", R::kLegBRRest, m.leg);
    skinPart(body, "Tail", R::kTailRest, m.tail);
    GameObject* pack = Part(body, "Jetpack", {0, 0.22f, -0.6f}, m.jetpack);
    // These empty children are where PigFlames attaches its particle systems, and it finds them by
    // these exact names.
    for (float x : {-0.14f, 0.14f})
        Part(pack->transform(), x < 0 ? "FlameL" : "FlameR", {x, -0.32f, -0.12f});
    Transform* gun = Part(body, "Bazooka", {0.5f, 0.3f, 0.05f}, m.bazooka)->transform();
    Part(gun, "Muzzle", {0, 0, 0.95f});

    // Dress parts: the starter armour shows, everything else waits to be worn.
    Part(body, kArmorBand, {0, 0, 0}, m.band);
    // Dress meshes are already modelled in the space of the body or head, hence the zero offsets.
    // The hidden ones exist complete with their renderers, so wearing one only takes activating
    // it. Weapons and helmets hang from the head and move with it in a headbutt.
    Part(body, kArmorPlate, {0, 0, 0}, m.plate)->SetActive(false);
    Part(body, kArmorSpikes, {0, 0, 0}, m.spikes)->SetActive(false);
    Part(head, kWeaponHammer, {0, 0, 0}, m.hammer)->SetActive(false);
    Part(head, kWeaponSaw, {0, 0, 0}, m.saw)->SetActive(false);
    Part(head, kHelmetCap, {0, 0, 0}, m.cap)->SetActive(false);
    Part(head, kHelmetViking, {0, 0, 0}, m.viking)->SetActive(false);
    Part(head, kHelmetCrown, {0, 0, 0}, m.crown)->SetActive(false);
    return parts;
}

// Expects the "Jetpack" object from BuildModel. Each call adds new particle systems to the
// nozzles, so call it once per pig and keep the result.
std::vector<Render::ParticleSystem*> PigFlames(GameObject& jetpack) {
    std::vector<Render::ParticleSystem*> out;
    Render::ParticleSettings s = ParticlePresets::Flames();
    s.direction = {0, -1, 0};  // out of the nozzles, down the pig's back
    s.emitRadius = 0.06f;
    s.sizeStart = 0.45f;
    s.sizeEnd = 0.08f;
    s.colorStart = Color(1.0f, 0.62f, 0.12f, 1.0f);
    // With the lifetimes below, speed times life gives a flame length between 2.5 * 0.15 = 0.375
    // and 4.0 * 0.35 = 1.4 units.
    s.speedMin = 2.5f;
    s.speedMax = 4.0f;
    s.lifetimeMin = 0.15f;
    s.lifetimeMax = 0.35f;
    s.rate = 90;
    // A nozzle that is not found is skipped, so the result may hold fewer than two systems, and
    // its indices then no longer tell left from right.
    for (const char* name : {"FlameL", "FlameR"}) {
        Transform* t = jetpack.transform()->Find(name);
        if (!t)
            continue;
        auto* fx = t->gameObject()->AddComponent<Render::ParticleSystem>(s);
        // Keeps the flames from starting by themselves; whoever receives the list has to play
        // them.
        fx->playOnAwake = false;
        out.push_back(fx);
    }
    return out;
}

}  // namespace Content::Pig
