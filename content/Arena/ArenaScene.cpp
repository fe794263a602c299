#include "content/Arena/ArenaScene.h"

#include "content/Arena/PickupPad.h"
#include "content/Arena/TargetDummy.h"
#include "content/ContentRegistry.h"
#include "content/Pig/PigTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/BazookaBullet.h"
#include "game/Game/PlayerInput.h"

namespace Content::Arena {
namespace {

using namespace Engine;

GameObject* Block(Scene& s, const std::string& name, const Vector3& at, const Vector3& size,
                  const Vector3& euler = {0, 0, 0}, const std::string& tag = "Untagged") {
    GameObject* go = GameObject::Create(name, &s);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Euler(euler));
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->SetTag(tag);
    return go;
}

void RegisterTemplates() {
    Templates::Register("BazookaRocket", [](GameObject& root) {
        root.SetLayer(Pig::kRocketLayer);
        auto* rb = root.AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetMass(1);
        auto* s = root.AddComponent<SphereCollider>();
        s->SetRadius(0.2f);
        s->SetIsTrigger(true);
        auto* bullet = root.AddComponent<Quorvale::Game::BazookaBullet>();
        bullet->rb = rb;
        bullet->force = 25;
        bullet->radius = 2.5f;
        bullet->fxOnHit = "Explosion";
        bullet->mask = ~((1 << Pig::kRocketLayer) | (1 << 2));
    });
    Templates::Register("Explosion", [](GameObject& root) {
        Render::ParticleSettings burst;
        burst.loop = false;
        burst.duration = 0.3f;
        burst.rate = 120;
        burst.speedMin = 3;
        burst.speedMax = 7;
        burst.spreadAngle = 180;
        auto* fx = root.AddComponent<Render::ParticleSystem>(burst);
        fx->playOnAwake = true;
    });
}

void Build(Scene& s) {
    Pig::RegisterLayers();
    // Pools: the rockets and their explosion effect.
    GameObject* poolGo = GameObject::Create(ObjectPoolManager::kObjectName, &s);
    auto* pool = poolGo->AddComponent<ObjectPoolManager>();
    pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    pool->m_poolLibrary->Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        8, "BazookaBullet", ObjectTemplate{"BazookaRocket"}));
    pool->m_poolLibrary->Nodes().push_back(
        std::make_shared<Hushwell::PoolLibraryNode>(12, "Explosion", ObjectTemplate{"Explosion"}));

    Block(s, "Ground", {0, -0.5f, 0}, {60, 1, 60});
    Block(s, "WallN", {0, 1.5f, 30}, {60, 3, 1});
    Block(s, "WallS", {0, 1.5f, -30}, {60, 3, 1});
    Block(s, "WallE", {30, 1.5f, 0}, {1, 3, 60});
    Block(s, "WallW", {-30, 1.5f, 0}, {1, 3, 60});
    Block(s, "Ramp", {-12, 0.6f, 14}, {5, 0.4f, 8}, {-15, 0, 0});
    Block(s, "RampTop", {-12, 1.6f, 20.5f}, {5, 0.4f, 5});
    Block(s, "Ramp2", {14, 0.4f, -10}, {6, 0.4f, 6}, {0, 0, 10});
    Block(s, "Building", {0, 3, 24}, {10, 6, 2}, {0, 0, 0}, "Building");
    for (int i = 0; i < 4; ++i)
        Block(s, "Crate" + std::to_string(i), {-4.0f + 2.5f * i, 0.5f, 16}, {1, 1, 1}, {0, 0, 0},
              "Destructible");

    int n = 0;
    for (const Vector3& at : kDummies) {
        GameObject* d = Block(s, "Dummy" + std::to_string(n++), at, {0.6f, 1.2f, 0.6f});
        d->AddComponent<TargetDummy>();
    }
    for (auto [name, at, gives] :
         {std::tuple{"JetpackPad", Vector3(-6, 0.1f, -6), PickupPad::Gives::Jetpack},
          std::tuple{"BazookaPad", Vector3(6, 0.1f, -6), PickupPad::Gives::Bazooka}}) {
        GameObject* pad = Block(s, name, at, {2, 0.4f, 2});
        pad->GetComponent<BoxCollider>()->SetIsTrigger(true);
        pad->AddComponent<PickupPad>()->gives = gives;
    }

    GameObject* pig = Templates::Instantiate(Pig::kTemplate, kPigStart, Quaternion(1, 0, 0, 0));
    if (pig) {
        pig->SetName("Pig");
        pig->AddComponent<Quorvale::Game::PlayerInput>();
    }
}

void Register() {
    Pig::RegisterTemplate();
    RegisterTemplates();
    SceneManager::RegisterScene(kSceneName, Build);
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content::Arena
