/*
 * Makes the visible body of a person from a look, which holds sizes, colours and accessories.
 * BuildPerson fetches the look's four meshes, building them on first use, and hangs them on a
 * hierarchy of pivots below the root. Each mesh is modelled around its own pivot, so a clip that
 * turns the pivot bends the body at the joint. The looks are constants here, and their addresses
 * serve as cache keys.
 */
#include "content/Population/PersonModel.h"

#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Population {

using namespace Engine;
using Render::MeshBuilder;
using Render::MeshPtr;

namespace {

constexpr Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                 static_cast<float>(rgb & 0xff) / 255.0f);
}

constexpr Color kEye = Hex(0x22252b);
constexpr Color kGlass = Hex(0x16181d);
constexpr Color kGold = Hex(0xe0b040);
constexpr Color kBagStrap = Hex(0x8a5a3b);
constexpr Color kCapBrim = Hex(0xa8281f);

Matrix4 At(const Vector3& p) {
    return glm::translate(Matrix4(1), p);
}
// The rotation applies first and the shift second, so a shape turns about its own centre and not
// about the pivot.
Matrix4 At(const Vector3& p, float pitchDeg, float yawDeg = 0, float rollDeg = 0) {
    return At(p) * glm::mat4_cast(Euler({pitchDeg, yawDeg, rollDeg}));
}

// One arm and one leg serve both sides, so these meshes have to look right on the left and on the
// right.
struct PersonMeshes {
    MeshPtr torso, head, arm, leg;
};

// The torso and head grow upwards from y = 0, while the arm and leg hang below it, matching the
// rest positions of the rig.
PersonMeshes MakeMeshes(const PersonLook& l) {
    const PersonRig::Build& b = l.build;
    PersonMeshes m;
    {
        MeshBuilder t;  // shirt over the chest, belt at the waist
        t.RoundedBox({b.torsoWidth, b.torsoHeight, b.torsoDepth},
                     std::min(b.torsoDepth, b.torsoWidth) * 0.3f, 1, l.shirt,
                     At({0, b.torsoHeight / 2, 0}));
        // The belt is 2% deeper than the shirt, so it shows in front instead of sharing a surface
        // with it.
        t.Box({b.torsoWidth * 0.98f, 0.08f, b.torsoDepth * 1.02f}, l.trousers, At({0, 0.04f, 0}));
        // The layers on the chest are stepped to stay visible: on the slim build the shirt ends at
        // 0.12 m, the collar at 0.135 m and a chain at 0.155 m.
        t.Box({b.torsoWidth * 0.3f, b.torsoHeight * 0.18f, 0.04f}, l.skin,
              At({0, b.torsoHeight * 0.9f, b.torsoDepth / 2 - 0.005f}));  // open collar
        if (l.chain)
            t.Box({b.torsoWidth * 0.36f, 0.05f, 0.05f}, kGold,
                  At({0, b.torsoHeight * 0.74f, b.torsoDepth / 2 + 0.01f}));
        if (l.bag) {
            // The roll of 38 degrees lowers the strap towards +X, the side where the bag hangs.
            t.Box({0.05f, b.torsoHeight * 1.1f, 0.03f}, kBagStrap,
                  At({0, b.torsoHeight * 0.5f, b.torsoDepth / 2 + 0.01f}, 0, 0, 38));
            t.RoundedBox({0.1f, 0.22f, 0.26f}, 0.04f, 1, kBagStrap,
                         At({b.torsoWidth / 2 + 0.07f, 0.02f, 0}));
        }
        m.torso = t.Build(std::string(l.name) + "Torso");
    }
    {
        MeshBuilder h;  // head block with eyes, hair or cap
        const float s = b.headSize;
        h.RoundedBox({s * 0.86f, s, s * 0.9f}, s * 0.3f, 1, l.skin, At({0, s / 2, 0}));
        // eyeZ is the front of the face, half of the head's depth of 0.9 s, so eyes and glasses
        // are half sunk into it and half stand out.
        const float eyeY = s * 0.56f, eyeZ = s * 0.45f;
        if (l.sunglasses) {
            h.Box({s * 0.8f, s * 0.14f, 0.04f}, kGlass, At({0, eyeY, eyeZ}));
        } else {
            h.Box({s * 0.12f, s * 0.12f, 0.03f}, kEye, At({-s * 0.2f, eyeY, eyeZ}));
            h.Box({s * 0.12f, s * 0.12f, 0.03f}, kEye, At({s * 0.2f, eyeY, eyeZ}));
        }
        // Each covering reaches above the head's top at s, so the skin does not show through:
        // short hair spans 0.80 s to 1.04 s.
        switch (l.top) {
            case PersonLook::Top::ShortHair:
                h.RoundedBox({s * 0.9f, s * 0.24f, s * 0.94f}, s * 0.1f, 1, l.hair,
                             At({0, s * 0.92f, -s * 0.02f}));
                break;
            case PersonLook::Top::LongHair:
                h.RoundedBox({s * 0.92f, s * 0.24f, s * 0.96f}, s * 0.1f, 1, l.hair,
                             At({0, s * 0.92f, 0}));
                h.RoundedBox({s * 0.92f, s * 0.9f, s * 0.24f}, s * 0.1f, 1, l.hair,
                             At({0, s * 0.5f, -s * 0.42f}));
                break;
            case PersonLook::Top::Cap:
                // The crown takes the look's hair colour, so for a look with a cap that field is
                // the colour of the cap. The brim's colour is fixed.
                h.Cylinder(s * 0.5f, s * 0.28f, 10, l.hair, At({0, s * 0.96f, 0}));
                h.Box({s * 0.8f, s * 0.06f, s * 0.5f}, kCapBrim, At({0, s * 0.84f, s * 0.5f}));
                break;
            case PersonLook::Top::Bald:
                break;
        }
        m.head = h.Build(std::string(l.name) + "Head");
    }
    {
        MeshBuilder a;  // sleeve hanging from the shoulder pivot, hand at the end
        const float len = b.armLength;
        a.Capsule(b.armRadius, len * 0.78f, 8, l.shirt, At({0, -len * 0.39f, 0}));
        a.Sphere(b.armRadius * 1.05f, 8, 6, l.skin, At({0, -len * 0.86f, 0}));
        m.arm = a.Build(std::string(l.name) + "Arm");
    }
    {
        MeshBuilder g;  // trouser leg from the hip pivot, shoe pointing forward
        const float len = b.legLength;
        g.Capsule(b.legRadius, len * 0.92f, 8, l.trousers, At({0, -len * 0.46f, 0}));
        // The shoe's underside lies exactly at -len, and the hips rest at legLength, so the soles
        // meet the ground at y = 0. The shift of 0.06 puts the extra length in front: with a leg
        // radius of 0.075 the shoe runs from -0.075 to 0.195.
        g.RoundedBox({b.legRadius * 2.1f, 0.1f, b.legRadius * 2 + 0.12f}, 0.04f, 1, l.shoes,
                     At({0, -len + 0.05f, 0.06f}));
        m.leg = g.Build(std::string(l.name) + "Leg");
    }
    return m;
}

