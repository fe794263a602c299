/*
 * Builds the shop's main screen and a small playable yard, and registers both under their names so
 * that the play button of the first can load the second. Each builder makes sure of the
 * localization service and the game data before it creates a camera, UI or world objects. The game
 * data holder is made once and then reused, so both scenes work on the same upgrade, customization
 * and money data. A summary provider reports the dress parts and strike zone of the pig in the
 * running scene.
 */
#include "content/Menu/ShopScene.h"

#include "content/Common/UiSprites.h"
#include "content/ContentRegistry.h"
#include "content/Data/CustomizationCatalogue.h"
#include "content/Data/UpgradeCatalogue.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/CustomizationShop.h"
#include "content/Menu/FreePrizePanel.h"
#include "content/Menu/ShopUi.h"
#include "content/Menu/UpgradeShop.h"
#include "content/Pig/PigModel.h"
#include "content/Pig/PigTemplate.h"
#include "content/RunSummary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyTextRefresh.h"
#include "game/Data/SaveData.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterDamager.h"
#include "game/Game/Player/PlayerInput.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/Customization/CustomizationSkinController.h"
#include "game/Menu/Customization/DressParts.h"
#include "game/Menu/Customization/PlayerCustomization.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"

namespace Content {

namespace {

using namespace Engine;
using Localization::LocKey;
namespace S = ShopUi;

const Color kBackdrop{0.18f, 0.32f, 0.52f, 1};

GameObject* Canvas(Scene& scene) {
    auto* go = GameObject::Create("Canvas", &scene);
    go->AddComponent<UI::Canvas>();
    go->AddComponent<UI::RectTransform>()->SetStretch();
    return go;
}

// Anchored to the parent's top right corner: on a 1280-wide canvas the centre lies at 1280 - 270 =
// 1010, so the panel covers x 900 to 1120 and y 20 to 80. MoneyTextRefresh is handed the amount
// text it works on.
UI::Text* Wallet(Transform* parent) {
    UI::Image* wallet = S::Panel("Wallet", parent, {1, 0}, {-270, 50}, {220, 60}, S::kInk);
    UI::Text* money = S::Price("Money", wallet->transform(), {0.5f, 0.5f}, {0, 0}, 34);
    money->color = S::kCoin;
    wallet->gameObject()->AddComponent<Quorvale::Data::MoneyTextRefresh>()->moneyText = money;
    return money;
}

UI::Button* MenuButton(Transform* parent, const std::string& name, std::string_view key, float y,
                       Color color, UI::SpritePtr icon) {
    // `y` is the button's centre below the parent's top edge. The callers step it by 100, which
    // leaves gaps of 16 between faces 84 high.
    UI::Button* b = S::Button(name, parent, key, {0.5f, 0}, {0, y}, {380, 84}, color, 34);
    S::Icon("Icon", b->transform(), {0, 0.5f}, {44, 0}, {48, 48}, std::move(icon), Color::White());
    return b;
}

}  // namespace

// Looks for a running holder first, so the builders can call this on every load without making a
// second one.
Quorvale::Data::GameData* EnsureShopGameData() {
    using namespace Quorvale;
    if (Data::GameData* running = Data::GameData::Instance()) {
        return running;
    }
    // Created without a scene argument, unlike the other objects here, because the holder must
    // outlive the scene being built.
    GameObject* go = GameObject::Create("GameData");
    Data::GameData* data = nullptr;
    {
        // The scope ends before the return, so callers get the holder with all its data objects
        // already assigned.
        SceneBuildScope scope(*go->scene());
        data = go->AddComponent<Data::GameData>();
        std::string error;
        data->upgradeData = UpgradeCatalogue::Load(error);
        // A catalogue that fails to load is replaced by an empty one. The shop then has no
        // upgrades, but `upgradeData` is not left null.
        if (!data->upgradeData) {
            Log::Error("GameData: " + error + "; no upgrades this run");
            data->upgradeData = std::make_shared<Menu::Upgrades::UpgradeData>();
        }
        data->customiztionData = CustomizationCatalogue::NewData();
        data->moneyData = std::make_shared<Data::MoneyData>();
        data->levelData = std::make_shared<Data::Levels::LevelData>();
        data->saveData = go->AddComponent<Data::SaveData>();
    }
    return data;
}

void BuildShopScene(Scene& scene) {
    EnsureLocalizationService(&scene);
    EnsureShopGameData();
    // The time scale is global and not tied to a scene, so a pause left over from a level would
    // otherwise carry on here.
    Time::SetTimeScale(1);

    auto* camera = GameObject::Create("Main Camera", &scene);
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<Render::Camera>();
    cam->clearFlags = Render::ClearMode::SolidColor;
    cam->backgroundColor = kBackdrop;
    // Clears the one bit of the preview layer and leaves the other bits alone, so this camera
    // skips objects on that layer.
    cam->cullingMask &= ~(1u << kPreviewLayer);

    GameObject* canvas = Canvas(scene);
    Transform* c = canvas->transform();

    UI::RectTransform* main = S::Rect("MainScreen", c, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    // Replaces the fixed 1280x720 rectangle, so that the screen follows the canvas size.
    main->SetStretch();
    // Set as literal text, not through a localization key, so it reads the same in each language.
    S::Text("Title", main->transform(), {0.5f, 0}, {0, 110}, {900, 120}, 92, S::kPink)
        ->SetText("Snoutbreaker");
    UI::Button* play = MenuButton(main->transform(), "PlayButton", LocKey("play"), 260, S::kPink,
                                  UiSprites::ArrowUp());
    UI::Button* upgrades = MenuButton(main->transform(), "UpgradesButton", LocKey("upgrades"), 360,
                                      S::kBlue, UiSprites::Snout());
    UI::Button* customize =
        MenuButton(main->transform(), "CustomizeButton", LocKey("customization"), 460, S::kBlue,
                   UiSprites::Palette());
    UI::Button* prize = MenuButton(main->transform(), "FreePrizeButton", LocKey("freePrize"), 560,
                                   S::kOrange, UiSprites::Gift());
    // Drawn in creation order: the wallet shows on the main screen and the customization
    // screen; the upgrade panel and the free prize cover it with their own.
    CustomizationShop shop = AddCustomizationShop(scene, c);
    Wallet(c);
    // The button is passed in for the shop's controller to wire, so no listener is added here.
    // `false` leaves the game time running, as there is no play to pause in the menu.
    AddUpgradeShop(c, upgrades, false);
    FreePrizePanel free = AddFreePrize(c);
    free.panel->SetActive(false);

    GameObject* mainScreen = main->gameObject();
    GameObject* shopWindow = shop.window;
    // Swaps the two screens: one is hidden as the other is shown. The listener outlives this
    // function, so it keeps its own Ref to each object and tests it before use.
    customize->onClick.AddListener(
        [mainScreen = Ref<GameObject>(mainScreen), shopWindow = Ref<GameObject>(shopWindow)] {
            if (mainScreen)
                mainScreen->SetActive(false);
            if (shopWindow)
                shopWindow->SetActive(true);
        });
    auto* skinPage = shop.skinPage;
    // The reverse of the swap above, with the save done first, while the window is still active.
    shop.close->onClick.AddListener(
        [mainScreen = Ref<GameObject>(mainScreen), shopWindow = Ref<GameObject>(shopWindow),
         page = Ref<Quorvale::Menu::Customization::CustomizationSkinController>(skinPage)] {
            // Closing the screen keeps the worn items chosen by browsing.
            if (page)
                page->SaveOnExit();
            if (shopWindow)
                shopWindow->SetActive(false);
            if (mainScreen)
                mainScreen->SetActive(true);
        });
    GameObject* freePanel = free.panel;
    // The main screen stays active under this panel, so closing the prize only has to hide the
    // panel again.
    prize->onClick.AddListener([p = Ref<GameObject>(freePanel)] {
        if (p)
            p->SetActive(true);
    });
    free.close->onClick.AddListener([p = Ref<GameObject>(freePanel)] {
        if (p)
            p->SetActive(false);
    });
    play->onClick.AddListener([] { SceneManager::LoadScene(kShopLevelSceneName); });
}

void BuildShopLevelScene(Scene& scene) {
    EnsureLocalizationService(&scene);
    EnsureShopGameData();
    // Done before the pig is instantiated further down, so its layers are known by then.
    Pig::RegisterLayers();
    Time::SetTimeScale(1);

    auto* env = GameObject::Create("Environment", &scene)->AddComponent<Render::RenderSettings>();
    env->environment.fogStart = 40;
    env->environment.fogEnd = 120;
    GameObject* sun = GameObject::Create("Sun", &scene);
    sun->transform()->SetRotation(Euler(50, -30, 0));
    auto* light = sun->AddComponent<Render::Light>();
    light->intensity = 0.95f;
    light->shadows = true;
    light->shadowStrength = 0.7f;

    GameObject* ground = GameObject::Create("Ground", &scene);
    // The ground box is 1 high, so a centre at -0.5 puts its top at y = 0, just under the pig's
    // start height of 0.05.
    ground->transform()->SetPosition({0, -0.5f, 0});
    Render::MeshBuilder plane;
    plane.Box({40, 1, 40}, Color(0.44f, 0.75f, 0.35f));
    // The strip is 0.02 higher than the grass box and shares its centre, so its top lies 0.01
    // above the grass. With equal heights the two faces would flicker against each other.
    plane.Box({6, 1.02f, 40}, Color(0.29f, 0.31f, 0.35f));
    ground->AddComponent<Render::MeshRenderer>(plane.Build("ShopLevelGround"), nullptr);
    // Matches the grass box only, so the strip is purely visual and makes no step to trip over.
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});

