/*
 * Makes the police's low-poly models from coloured primitives. An officer is a Population person
 * with the look kOfficer, plus a gun and a cap peak hung on the rig's right arm and head; the
 * cruiser is one mesh sized from kCruiserShape. Each mesh is built on first use and shared by the
 * objects made later. Colours go in with the primitives, and the renderers here get a null
 * material.
 */
#include "content/Police/PoliceModels.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/Population/PersonRig.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace Content::Police {

using namespace Engine;
using Render::MeshBuilder;
using Render::MeshPtr;

namespace {

// Splits 0xRRGGBB into channels from 0 to 1. For 0x8ec5ef the bytes are 142, 197 and 239, giving
// about 0.56, 0.77 and 0.94. Bits above the lowest 24 are ignored.
constexpr Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                 static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                 static_cast<float>(rgb & 0xff) / 255.0f);
}

constexpr Color kShirt = Hex(0x8ec5ef);
constexpr Color kNavy = Hex(0x1f2a44);
constexpr Color kWhite = Hex(0xf2f2e8);
constexpr Color kGlass = Hex(0x8fc3e8);
constexpr Color kTyre = Hex(0x24272d);
constexpr Color kHub = Hex(0xa29c90);
constexpr Color kTrim = Hex(0x3a3f48);
constexpr Color kGun = Hex(0x2a2d33);
constexpr Color kRed = Hex(0xe8283a);
constexpr Color kBlue = Hex(0x2a6cf0);

// The rotation applies first and the move second, so a primitive turns about its own centre and p
// is not rotated.
Matrix4 At(const Vector3& p, float pitchDeg = 0, float yawDeg = 0, float rollDeg = 0) {
    return glm::translate(Matrix4(1), p) * glm::mat4_cast(Euler({pitchDeg, yawDeg, rollDeg}));
}

// The values are positional and must follow the field order of PersonLook. The officer's clips are
// taken for this same build, through OfficerLook.
const Population::PersonLook kOfficer{
    "Officer", Content::PersonRig::kSlim,        Hex(0xe0ac69), kShirt, kNavy, Hex(0x111111),
    kNavy,     Population::PersonLook::Top::Cap, false,         false,  false};

MeshPtr GunMesh() {
    MeshBuilder b;
    b.RoundedBox({0.05f, 0.1f, 0.07f}, 0.015f, 1, kGun, At({0, -0.03f, 0}));
    b.Box({0.045f, 0.05f, 0.2f}, kGun, At({0, 0.02f, 0.08f}));
    return b.Build("OfficerGun");
}

// The peak of the cap: a flat visor over the eyes, in the cap's navy with a badge.
MeshPtr CapPeakMesh() {
    MeshBuilder b;
    b.RoundedBox({0.2f, 0.025f, 0.1f}, 0.01f, 1, kNavy, At({0, 0, 0}));
    b.Box({0.05f, 0.05f, 0.012f}, Hex(0xf2c12e), At({0, 0.05f, -0.03f}));
    return b.Build("OfficerCapPeak");
}

