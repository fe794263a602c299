/*
 * Assembles the playable arena and registers it as a scene. Build first sets up the services,
 * pools, money, light and yard, then creates the pig and attaches what depends on it: input, HUD,
 * recorder, camera, sound and the level run with its pickups. Later steps are skipped when the
 * part they need is absent, so the scene can come up reduced. Register has to run before the scene
 * is built, since it supplies the pig, rocket and explosion templates that Build and the pools
 * name.
 */
#include "content/Arena/ArenaScene.h"

#include "content/Arena/ArenaSummary.h"
#include "content/RunSummary.h"

#include "content/Arena/ArenaHud.h"
#include "content/Arena/ArenaProps.h"
#include "content/Arena/ArenaRecorder.h"
#include "content/ContentRegistry.h"
#include "content/Destruction/Destructibles.h"
#include "content/LevelRun/LevelRun.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Pickups/Pickups.h"
#include "content/Pig/PigTemplate.h"
#include "content/Sounds/SceneSound.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerInput.h"
#include "game/Localization/LocKey.h"

namespace Content::Arena {
namespace {

using namespace Engine;

void Pools(Scene& s) {
    GameObject* poolGo = GameObject::Create(ObjectPoolManager::kObjectName, &s);
    auto* pool = poolGo->AddComponent<ObjectPoolManager>();
    pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    // The pool is called BazookaBullet but makes objects from the BazookaRocket template. For
    // explosions the pool and the template share one name, the same one the rocket holds in
    // fxOnHit.
    pool->m_poolLibrary->Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        8, "BazookaBullet", ObjectTemplate{"BazookaRocket"}));
    pool->m_poolLibrary->Nodes().push_back(
        std::make_shared<Hushwell::PoolLibraryNode>(12, "Explosion", ObjectTemplate{"Explosion"}));
    LevelRun::AddGameplayPools(*pool->m_poolLibrary);
}

// The money the arena's coins pay into: the game's own when it runs, else a fresh purse.
void Money(Scene& s) {
    // Returning early avoids a second GameData beside the running one.
    if (Quorvale::Data::GameData::Instance())
        return;
    GameObject* go = GameObject::Create("GameData", &s);
    go->AddComponent<Quorvale::Data::GameData>()->moneyData =
        std::make_shared<Quorvale::Data::MoneyData>();
}

void Lighting(Scene& s) {
    auto* env = GameObject::Create("Environment", &s)->AddComponent<Render::RenderSettings>();
    // The yard is 60 across and about 85 from corner to corner, so its far side is hazy but stays
    // well short of the full fog at 140.
    env->environment.fogStart = 45;
    env->environment.fogEnd = 140;
    GameObject* sun = GameObject::Create("Sun", &s);
    sun->transform()->SetRotation(Euler(52, -35, 0));
    auto* light = sun->AddComponent<Render::Light>();
    light->intensity = 0.95f;
    light->shadows = true;
    light->shadowStrength = 0.7f;
}

void Yard(Scene& s) {
    GameObject::SetLayerName(kGroundLayer, "Ground");
    Ground(s, 60, 2, kGroundLayer);
    // The walls are centred on the ground's edge and 1 thick, so the inner faces stand at 29.5 and
    // leave 59 units of open floor.
    Wall(s, "WallN", {0, 1.5f, 30}, {60, 3, 1});
    Wall(s, "WallS", {0, 1.5f, -30}, {60, 3, 1});
    Wall(s, "WallE", {30, 1.5f, 0}, {1, 3, 60});
    Wall(s, "WallW", {-30, 1.5f, 0}, {1, 3, 60});
    // Tilted 15 degrees over a length of 8, the ramp climbs about 2.07. Its low end is sunk in the
    // ground, leaving no step, and its high end reaches about y = 1.83 near z = 17.9, next to
    // RampTop, whose surface is at 1.8 and starts at z = 18. Changing one of the two means moving
    // the other.
    Block(s, "Ramp", {-12, 0.6f, 14}, {5, 0.4f, 8}, Palette::kRamp, {-15, 0, 0});
    Block(s, "RampTop", {-12, 1.6f, 20.5f}, {5, 0.4f, 5}, Palette::kRamp);
    Block(s, "Ramp2", {14, 0.4f, -10}, {6, 0.4f, 6}, Palette::kRamp, {0, 0, 10});
    Building(s, {0, 3, 24}, {10, 6, 2});
    using Destruction::BreakKind;
    // Crates stand at x = -4, -1.5, 1 and 3.5. Here and below, y is half the prop's height so that
    // it rests on the ground.
    for (int i = 0; i < 4; ++i)
        Destruction::MakeDestructible(
            *Crate(s, "Crate" + std::to_string(i), {-4.0f + 2.5f * i, 0.5f, 16}), BreakKind::Wood);
    for (int i = 0; i < 4; ++i)
        Destruction::MakeDestructible(
            *Barrel(s, "Barrel" + std::to_string(i), {16, 0.55f, 4.0f + 2.2f * i}),
            BreakKind::Metal);
    for (int i = 0; i < 5; ++i)
        Destruction::MakeDestructible(
            *Cone(s, "Cone" + std::to_string(i), {-16, 0.4f, -4.0f + 2.0f * i}),
            BreakKind::Plastic);
    int n = 0;
    for (const Vector3& at : kDummies)
        Dummy(s, "Dummy" + std::to_string(n++), at);
}