    GameObject* pig = Templates::Instantiate(Pig::kTemplate, {0, 0.05f, 0}, Quaternion(1, 0, 0, 0));
    // What follows needs the pig: the camera targets it and the components are added to it.
    // Without the template the build ends here, with only the yard and the light in place.
    if (pig == nullptr) {
        Log::Error("Shop level: the pig template is missing");
        return;
    }
    pig->SetName("Pig");
    pig->AddComponent<Quorvale::Game::PlayerInput>();
    pig->AddComponent<Quorvale::Menu::Upgrades::PlayerUpgrades>();

    auto* camObject = GameObject::Create("Main Camera", &scene);
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Render::Camera>();
    auto* follow = camObject->AddComponent<Render::FollowCamera>();
    // The target and the offsets must be set before DesiredPosition() is asked for below.
    follow->target = pig->transform();
    follow->offset = {1.6f, 2.2f, 4.2f};  // in front, so the pig shows its face and dress
    follow->lookOffset = {0, 0.9f, 0};
    // Starts the camera where it is meant to be, so it does not have to travel there from the
    // origin in the first frames.
    camObject->transform()->SetPosition(follow->DesiredPosition());

    GameObject* canvas = Canvas(scene);
    Transform* c = canvas->transform();
    // Created before the upgrade panel, so the panel's shade and its own wallet are drawn over
    // this one.
    Wallet(c);
    // The empty key means no caption is made; the arrow icon alone marks the button.
    UI::Button* open = S::Button("UpgradesButton", c, {}, {0, 0}, {70, 60}, {84, 84}, S::kBlue);
    S::Icon("Icon", open->transform(), {0.5f, 0.5f}, {0, 0}, {56, 56}, UiSprites::ArrowUp(),
            Color::White());
    // `true` gives the controller a time controller, so the level stands still while the panel is
    // open.
    AddUpgradeShop(c, open, true);
}