MeshPtr CruiserMesh() {
    MeshBuilder b;
    const float w = kCruiserShape.size.x, l = kCruiserShape.size.z, r = 0.34f;
    // Heights are counted from the wheel radius r. The body spans y from 0.36 to 0.98 and the
    // cabin starts at 0.94, so the two overlap and show no gap.
    b.RoundedBox({w, 0.62f, l}, 0.18f, 1, kWhite, At({0, r + 0.33f, 0}));
    b.RoundedBox({w - 0.2f, 0.56f, 2.2f}, 0.2f, 1, kWhite, At({0, r + 0.88f, -0.25f}));
    // Navy doors and a bonnet stripe.
    for (float sx : {-1.0f, 1.0f})
        b.Box({0.03f, 0.5f, 2.0f}, kNavy, At({sx * (w / 2 + 0.005f), r + 0.4f, -0.1f}));
    b.Box({0.5f, 0.03f, 1.0f}, kNavy, At({0, r + 0.65f, 1.55f}));
    // The cabin ends at z = 0.85 and -1.35, so both panes are centred 0.01 outside it. The
    // opposite tilts lean their top edges towards the cabin.
    b.Box({w - 0.34f, 0.4f, 0.06f}, kGlass, At({0, r + 0.9f, 0.86f}, -25));
    b.Box({w - 0.34f, 0.38f, 0.06f}, kGlass, At({0, r + 0.9f, -1.36f}, 25));
    for (float sx : {-1.0f, 1.0f})
        b.Box({0.04f, 0.34f, 1.9f}, kGlass, At({sx * (w / 2 - 0.09f), r + 0.92f, -0.25f}));
    // Push bar at the front.
    b.RoundedBox({w - 0.4f, 0.36f, 0.1f}, 0.04f, 1, kTrim, At({0, r + 0.3f, l / 2 + 0.08f}));
    // Light bar: a dark base and a red and a blue lens.
    const float barY = kCruiserShape.lightBarHeight - 0.08f;
    // The base spans 1.2. Each lens is 0.52 wide around x = ±0.3, which leaves a 0.08 gap in the
    // middle and stays inside the base's ends. The lenses sink 0.01 into the base.
    b.RoundedBox({1.2f, 0.08f, 0.3f}, 0.03f, 1, kTrim, At({0, barY - 0.06f, -0.25f}));
    b.RoundedBox({0.52f, 0.14f, 0.26f}, 0.05f, 1, kRed, At({-0.3f, barY + 0.04f, -0.25f}));
    b.RoundedBox({0.52f, 0.14f, 0.26f}, 0.05f, 1, kBlue, At({0.3f, barY + 0.04f, -0.25f}));
    const float x = w / 2 - 0.12f, z = l / 2 - 0.8f;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Centred at height r, the wheels touch y = 0, and the 90 degree roll turns the
            // cylinder's axis sideways. The hub is 0.02 wider than the tyre, so it shows 0.01 on
            // each face.
            b.Cylinder(r, 0.26f, 10, kTyre, At({sx * x, r, sz * z}, 0, 0, 90));
            b.Cylinder(r * 0.5f, 0.28f, 8, kHub, At({sx * x, r, sz * z}, 0, 0, 90));
        }
    return b.Build("PoliceCruiser");
}

// Takes over the parent's layer as it is now; a later change on the parent is not passed on here.
GameObject* Child(Transform* parent, const char* name, const Vector3& local) {
    GameObject* go = GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent->gameObject()->layer());
    return go;
}

}  // namespace

const Population::PersonLook& OfficerLook() {
    return kOfficer;
}

GameObject* BuildOfficer(GameObject& root) {
    Population::BuildPerson(root, kOfficer);
    const Content::PersonRig::Build& b = kOfficer.build;
    static const MeshPtr gun = GunMesh();
    static const MeshPtr peak = CapPeakMesh();
    GameObject* muzzle = nullptr;
    if (Transform* arm = root.transform()->Find(Content::PersonRig::kArmR)) {
        // The arm hangs down from its pivot, so minus the arm length is the hand. As a child of
        // the arm, the gun follows the aim and recoil clips.
        GameObject* g = Child(arm, "Gun", {0, -b.armLength + 0.02f, 0.06f});
        g->AddComponent<Render::MeshRenderer>(gun, nullptr);
        // The barrel ends at z = 0.18, so the muzzle point lies 0.04 ahead of it at the barrel's
        // height.
        muzzle = Child(g->transform(), "Muzzle", {0, 0.02f, 0.22f});
    }
    if (Transform* head = root.transform()->Find(Content::PersonRig::kHead)) {
        // Offsets scale with the head size, so the peak keeps its place on a build with another
        // head.
        GameObject* p = Child(head, "CapPeak", {0, b.headSize * 0.62f, b.headSize * 0.5f});
        p->AddComponent<Render::MeshRenderer>(peak, nullptr);
    }
    // Null when the rig has no right arm, as then there is no gun either.
    return muzzle;
}

void BuildCruiser(GameObject& root) {
    static const MeshPtr mesh = CruiserMesh();
    // The mesh sits on a child, leaving the root without a renderer.
    GameObject* model = Child(root.transform(), "Model", {0, 0, 0});
    model->AddComponent<Render::MeshRenderer>(mesh, nullptr);
}

}  // namespace Content::Police
