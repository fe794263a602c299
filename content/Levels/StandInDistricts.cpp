/*
 * Assembles a playable yard in code for the scenes "tutorial", "city" and "harbor". Registration
 * stores a builder for a scene name, and BuildStandInDistrict does the work when that builder is
 * called. It gathers the sky, sun, ground, targets, camera and spawner settings in one
 * LevelRunSetup, and AddLevelRun turns that into the level kit. The tutorial is added last,
 * because it hangs on the hub, message and screens that AddLevelRun returns. Street lamps start
 * dark and are lit by a hook given to DayTimeController.
 */
#include "content/Levels/StandInDistricts.h"

#include "content/Arena/ArenaProps.h"
#include "content/Arena/ArenaScene.h"
#include "content/Common/PlayerControls.h"
#include "content/Common/UiSprites.h"
#include "content/ContentRegistry.h"
#include "content/LevelRun/LevelRun.h"
#include "content/Levels/LevelRunKit.h"
#include "content/Levels/LevelUi.h"
#include "content/Levels/StandInTargets.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Pig/PigTemplate.h"
#include "content/Sounds/SceneSound.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/Foundation/Pool/ObjectPoolManager.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/Tutorial.h"
#include "game/Game/Map/DayTimeController.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerInput.h"
#include "game/Localization/LocKey.h"