namespace {

// What the pig of a level wears and strikes with (for the runner's summary).
void AddShopSummary(nlohmann::json& out) {
    if (!Runtime::HasCurrent())
        return;
    auto* pig = FindObjectOfType<Quorvale::Game::Character>();
    // A character without PlayerCustomization has no outfit to report, so the summary is left
    // untouched.
    if (pig == nullptr ||
        pig->GetComponent<Quorvale::Menu::Customization::PlayerCustomization>() == nullptr)
        return;
    if (Scene* active = SceneManager::GetActiveScene())
        out["activeScene"] = active->name();
    nlohmann::json worn = nlohmann::json::array();
    for (const char* part :
         {Pig::kArmorBand, Pig::kArmorPlate, Pig::kArmorSpikes, Pig::kWeaponHammer, Pig::kWeaponSaw,
          Pig::kHelmetCap, Pig::kHelmetViking, Pig::kHelmetCrown}) {
        Transform* t = Quorvale::Menu::Customization::FindDressPart(pig->transform(), part);
        // A part counts only if it and all its parents are active, so a part that exists on the
        // model but is switched off is not listed.
        if (t != nullptr && t->gameObject()->activeInHierarchy())
            worn.push_back(part);
    }
    // Written even when nothing is worn: an empty array means a bare pig, while a missing key
    // means no suitable pig was found.
    out["outfit"] = worn;
    if (auto* zone = pig->damager.get())
        out["meleeZone"] = zone->gameObject()->name();
}

// The names must be registered before anything loads these scenes, as the play button refers to
// the level by name only.
void Register() {
    SceneManager::RegisterScene(kShopSceneName, BuildShopScene);
    SceneManager::RegisterScene(kShopLevelSceneName, BuildShopLevelScene);
    AddSummaryProvider(AddShopSummary);
}
SNOUT_CONTENT_REGISTRATION(Register);
}  // namespace

}  // namespace Content
