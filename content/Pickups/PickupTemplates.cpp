/*
 * Builds the four pickup objects and the things that put them into a scene. Each mesh is built
 * once and shared, and BuildPickup combines it with a trigger, a kind component, a spinning model
 * and glints. RegisterTemplates ties each build to a key, and AddPickupPools creates pool nodes
 * under those same keys, so key and template name have to stay equal. AddItemSpawner sets up the
 * controller, and AddPickupSpot needs that controller because a spot places its pickup through it.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "content/Common/ParticlePresets.h"
#include "content/ContentRegistry.h"
#include "content/Pickups/PickupSpin.h"
#include "content/Pickups/PickupSpot.h"
#include "content/Pickups/Pickups.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/Foundation/Pool/PoolLibrary.h"
#include "game/Game/LevelRun/PopupController.h"
#include "game/Game/Pickups/BazookaItem.h"
#include "game/Game/Pickups/CoinItem.h"
#include "game/Game/Pickups/HealthPackItem.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Pickups/JetPackItem.h"
#include "game/Game/Player/Character.h"

namespace Content::Pickups {
namespace {

using namespace Engine;
using Render::MeshBuilder;

// Centred at kModelHeight, the trigger sphere spans 0.65 - 0.75 = -0.10 to 1.40 above the root, so
// it dips slightly below the ground point.
constexpr float kTriggerRadius = 0.75f;
constexpr float kModelHeight = 0.65f;

// Each glm call multiplies on the right, so a shape is rolled about Z first, then turned about Y,
// then X, and moved to p last. Angles are in degrees.
Matrix4 At(const Vector3& p, float rx = 0, float ry = 0, float rz = 0) {
    Matrix4 m = glm::translate(Matrix4(1), p);
    if (rx != 0)
        m = glm::rotate(m, glm::radians(rx), Vector3(1, 0, 0));
    if (ry != 0)
        m = glm::rotate(m, glm::radians(ry), Vector3(0, 1, 0));
    if (rz != 0)
        m = glm::rotate(m, glm::radians(rz), Vector3(0, 0, 1));
    return m;
}

// The base colour is white so that the colours stored in the mesh show unchanged. Each call makes
// a new material, so changing one pickup's glow leaves the others alone.
Render::MaterialPtr Glow(const Color& c, float strength) {
    auto m = Render::MakeMaterial(Color::White());
    m->emissive = Color(c.r * strength, c.g * strength, c.b * strength);
    return m;
}

// Alpha is kept; only the colour channels are scaled, so k below 1 darkens without making the
// shape transparent.
Color Darker(const Color& c, float k) {
    return Color(c.r * k, c.g * k, c.b * k, c.a);
}

Render::MeshPtr CoinMesh() {
    static Render::MeshPtr mesh = [] {
        MeshBuilder b;  // a thick disc standing on its edge, rim and a raised star-ish mark
        // The 90 degree pitch stands the disc on edge. Thickness grows inwards, 0.08 for the rim,
        // 0.1 for the inner disc and 0.12 for the mark, so each layer stands 0.01 proud of the
        // last and no two faces coincide.
        b.Cylinder(0.34f, 0.08f, 20, kCoinGold, At({0, 0, 0}, 90));
        b.Cylinder(0.27f, 0.1f, 20, Darker(kCoinGold, 0.82f), At({0, 0, 0}, 90));
        b.Box({0.08f, 0.3f, 0.12f}, kCoinGold, At({0, 0, 0}));
        b.Box({0.2f, 0.06f, 0.12f}, kCoinGold, At({0, 0.1f, 0}));
        b.Box({0.2f, 0.06f, 0.12f}, kCoinGold, At({0, -0.1f, 0}));
        return b.Build("PickupCoin");
    }();
    return mesh;
}

Render::MeshPtr HealthMesh() {
    static Render::MeshPtr mesh = [] {
        MeshBuilder b;  // a red rounded case with a white cross on every side and a handle
        b.RoundedBox({0.56f, 0.44f, 0.36f}, 0.08f, 1, kHealthRed);
        const Color white(1, 1, 1);
        // The case is 0.36 deep, so its face lies at 0.18; a bar centred at 0.185 and 0.02 thick
        // runs from 0.175 to 0.195, sunk in slightly and still visible. The sides work the same
        // way around 0.28.
        for (float side : {-1.0f, 1.0f}) {
            b.Box({0.3f, 0.09f, 0.02f}, white, At({0, 0, side * 0.185f}));
            b.Box({0.09f, 0.3f, 0.02f}, white, At({0, 0, side * 0.185f}));
            b.Box({0.02f, 0.09f, 0.22f}, white, At({side * 0.285f, 0, 0}));
            b.Box({0.02f, 0.22f, 0.09f}, white, At({side * 0.285f, 0, 0}));
        }
        b.Box({0.24f, 0.05f, 0.06f}, Darker(kHealthRed, 0.6f), At({0, 0.27f, 0}));
        // The posts run from 0.21 to 0.27, starting just inside the case top at 0.22 and ending
        // inside the grip bar, so no gap shows.
        b.Box({0.05f, 0.06f, 0.06f}, Darker(kHealthRed, 0.6f), At({-0.1f, 0.24f, 0}));
        b.Box({0.05f, 0.06f, 0.06f}, Darker(kHealthRed, 0.6f), At({0.1f, 0.24f, 0}));
        return b.Build("PickupHealth");
    }();
    return mesh;
}

Render::MeshPtr JetpackMesh() {
    static Render::MeshPtr mesh = [] {
        MeshBuilder b;  // two metal tanks on a back plate, orange bands and nozzles
        b.RoundedBox({0.5f, 0.5f, 0.1f}, 0.04f, 1, kMetalDark, At({0, 0, -0.12f}));
        for (float x : {-0.13f, 0.13f}) {
            b.Capsule(0.12f, 0.56f, 10, kMetal, At({x, 0, 0.02f}));
            // The bands are only 0.005 wider in radius than the tanks, enough to cover them
            // without their surfaces fighting.
            b.Cylinder(0.125f, 0.06f, 10, kAccentOrange, At({x, 0.12f, 0.02f}));
            b.Cylinder(0.125f, 0.06f, 10, kAccentOrange, At({x, -0.1f, 0.02f}));
            b.Cone(0.09f, 0.12f, 10, kMetalDark, At({x, -0.33f, 0.02f}, 180));
        }
        b.Box({0.08f, 0.22f, 0.06f}, kAccentOrange, At({0, 0.05f, 0.08f}));
        return b.Build("PickupJetpack");
    }();
    return mesh;
}

Render::MeshPtr BazookaMesh() {
    static Render::MeshPtr mesh = [] {
        MeshBuilder b;  // a metal tube with an orange muzzle ring, grip and sight
        // Rolling by 90 degrees lays the tube along X, with the muzzle at the positive end.
        b.Cylinder(0.1f, 0.9f, 12, kMetal, At({0, 0, 0}, 0, 0, 90));
        b.Cylinder(0.13f, 0.12f, 12, kAccentOrange, At({0.42f, 0, 0}, 0, 0, 90));
        b.Cylinder(0.12f, 0.08f, 12, kMetalDark, At({-0.43f, 0, 0}, 0, 0, 90));
        b.Box({0.08f, 0.2f, 0.07f}, kMetalDark, At({-0.05f, -0.17f, 0}));
        b.Box({0.06f, 0.16f, 0.07f}, kMetalDark, At({0.15f, -0.15f, 0}));
        b.Box({0.14f, 0.07f, 0.05f}, kAccentOrange, At({0.05f, 0.13f, 0}));
        return b.Build("PickupBazooka");
    }();
    return mesh;
}

// Root: the trigger and the kind; child "Model": the spinning, glowing model; glints.
template <class Kind>
void BuildPickup(GameObject& root, Render::MeshPtr mesh, const Color& glow, float spin) {
    auto* trigger = root.AddComponent<SphereCollider>();
    trigger->SetRadius(kTriggerRadius);
    trigger->SetCenter({0, kModelHeight, 0});
    trigger->SetIsTrigger(true);
    root.AddComponent<Kind>();

    // The model is a child of its own because PickupSpin rewrites its local position and rotation
    // every frame; the root and its trigger stay still.
    GameObject* model = GameObject::Create("Model", root.scene());
    model->transform()->SetParent(root.transform(), false);
    model->transform()->SetLocalPosition({0, kModelHeight, 0});
    model->AddComponent<Render::MeshRenderer>(std::move(mesh), Glow(glow, 0.35f));
    auto* spinner = root.AddComponent<PickupSpin>();
    spinner->model = model->transform();
    // PickupSpin's own default is 0.6, so without this the model would bob around a point 0.05
    // below the trigger's centre. With the default bob it moves between 0.53 and 0.77.
    spinner->baseHeight = kModelHeight;
    spinner->degreesPerSecond = spin;

    Render::ParticleSettings glints = Content::ParticlePresets::Sparkles();
    glints.colorStart = glow;
    glints.emitRadius = 0.45f;
    glints.rate = 6;
    GameObject* fx = GameObject::Create("Glints", root.scene());
    fx->transform()->SetParent(root.transform(), false);
    fx->transform()->SetLocalPosition({0, 0.3f, 0});
    fx->AddComponent<Render::ParticleSystem>(glints);
}

}  // namespace

// The mesh functions are called inside the lambdas, so a mesh is first built when a pickup is, not
// at registration. Coins turn 180 degrees a second, one turn in 2 seconds; the others take 4.
void RegisterTemplates() {
    Templates::Register(kCoin, [](GameObject& root) {
        BuildPickup<Quorvale::Game::CoinItem>(root, CoinMesh(), kCoinGold, 180);
    });
    Templates::Register(kHealthPack, [](GameObject& root) {
        BuildPickup<Quorvale::Game::HealthPackItem>(root, HealthMesh(), kHealthRed, 90);
    });
    Templates::Register(kJetPack, [](GameObject& root) {
        BuildPickup<Quorvale::Game::JetPackItem>(root, JetpackMesh(), kAccentOrange, 90);
    });
    Templates::Register(kBazooka, [](GameObject& root) {
        BuildPickup<Quorvale::Game::BazookaItem>(root, BazookaMesh(), kAccentOrange, 90);
    });
}

// Nodes are appended without looking for existing ones, so a second call on the same library adds
// a second set.
void AddPickupPools(Hushwell::PoolLibrary& library, const PoolSizes& sizes) {
    auto add = [&library](int count, const char* key) {
        library.Nodes().push_back(
            std::make_shared<Hushwell::PoolLibraryNode>(count, key, ObjectTemplate{key}));
    };
    add(sizes.coins, kCoin);
    add(sizes.healthPacks, kHealthPack);
    add(sizes.jetPacks, kJetPack);
    add(sizes.bazookas, kBazooka);
}

Quorvale::Game::ItemController* AddItemSpawner(Scene& scene, Quorvale::Game::Character& pig,
                                               Quorvale::Game::PopupController* popup,
                                               LayerMask groundMask, const SpawnerTuning& tuning) {
    GameObject* go = GameObject::Create("ItemController", &scene);
    // The scope lasts until the function returns, so the component is both added and filled in
    // within it.
    SceneBuildScope scope(scene);
    auto* items = go->AddComponent<Quorvale::Game::ItemController>();
    // Repeated keys are passed on as they are, since repetition is the weighting: 6 of the 10
    // default entries are coins.
    items->bots = tuning.kinds;
    items->maxCount = tuning.maxCount;
    items->spawnTime = tuning.spawnTime;
    items->spawnMinRadius = tuning.spawnMinRadius;
    items->spawnMaxRadius = tuning.spawnMaxRadius;
    items->spawnDestroyRadius = tuning.spawnDestroyRadius;
    items->mask = groundMask;
    items->player = &pig;
    items->popup = popup;
    return items;
}

GameObject* AddPickupSpot(Scene& scene, Quorvale::Game::ItemController& items,
                          const std::string& key, const Vector3& at, float respawnSeconds) {
    std::string name = "PickupSpot_";
    name += key;
    GameObject* go = GameObject::Create(name, &scene);
    go->transform()->SetPosition(at);
    SceneBuildScope scope(scene);
    auto* spot = go->AddComponent<PickupSpot>();
    spot->items = &items;
    spot->key = key;
    // PickupSpot polls every 0.25 seconds and starts this wait once it sees the pickup gone, so 8
    // seconds can become about 8.25. The same wait passes before a retry when nothing could be
    // placed.
    spot->respawnSeconds = respawnSeconds;
    return go;
}

namespace {
SNOUT_CONTENT_REGISTRATION(RegisterTemplates);
}

}  // namespace Content::Pickups