// Meshes are built once per look and shared by all its copies, so people draw instanced.
const PersonMeshes& MeshesFor(const PersonLook& look) {
    // Keyed by the look's address, so a look must live as long as the cache. The returned
    // reference stays valid when more looks are added, because a std::map does not move its
    // entries.
    static std::map<const PersonLook*, PersonMeshes> cache;
    auto it = cache.find(&look);
    if (it == cache.end())
        it = cache.emplace(&look, MakeMeshes(look)).first;
    return it->second;
}

// The layer is copied from the parent, so the root's layer has to be set before the body is built;
// changing it later does not reach the parts through this code.
GameObject* Part(Transform* parent, const char* name, const Vector3& local, const MeshPtr& mesh) {
    GameObject* go = GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent->gameObject()->layer());
    go->AddComponent<Render::MeshRenderer>(mesh, nullptr);
    return go;
}

using Top = PersonLook::Top;

// Skin tones, shirts and trousers that read against the pastel streets.
const PersonLook kPedestrians[] = {
    {"PedestrianA", PersonRig::kSlim, Hex(0xf1c27d), Hex(0x3b8fd1), Hex(0x4a4f5a), Hex(0x2a2d33),
     Hex(0x5a3825), Top::ShortHair, false, false, false},
    {"PedestrianB", PersonRig::kSlim, Hex(0xc68642), Hex(0xe8a87c), Hex(0xd9c79a), Hex(0x6b3e26),
     Hex(0x1e1a18), Top::LongHair, false, false, true},
    {"PedestrianC", PersonRig::kSlim, Hex(0x8d5524), Hex(0x9ad0c2), Hex(0x3a3f48), Hex(0xf2f2e8),
     Hex(0x2a2220), Top::ShortHair, false, false, false},
};
// The values follow the field order of PersonLook; the three flags at the end are sunglasses,
// chain and bag.
const PersonLook kThug{
    "Thug",        PersonRig::kBroad, Hex(0xe0ac69), Hex(0x3a3f48), Hex(0x2b2f3a), Hex(0x111111),
    Hex(0xd9342b), Top::Cap,          false,         true,          false};
const PersonLook kBoss{"Boss",        PersonRig::kBoss, Hex(0xc68642), Hex(0x6a2c8a), Hex(0x22252b),
                       Hex(0x111111), Hex(0x111111),    Top::Bald,     true,          true,
                       false};

}  // namespace

const PersonLook& PedestrianLook(int variant) {
    const int n = static_cast<int>(std::size(kPedestrians));
    // Any integer is accepted. The second modulo handles negative ones: 4 gives 1, and -1 gives -1
    // + 3 = 2.
    return kPedestrians[((variant % n) + n) % n];
}
const PersonLook& ThugLook() {
    return kThug;
}
const PersonLook& BossLook() {
    return kBoss;
}

// The names and nesting must spell the paths in PersonRig.h, such as "Hips/Torso/ArmL", or the
// clips find no part to move. The hips carry no mesh and only pass their motion on to the torso
// and legs. Each call adds another body, so call it once per root.
void BuildPerson(GameObject& root, const PersonLook& look) {
    const PersonMeshes& m = MeshesFor(look);
    const PersonRig::Build& b = look.build;
    GameObject* hipsGo = GameObject::Create("Hips", root.scene());
    hipsGo->transform()->SetParent(root.transform(), false);
    hipsGo->transform()->SetLocalPosition(b.HipsRest());
    hipsGo->SetLayer(root.layer());
    Transform* hips = hipsGo->transform();
    // A side of -1 is left and 1 is right: the slim build's left shoulder sits at x = -(0.21 +
    // 0.06) = -0.27.
    Transform* torso = Part(hips, "Torso", b.TorsoRest(), m.torso)->transform();
    Part(torso, "Head", b.HeadRest(), m.head);
    Part(torso, "ArmL", b.ArmRest(-1), m.arm);
    Part(torso, "ArmR", b.ArmRest(1), m.arm);
    Part(hips, "LegL", b.LegRest(-1), m.leg);
    Part(hips, "LegR", b.LegRest(1), m.leg);
}

}  // namespace Content::Population
