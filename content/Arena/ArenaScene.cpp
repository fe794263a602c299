#include "content/Arena/ArenaScene.h"

#include "content/Arena/ArenaSummary.h"
#include "content/RunSummary.h"

#include "content/Arena/ArenaProps.h"
#include "content/Arena/ArenaRecorder.h"
#include "content/Common/PlayableScene.h"
#include "content/ContentRegistry.h"
#include "content/Destruction/Destructibles.h"
#include "content/LevelRun/LevelRun.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Pickups/Pickups.h"
#include "content/Pig/PigTemplate.h"
#include "content/Sounds/SceneSound.h"
#include "engine/render/Camera.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Game/Player/Character.h"
#include "game/Localization/LocKey.h"

namespace Content::Arena {
namespace {

using namespace Engine;

// The money the arena's coins pay into: the game's own when it runs, else a fresh purse.
void Money(Scene& s) {
    if (Quorvale::Data::GameData::Instance())
        return;
    GameObject* go = GameObject::Create("GameData", &s);
    go->AddComponent<Quorvale::Data::GameData>()->moneyData =
        std::make_shared<Quorvale::Data::MoneyData>();
}

void Yard(Scene& s) {
    GameObject::SetLayerName(kGroundLayer, "Ground");
    Ground(s, 60, 2, kGroundLayer);
    Wall(s, "WallN", {0, 1.5f, 30}, {60, 3, 1});
    Wall(s, "WallS", {0, 1.5f, -30}, {60, 3, 1});
    Wall(s, "WallE", {30, 1.5f, 0}, {1, 3, 60});
    Wall(s, "WallW", {-30, 1.5f, 0}, {1, 3, 60});
    Block(s, "Ramp", {-12, 0.6f, 14}, {5, 0.4f, 8}, Palette::kRamp, {-15, 0, 0});
    Block(s, "RampTop", {-12, 1.6f, 20.5f}, {5, 0.4f, 5}, Palette::kRamp);
    Block(s, "Ramp2", {14, 0.4f, -10}, {6, 0.4f, 6}, Palette::kRamp, {0, 0, 10});
    Building(s, {0, 3, 24}, {10, 6, 2});
    using Destruction::BreakKind;
    for (int i = 0; i < 4; ++i)
        Destruction::MakeDestructible(*Crate(s, "Crate" + std::to_string(i),
                                             {-4.0f + 2.5f * static_cast<float>(i), 0.5f, 16}),
                                      BreakKind::Wood);
    for (int i = 0; i < 4; ++i)
        Destruction::MakeDestructible(*Barrel(s, "Barrel" + std::to_string(i),
                                              {16, 0.55f, 4.0f + 2.2f * static_cast<float>(i)}),
                                      BreakKind::Metal);
    for (int i = 0; i < 5; ++i)
        Destruction::MakeDestructible(
            *Cone(s, "Cone" + std::to_string(i), {-16, 0.4f, -4.0f + 2.0f * static_cast<float>(i)}),
            BreakKind::Plastic);
    int n = 0;
    for (const Vector3& at : kDummies)
        Dummy(s, "Dummy" + std::to_string(n++), at);
}

// The pads keep a jetpack and a bazooka waiting, given again a while after they are taken.
void Pads(Scene& s, Quorvale::Game::ItemController& items) {
    Pad(s, "JetpackPad", kJetpackPad, Palette::kJetpackPad,
        std::string(Localization::LocKey("jetpack")));
    Pad(s, "BazookaPad", kBazookaPad, Palette::kBazookaPad,
        std::string(Localization::LocKey("bazooka")));
    Pickups::AddPickupSpot(s, items, Pickups::kJetPack, kJetpackPad + Vector3(0, 0.05f, 0));
    Pickups::AddPickupSpot(s, items, Pickups::kBazooka, kBazookaPad + Vector3(0, 0.05f, 0));
}

// Coins and health packs come and go around the pig.
Pickups::SpawnerTuning ArenaSpawner() {
    Pickups::SpawnerTuning t;
    t.kinds = {Pickups::kCoin, Pickups::kCoin, Pickups::kCoin, Pickups::kCoin,
               Pickups::kHealthPack};
    t.maxCount = 8;
    t.spawnTime = 2.0f;
    t.spawnMinRadius = 3.0f;
    t.spawnMaxRadius = 16.0f;
    t.spawnDestroyRadius = 45.0f;
    return t;
}

void Build(Scene& s) {
    EnsureLocalizationService(&s);
    Pig::RegisterLayers();
    AddPoolManager(s);
    Money(s);
    SceneLook look;
    look.fogStart = 45;
    look.fogEnd = 140;
    AddLighting(s, look);
    Yard(s);

    GameObject* pig = SpawnPlayer(s, kPigStart, 0);
    if (!pig)
        return;
    auto* character = pig->GetComponent<Quorvale::Game::Character>();
    GameObject::Create("ArenaRecorder", &s)->AddComponent<ArenaRecorder>()->pig = character;
    GameObject* cam = AddMainCamera(s, *pig, kCameraOffset);
    if (!character) {
        AddSceneSound(s, cam);
        return;
    }
    LevelRun::LevelRunObjects run =
        WireLevelRun(s, *character, cam, LayerMask(1 << kGroundLayer), ArenaSpawner());
    if (run.items)
        Pads(s, *run.items);
}

}  // namespace

void BuildArena(Scene& scene) {
    Build(scene);
}

namespace {

void Register() {
    Pig::RegisterTemplate();
    RegisterPropTemplates();
    SceneManager::RegisterScene(kSceneName, Build);
    AddSummaryProvider(AddSummary);
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content::Arena