namespace Content::Levels {
namespace {

using namespace Engine;
using Localization::LocKey;
using Kind = StandInTarget::Kind;

// Lamp gives this name to its root object and LightLamps searches for it, so both must use the
// same constant.
constexpr const char* kLampName = "StreetLamp";
const Color kLampHeadNight{1.0f, 0.85f, 0.45f};

// Puts the object pools into the scene: rockets, explosions and whatever the gameplay kit adds to
// the same library. BazookaBullet is the node's name and BazookaRocket the template's, so the two
// cannot be swapped.
void Pools(Scene& s) {
    GameObject* poolGo = GameObject::Create(ObjectPoolManager::kObjectName, &s);
    auto* pool = poolGo->AddComponent<ObjectPoolManager>();
    pool->m_poolLibrary = std::make_shared<Hushwell::PoolLibrary>();
    pool->m_poolLibrary->Nodes().push_back(std::make_shared<Hushwell::PoolLibraryNode>(
        8, "BazookaBullet", ObjectTemplate{"BazookaRocket"}));
    pool->m_poolLibrary->Nodes().push_back(
        std::make_shared<Hushwell::PoolLibraryNode>(12, "Explosion", ObjectTemplate{"Explosion"}));
    Content::LevelRun::AddGameplayPools(*pool->m_poolLibrary);
}

// Pickups inside the yard's walls.
Content::Pickups::SpawnerTuning YardSpawner() {
    Content::Pickups::SpawnerTuning t;
    t.maxCount = 10;
    t.spawnMinRadius = 4.0f;
    t.spawnMaxRadius = 20.0f;
    // Far larger than the greatest spawn radius of 20, so a fresh pickup starts well inside the
    // limit.
    t.spawnDestroyRadius = 45.0f;
    return t;
}

void Lamp(Scene& s, const Vector3& at) {
    GameObject* lamp = GameObject::Create(kLampName, &s);
    lamp->transform()->SetPosition(at);
    // Child order matters: the pole is child 0 and the head child 1, and LightLamps fetches the
    // head by that index.
    GameObject* pole = GameObject::Create("Pole");
    pole->transform()->SetParent(lamp->transform(), false);
    pole->transform()->SetLocalPosition({0, 2, 0});
    pole->AddComponent<Render::MeshRenderer>(
        Render::MakeCylinder(0.1f, 4, 8, Color(0.23f, 0.25f, 0.28f)), nullptr);
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(lamp->transform(), false);
    head->transform()->SetLocalPosition({0, 4.1f, 0});
    head->AddComponent<Render::MeshRenderer>(
        Render::MakeSphere(0.3f, 10, 6, Color(0.9f, 0.9f, 0.85f)),
        Render::MakeMaterial(Color::White(), "LampHead"));
    auto* light = head->AddComponent<Render::Light>();
    light->type = Render::Light::Type::Point;
    light->color = kLampHeadNight;
    light->intensity = 1.6f;
    light->range = 12;
    // The light is fully set up but off, so that nightfall needs only to enable it.
    light->SetEnabled(false);
}

// At night the lamps glow and light the street around them.
void LightLamps(Scene& scene) {
    // Lamps are found by name, so a scene without any passes through unchanged.
    for (const auto& go : scene.objects()) {
        if (go->name() != kLampName)
            continue;
        // A lamp with fewer than two children has no head to light and is skipped.
        Transform* head =
            go->transform()->childCount() > 1 ? go->transform()->GetChild(1) : nullptr;
        if (!head)
            continue;
        if (auto* r = head->GetComponent<Render::MeshRenderer>()) {
            // The head gets a new material instead of a change to its present one. The emissive
            // colour makes the head itself glow, while the point light below brightens its
            // surroundings.
            auto lit = Render::MakeMaterial(kLampHeadNight, "LampHeadLit");
            lit->emissive = kLampHeadNight;
            r->material = lit;
        }
        if (auto* light = head->GetComponent<Render::Light>())
            light->SetEnabled(true);
    }
}

// Lays out ground, walls, buildings, lamps and targets, and records in the setup what the level
// kit needs from them: the ground mask, the water and the marked targets. It must therefore run
// before AddLevelRun.
void Yard(Scene& s, const std::string& name, LevelRunSetup& setup) {
    GameObject::SetLayerName(Arena::kGroundLayer, "Ground");
    Arena::Ground(s, 60, 2, Arena::kGroundLayer);
    // A mask has one bit per layer, so the layer number is shifted: layer 3, for example, would
    // give 8.
    setup.groundMask = 1 << Arena::kGroundLayer;
    // The walls are 1 thick and centred 30 from the middle, so the open space ends at 29.5 on each
    // side. A centre height of 1.5 puts the foot of a wall 3 high at 0.
    Arena::Wall(s, "WallN", {0, 1.5f, 30}, {60, 3, 1});
    Arena::Wall(s, "WallS", {0, 1.5f, -30}, {60, 3, 1});
    Arena::Wall(s, "WallE", {30, 1.5f, 0}, {1, 3, 60});
    Arena::Wall(s, "WallW", {-30, 1.5f, 0}, {1, 3, 60});
    Arena::Building(s, {0, 3, 24}, {10, 6, 2});
    Arena::Building(s, {-20, 3, 18}, {8, 6, 2});
    // The lamps stand 12 apart, which equals their light's range, so the lit areas of neighbours
    // overlap.
    for (float x : {-18.0f, -6.0f, 6.0f, 18.0f})
        Lamp(s, {x, 0, -2});
    // The harbour's water is 30 deep around z = -45, so it runs from -60 to -30 and lies behind
    // the south wall. For other names setup.water keeps its default.
    if (name == "harbor") {
        GameObject* water = GameObject::Create("Water", &s);
        water->transform()->SetPosition({0, 0.02f, -45});
        auto mesh = Render::MakeBox({120, 0.1f, 30}, Color::White());
        setup.water = water->AddComponent<Render::MeshRenderer>(
            mesh, Render::MakeMaterial(Color(0.23f, 0.56f, 0.82f), "Water"));
    }
    int n = 0;
    // This list and spots are read with the same index and must stay equally long; both have 12
    // entries. The label matters too: MakeStandInTarget derives a walker's look and strength from
    // words in the name.
    const std::pair<const char*, Kind> targets[] = {{"Pedestrian", Kind::Walker},
                                                    {"Pedestrian", Kind::Walker},
                                                    {"Thug", Kind::Walker},
                                                    {"Thug", Kind::Walker},
                                                    {"PoliceOfficer", Kind::Walker},
                                                    {"Boss", Kind::Walker},
                                                    {"Car", Kind::Car},
                                                    {"Car", Kind::Car},
                                                    {"Coin", Kind::Coin},
                                                    {"Coin", Kind::Coin},
                                                    {"Coin", Kind::Coin},
                                                    {"Coin", Kind::Coin}};
    const Vector3 spots[] = {{-4, 0, -4}, {5, 0, 0},     {-9, 0, 6},   {10, 0, 8},
                             {0, 0, 10},  {-14, 0, -10}, {12, 0, -12}, {-12, 0, 12},
                             {0, 0, -3},  {3, 0, 4},     {-6, 0, 2},   {7, 0, -6}};
    for (const auto& [label, kind] : targets) {
        // The running number makes the names distinct, such as "Thug 2" and "Thug 3".
        GameObject* t =
            MakeStandInTarget(s, std::string(label) + " " + std::to_string(n), kind, spots[n]);
        // Coins are not marked, which leaves the six walkers and two cars.
        if (kind != Kind::Coin)
            setup.markedTargets.push_back(t->transform());
        ++n;
    }
}

// The eight hint objects of the tutorial, each a pulsing ring over its control or panel.
// They have a canvas of their own over the controls and the HUD but under the level's screens
// (pause, map, messages), which cover them like the rest of the game. The tutorial pulses their
// size; their glow breathes on its own, in real time (the tutorial's messages stop the clock).
std::vector<Ref<GameObject>> TutorialHints(Scene& scene) {
    constexpr int kHintCanvasOrder = 5;
    GameObject* canvas = Ui::Canvas(scene, "TutorialHints", kHintCanvasOrder);
    // Joystick, attack, jump, health, money, upgrade shop, map, score.
    const Vector2 at[] = {{-450, 170},  {490, 210},  {320, 250},  {-427, -253},
                          {-555, -315}, {395, -320}, {-36, -320}, {595, -315}};
    std::vector<Ref<GameObject>> hints;
    // The positions are indexed by step, so there must be at least kStepCount of them, in the
    // order of the tutorial's steps. They are offsets from the centre: money at {-555, -315} is 85
    // from the left and 45 from the top of the 1280x720 reference.
    for (int i = 0; i < Quorvale::Game::Tutorial::kStepCount; ++i) {
        GameObject* hint =
            Ui::Rect("Hint" + std::to_string(i + 1), canvas, {0.5f, 0.5f}, at[i], {170, 170})
                ->gameObject();
        auto* img = hint->AddComponent<UI::Image>();
        img->sprite = Content::UiSprites::Ring();
        img->color = Color(1.0f, 0.85f, 0.2f, 0.9f);
        // The ring lies over a live control and must not catch the presses meant for it.
        img->raycastTarget = false;
        // The alpha goes from 0.9 to 0.45 in 0.6 seconds and back again, so one breath takes 1.2
        // seconds, repeated without end.
        UI::Tweens::Alpha(img, 0.45f, 0.6f)
            ->SetEase(UI::Ease::InOutSine)
            .SetLoops(-1, UI::LoopType::PingPong)
            .SetRealTime();
        // Hints start hidden; the returned list lets the tutorial switch them.
        hint->SetActive(false);
        hints.emplace_back(hint);
    }
    return hints;
}

// Puts the tutorial on the hub's own object and connects it with the message, the hints, the pig
// and a Next button. It needs a finished LevelRun, since it uses the hub, message and screens from
// it.
void AddTutorial(Scene& scene, LevelRun& run, Quorvale::Game::Character& pig) {
    auto* tutorial = run.hub->gameObject()->AddComponent<Quorvale::Game::Tutorial>();
    tutorial->message = run.message;
    // Each step has a long and a short text, stored as localization keys. The pairs follow the
    // same order as the hint positions: joystick, attack, jump, life, money, upgrade, map, score.
    tutorial->moveJoystickStr = LocKey("tutorialMoveJoystick");
    tutorial->moveJoystickStrShort = LocKey("tutorialMoveJoystickShort");
    tutorial->attackStr = LocKey("tutorialAttack");
    tutorial->attackStrShort = LocKey("tutorialAttackShort");
    tutorial->jumpStr = LocKey("tutorialJump");
    tutorial->jumpStrShort = LocKey("tutorialJumpShort");
    tutorial->lifeStr = LocKey("tutorialLife");
    tutorial->lifeStrShort = LocKey("tutorialLifeShort");
    tutorial->moneyStr = LocKey("tutorialMoney");
    tutorial->moneyStrShort = LocKey("tutorialMoneyShort");
    tutorial->upgradeStr = LocKey("tutorialUpgrade");
    tutorial->upgradeStrShort = LocKey("tutorialUpgradeShort");
    tutorial->mapStr = LocKey("tutorialMap");
    tutorial->mapStrShort = LocKey("tutorialMapShort");
    tutorial->scoreStr = LocKey("tutorialScore");
    tutorial->scoreStrShort = LocKey("tutorialScoreShort");
    tutorial->setActiveGestures = TutorialHints(scene);
    // The pig's own travel: the same 25 units whether the joystick, keys or a pad drive it.
    tutorial->joystickDragGesture = pig.transform();
    // Beside the message's OK button, inside its panel.
    UI::Button* next =
        Ui::Button(run.screens, "NextStepButton", LocKey("next"), {300, 245}, {220, 60}, Ui::kPink);
    // Hidden at first, so the button does not show on messages outside the tutorial's control.
    next->gameObject()->SetActive(false);
    tutorial->nextStepButton = next;
    // The link goes both ways: the tutorial lives on the hub's object, and the hub keeps a pointer
    // to it.
    run.hub->tutorial = tutorial;
}

}  // namespace

// Order matters here. Layers and pools come before the pig, the yard fills the setup, the camera
// needs the pig as its target, and AddLevelRun needs all of these.
void BuildStandInDistrict(Scene& s, const std::string& name) {
    EnsureLocalizationService(&s);
    Pig::RegisterLayers();
    Pools(s);
    LevelRunSetup setup;
    setup.sceneName = name;
    // Slightly more than the walls' distance of 30, so the whole yard fits on the map with a
    // margin of 4.
    setup.mapHalfSize = 34;
    setup.sky = GameObject::Create("Environment", &s)->AddComponent<Render::RenderSettings>();
    // The yard's diagonal is about 85, so nearby things stay clear of fog and even the farthest
    // corner is well short of full fog at 140.
    setup.sky->environment.fogStart = 45;
    setup.sky->environment.fogEnd = 140;
    GameObject* sun = GameObject::Create("Sun", &s);
    sun->transform()->SetRotation(Euler(48, -35, 0));
    setup.sun = sun->AddComponent<Render::Light>();
    setup.sun->intensity = 0.95f;
    setup.sun->shadowStrength = 0.7f;
    Yard(s, name, setup);

    GameObject* pig =
        Templates::Instantiate(Pig::kTemplate, Arena::kPigStart, Quaternion(1, 0, 0, 0));
    // Without a pig the build stops here: the yard stands, but there are no controls, no camera
    // and no level run.
    if (!pig) {
        Log::Error("District: the pig template is missing; the scene has no player");
        return;
    }
    pig->SetName("Pig");
    pig->AddComponent<Quorvale::Game::PlayerInput>();
    auto* character = pig->GetComponent<Quorvale::Game::Character>();
    auto* bazooka = pig->GetComponent<Quorvale::Game::Bazooka>();
    // Both components must come with the template; PlayerInput alone is added here. The controls
    // and the level run take them by reference, so neither may be null.
    if (!character || !bazooka) {
        Log::Error("District: the pig has no character");
        return;
    }
    BuildPlayerControls(s, *character, *bazooka);

    GameObject* cam = GameObject::Create("Main Camera", &s);
    cam->SetTag("MainCamera");
    cam->AddComponent<Render::Camera>()->fieldOfView = 55;
    auto* follow = cam->AddComponent<Render::FollowCamera>();
    follow->target = pig->transform();
    follow->offset = Arena::kCameraOffset;
    follow->lookOffset = {0, 0.9f, 0};
    follow->positionSmoothing = 5;
    follow->rotationSmoothing = 8;
    // The camera starts at its resting place; otherwise the smoothing would make it glide there
    // from its initial position when the scene opens.
    cam->transform()->SetPosition(Arena::kPigStart + Arena::kCameraOffset);
    AddSceneSound(s, cam);

    setup.camera = cam->GetComponent<Render::Camera>();
    setup.spawner = YardSpawner();
    // Called once the setup is complete, as the kit is built from the values it holds at this
    // point.
    LevelRun run = AddLevelRun(s, *character, setup);
    if (name == kTutorialScene)
        AddTutorial(s, run, *character);
}

namespace {
// The night hook is registered once for all scenes and receives the scene to light. The tutorial
// yard is registered without a check, unlike the two fallbacks.
void Register() {
    Quorvale::Game::DayTimeController::AddNightHook(LightLamps);
    SceneManager::RegisterScene(kTutorialScene,
                                [](Scene& s) { BuildStandInDistrict(s, kTutorialScene); });
}
void RegisterFallbacks() {
    for (const char* district : {"city", "harbor"}) {
        // This check works only if real districts have registered before it runs, which is why it
        // belongs to the fallback step and not to Register.
        if (!SceneManager::HasScene(district)) {
            const std::string name = district;
            // The builder is called after this loop has ended, so it holds its own copy of the
            // name.
            SceneManager::RegisterScene(name, [name](Scene& s) { BuildStandInDistrict(s, name); });
        }
    }
}
SNOUT_CONTENT_REGISTRATION(Register);
SNOUT_CONTENT_FALLBACK(RegisterFallbacks);
}  // namespace

}  // namespace Content::Levels