// The pads keep a jetpack and a bazooka waiting, given again a while after they are taken.
void Pads(Scene& s, Quorvale::Game::ItemController& items) {
    // Pad takes a localization key as a string, hence the conversion from LocKey.
    Pad(s, "JetpackPad", kJetpackPad, Palette::kJetpackPad,
        std::string(Localization::LocKey("jetpack")));
    Pad(s, "BazookaPad", kBazookaPad, Palette::kBazookaPad,
        std::string(Localization::LocKey("bazooka")));
    // The pickup is separate from its pad and starts 0.05 above the pad's position, clear of the
    // top slab at 0.01.
    Pickups::AddPickupSpot(s, items, Pickups::kJetPack, kJetpackPad + Vector3(0, 0.05f, 0));
    Pickups::AddPickupSpot(s, items, Pickups::kBazooka, kBazookaPad + Vector3(0, 0.05f, 0));
}

// Coins and health packs come and go around the pig.
Pickups::SpawnerTuning ArenaSpawner() {
    Pickups::SpawnerTuning t;
    // Repeating the coin sets the odds: with an even draw from the list, four in five are coins.
    t.kinds = {Pickups::kCoin, Pickups::kCoin, Pickups::kCoin, Pickups::kCoin,
               Pickups::kHealthPack};
    t.maxCount = 8;
    t.spawnTime = 2.0f;
    t.spawnMinRadius = 3.0f;
    t.spawnMaxRadius = 16.0f;
    // Kept well above the largest spawn distance of 16, so a new pickup is not already out of
    // range when it appears.
    t.spawnDestroyRadius = 45.0f;
    return t;
}

GameObject* FollowCam(Scene& s, GameObject& pig) {
    GameObject* cam = GameObject::Create("Main Camera", &s);
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Render::Camera>();
    camera->fieldOfView = 55;
    auto* follow = cam->AddComponent<Render::FollowCamera>();
    follow->target = pig.transform();
    follow->offset = kCameraOffset;
    // Aims 0.9 above the target's origin rather than at the origin itself.
    follow->lookOffset = {0, 0.9f, 0};
    follow->positionSmoothing = 5;
    follow->rotationSmoothing = 8;
    // Starts the camera at its follow position, otherwise the smoothing would make it glide in
    // from the origin.
    cam->transform()->SetPosition(kPigStart + kCameraOffset);
    return cam;
}

void Build(Scene& s) {
    EnsureLocalizationService(&s);
    Pig::RegisterLayers();
    Pools(s);
    Money(s);
    Lighting(s);
    Yard(s);

    // The quaternion takes w first, so this is the identity: the pig starts unturned.
    GameObject* pig = Templates::Instantiate(Pig::kTemplate, kPigStart, Quaternion(1, 0, 0, 0));
    if (!pig) {
        Log::Error("Arena: the pig template is missing; the arena has no player");
        // The yard, pools and light remain, but there is no camera, HUD or recorder.
        return;
    }
    pig->SetName("Pig");
    pig->AddComponent<Quorvale::Game::PlayerInput>();
    auto* character = pig->GetComponent<Quorvale::Game::Character>();
    auto* bazooka = pig->GetComponent<Quorvale::Game::Bazooka>();
    // BuildHud takes references and writes into both objects, so it needs the two of them.
    if (character && bazooka)
        BuildHud(s, *character, *bazooka);
    // A null character is acceptable here: the recorder then records nothing and reports zero
    // attacks.
    GameObject::Create("ArenaRecorder", &s)->AddComponent<ArenaRecorder>()->pig = character;
    GameObject* cam = FollowCam(s, *pig);
    AddSceneSound(s, cam);
    // The level run dereferences the character, so without one the scene ends here, with camera
    // and sound but no pickups.
    if (!character)
        return;
    // The shift turns the layer's index into a mask holding just the ground layer.
    LevelRun::LevelRunObjects run =
        LevelRun::AddLevelRun(s, *character, cam->GetComponent<Render::Camera>(), 1 << kGroundLayer,
                              nullptr, ArenaSpawner());
    // Pads needs the item controller by reference, so without one the pads are left out as well.
    if (run.items)
        Pads(s, *run.items);
}

}  // namespace

void BuildArena(Scene& scene) {
    Build(scene);
}

namespace {

// Passes Build itself, not its result, so nothing is created until the scene is loaded by name.
void Register() {
    Pig::RegisterTemplate();
    RegisterPropTemplates();
    SceneManager::RegisterScene(kSceneName, Build);
    AddSummaryProvider(AddSummary);
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content::Arena
