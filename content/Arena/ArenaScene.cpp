#include "content/Arena/ArenaScene.h"

#include "content/Arena/ArenaSummary.h"
#include "content/RunSummary.h"

#include "content/Arena/ArenaProps.h"
#include "content/Arena/ArenaRecorder.h"
#include "content/Arena/PickupPad.h"
#include "content/Common/PlayableScene.h"
#include "content/ContentRegistry.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Pig/PigTemplate.h"
#include "content/Sounds/SceneSound.h"
#include "game/Game/Player/Character.h"
#include "game/Localization/LocKey.h"

namespace Content::Arena {
namespace {

using namespace Engine;

void Yard(Scene& s) {
    Ground(s, 60, 2);
    Wall(s, "WallN", {0, 1.5f, 30}, {60, 3, 1});
    Wall(s, "WallS", {0, 1.5f, -30}, {60, 3, 1});
    Wall(s, "WallE", {30, 1.5f, 0}, {1, 3, 60});
    Wall(s, "WallW", {-30, 1.5f, 0}, {1, 3, 60});
    Block(s, "Ramp", {-12, 0.6f, 14}, {5, 0.4f, 8}, Palette::kRamp, {-15, 0, 0});
    Block(s, "RampTop", {-12, 1.6f, 20.5f}, {5, 0.4f, 5}, Palette::kRamp);
    Block(s, "Ramp2", {14, 0.4f, -10}, {6, 0.4f, 6}, Palette::kRamp, {0, 0, 10});
    Building(s, {0, 3, 24}, {10, 6, 2});
    for (int i = 0; i < 4; ++i)
        Crate(s, "Crate" + std::to_string(i), {-4.0f + 2.5f * i, 0.5f, 16});
    int n = 0;
    for (const Vector3& at : kDummies)
        Dummy(s, "Dummy" + std::to_string(n++), at);
    Pad(s, "JetpackPad", {-6, 0.1f, -6}, Palette::kJetpackPad,
        std::string(Localization::LocKey("jetpack")))
        ->AddComponent<PickupPad>()
        ->gives = PickupPad::Gives::Jetpack;
    Pad(s, "BazookaPad", {6, 0.1f, -6}, Palette::kBazookaPad,
        std::string(Localization::LocKey("bazooka")))
        ->AddComponent<PickupPad>()
        ->gives = PickupPad::Gives::Bazooka;
}

void Build(Scene& s) {
    EnsureLocalizationService(&s);
    Pig::RegisterLayers();
    AddPoolManager(s);
    SceneLook look;
    look.fogStart = 45;
    look.fogEnd = 140;
    AddLighting(s, look);
    Yard(s);

    GameObject* pig = SpawnPlayer(s, kPigStart, 0);
    if (!pig)
        return;
    GameObject::Create("ArenaRecorder", &s)->AddComponent<ArenaRecorder>()->pig =
        pig->GetComponent<Quorvale::Game::Character>();
    AddSceneSound(s, AddMainCamera(s, *pig, kCameraOffset));
}

void Register() {
    Pig::RegisterTemplate();
    RegisterPropTemplates();
    SceneManager::RegisterScene(kSceneName, Build);
    AddSummaryProvider(AddSummary);
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace
}  // namespace Content::Arena
