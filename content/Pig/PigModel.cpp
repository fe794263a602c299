#include "content/Pig/PigModel.h"

#include "content/Pig/PigRig.h"
#include "engine/render/ParticleSystem.h"

namespace Content::Pig {

using namespace Engine;
namespace R = PigRig;

namespace {

GameObject* Part(Transform* parent, const std::string& name, const Vector3& local) {
    GameObject* go = GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(local);
    go->SetLayer(parent->gameObject()->layer());
    return go;
}

}  // namespace

void BuildModel(GameObject& root) {
    Transform* body = Part(root.transform(), "Body", R::kBodyRest)->transform();
    Transform* head = Part(body, "Head", R::kHeadRest)->transform();
    Part(head, "Snout", R::kSnoutRest);
    Part(head, "Visor", R::kVisorRest);
    Part(head, "EarL", R::kEarLRest);
    Part(head, "EarR", R::kEarRRest);
    Part(body, "LegFL", R::kLegFLRest);
    Part(body, "LegFR", R::kLegFRRest);
    Part(body, "LegBL", R::kLegBLRest);
    Part(body, "LegBR", R::kLegBRRest);
    Part(body, "Tail", R::kTailRest);
    Part(body, "Jetpack", {0, 0.22f, -0.48f});
    Transform* gun = Part(body, "Bazooka", {0.5f, 0.3f, 0.05f})->transform();
    Part(gun, "Muzzle", {0, 0, 0.95f});
}

std::vector<Render::ParticleSystem*> PigFlames(GameObject& /*jetpack*/) {
    return {};
}

}  // namespace Content::Pig
