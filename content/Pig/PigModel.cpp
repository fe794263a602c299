#include "content/Pig/PigModel.h"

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
Matrix4 At(const Vector3& p, float pitchDeg, float yawDeg = 0, float rollDeg = 0) {
    return At(p) * glm::mat4_cast(Euler({pitchDeg, yawDeg, rollDeg}));
}

// Meshes are built once and shared by every pig, so pigs draw instanced.
struct PigMeshes {
    MeshPtr body, head, snout, visor, ear, leg, tail, jetpack, bazooka;
};

const PigMeshes& Meshes() {
    static const PigMeshes m = [] {
        PigMeshes out;
        {
            MeshBuilder b;  // barrel body with a yellow armour band and a back plate
            b.RoundedBox({0.78f, 0.62f, 1.12f}, 0.16f, 1, kSkin);
            b.Box({0.82f, 0.66f, 0.16f}, kBand, At({0, 0, 0.12f}));
            b.Box({0.5f, 0.06f, 0.7f}, kMetal, At({0, 0.32f, -0.1f}));
            b.Box({0.7f, 0.1f, 0.9f}, kSkinDark, At({0, -0.29f, 0}));
            out.body = b.Build("PigBody");
        }
        {
            MeshBuilder b;  // head block with cheek plates
            b.RoundedBox({0.58f, 0.5f, 0.48f}, 0.12f, 1, kSkin, At({0, 0, 0.05f}));
            b.Box({0.62f, 0.16f, 0.2f}, kMetal, At({0, -0.14f, 0.12f}));
            out.head = b.Build("PigHead");
        }
        {
            MeshBuilder b;  // flat disc snout with two nostrils
            b.Cylinder(0.15f, 0.18f, 8, kSnout, At({0, 0, -0.12f}, 90));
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
            b.Cone(0.1f, 0.22f, 4, kSkinDark, At({0, 0.05f, 0}, 0, 45, 0));
            out.ear = b.Build("PigEar");
        }
        {
            MeshBuilder b;  // piston leg with a dark hoof, hanging from the hip pivot
            b.Box({0.17f, R::kLegLength - 0.08f, 0.17f}, kMetal,
                  At({0, -(R::kLegLength - 0.08f) / 2, 0}));
            b.Box({0.22f, 0.1f, 0.24f}, kMetalDark, At({0, -R::kLegLength + 0.05f, 0.02f}));
            b.Box({0.2f, 0.06f, 0.2f}, kSkinDark, At({0, -0.03f, 0}));
            out.leg = b.Build("PigLeg");
        }
        {
            MeshBuilder b;  // curly tail from three short segments
            b.Box({0.06f, 0.06f, 0.14f}, kSkinDark, At({0, 0, -0.06f}));
            b.Box({0.06f, 0.14f, 0.06f}, kSkinDark, At({0, 0.06f, -0.14f}));
            b.Box({0.1f, 0.06f, 0.06f}, kSkinDark, At({0.04f, 0.13f, -0.12f}));
            out.tail = b.Build("PigTail");
        }
        {
            MeshBuilder b;  // twin red tanks on a plate, nozzles down
            b.Box({0.46f, 0.4f, 0.06f}, kMetalDark, At({0, 0, 0}));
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
            b.Cylinder(0.13f, 0.12f, 10, kMetalDark, At({0, 0, 0.89f}, 90));
            b.Cylinder(0.12f, 0.1f, 10, kMetalDark, At({0, 0, -0.2f}, 90));
            b.Box({0.06f, 0.18f, 0.08f}, kMetalDark, At({0, -0.16f, 0.2f}));
            b.Box({0.04f, 0.08f, 0.2f}, kBand, At({0, 0.13f, 0.3f}));
            out.bazooka = b.Build("PigBazooka");
        }
        return out;
    }();
    return m;
}

Render::MaterialPtr VisorMaterial() {
    static const Render::MaterialPtr m = [] {
        auto mat = Render::MakeMaterial(Color::White(), "PigVisor");
        mat->emissive = Color(0.05f, 0.45f, 0.55f);
        return mat;
    }();
    return m;
}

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

void BuildModel(GameObject& root) {
    const PigMeshes& m = Meshes();
    Transform* body = Part(root.transform(), "Body", R::kBodyRest, m.body)->transform();
    Transform* head = Part(body, "Head", R::kHeadRest, m.head)->transform();
    Part(head, "Snout", R::kSnoutRest, m.snout);
    Part(head, "Visor", R::kVisorRest, m.visor, VisorMaterial());
    Part(head, "EarL", R::kEarLRest, m.ear);
    Part(head, "EarR", R::kEarRRest, m.ear);
    Part(body, "LegFL", R::kLegFLRest, m.leg);
    Part(body, "LegFR", R::kLegFRRest, m.leg);
    Part(body, "LegBL", R::kLegBLRest, m.leg);
    Part(body, "LegBR", R::kLegBRRest, m.leg);
    Part(body, "Tail", R::kTailRest, m.tail);
    GameObject* pack = Part(body, "Jetpack", {0, 0.22f, -0.6f}, m.jetpack);
    for (float x : {-0.14f, 0.14f})
        Part(pack->transform(), x < 0 ? "FlameL" : "FlameR", {x, -0.32f, -0.12f});
    Transform* gun = Part(body, "Bazooka", {0.5f, 0.3f, 0.05f}, m.bazooka)->transform();
    Part(gun, "Muzzle", {0, 0, 0.95f});
}

std::vector<Render::ParticleSystem*> PigFlames(GameObject& jetpack) {
    std::vector<Render::ParticleSystem*> out;
    Render::ParticleSettings s = ParticlePresets::Flames();
    s.direction = {0, -1, 0};  // out of the nozzles, down the pig's back
    s.emitRadius = 0.06f;
    s.sizeStart = 0.45f;
    s.sizeEnd = 0.08f;
    s.colorStart = Color(1.0f, 0.62f, 0.12f, 1.0f);
    s.speedMin = 2.5f;
    s.speedMax = 4.0f;
    s.lifetimeMin = 0.15f;
    s.lifetimeMax = 0.35f;
    s.rate = 90;
    for (const char* name : {"FlameL", "FlameR"}) {
        Transform* t = jetpack.transform()->Find(name);
        if (!t)
            continue;
        auto* fx = t->gameObject()->AddComponent<Render::ParticleSystem>(s);
        fx->playOnAwake = false;
        out.push_back(fx);
    }
    return out;
}

}  // namespace Content::Pig
