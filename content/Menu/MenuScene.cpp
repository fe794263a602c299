#include "content/Menu/MenuScene.h"

#include "content/Ad/AdContent.h"
#include "content/Common/UiSprites.h"
#include "content/ContentRegistry.h"
#include "content/Levels/GameDataObject.h"
#include "content/Levels/LevelRunKit.h"
#include "content/Levels/LevelUi.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/CustomizationShop.h"
#include "content/Menu/FreePrizePanel.h"
#include "content/Menu/SettingsPanel.h"
#include "content/Menu/ShopUi.h"
#include "content/Menu/UpgradeShop.h"
#include "content/Sounds/SceneSound.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ad/OpenGDPRSettings.h"
#include "game/Ad/RefreshOpenGDPRButton.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/LevelController.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Data/MoneyTextRefresh.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/BackButtonNavigationElement.h"
#include "game/Menu/Customization/CustomizationArmorController.h"
#include "game/Menu/Customization/CustomizationSkinController.h"
#include "game/Menu/Customization/CustomizationWeaponController.h"
#include "game/Menu/Customization/CustomiztionHelmetController.h"
#include "game/Menu/NavigationController.h"
#include "game/Menu/NavigationElement.h"

namespace Content {
namespace {

using namespace Engine;
using Localization::LocKey;
namespace Ui = Levels::Ui;
using Quorvale::Menu::BackButtonNavigationElement;
using Quorvale::Menu::NavigationElement;

// The camera clears to the backdrop colour: a backdrop image on the canvas would cover the
// customization preview, which its own camera draws under the UI.
const Color kBackdrop{0.18f, 0.32f, 0.52f, 1};
constexpr Vector2 kLevelButton{100, 84};
constexpr Vector2 kShopButton{290, 76};

// A full screen over a window built elsewhere (the shops and the free prize); the element
// sits on an object that stays active so the controller finds it.
template <class T>
T* FullScreenOver(Scene& scene, const std::string& name, GameObject* window) {
    auto* element = GameObject::Create(name, &scene)->AddComponent<T>();
    element->element = window;
    element->closeAllOtherWindows = true;
    return element;
}

// A full screen with a window of its own over the whole canvas.
template <class T>
T* FullScreen(Scene& scene, GameObject* canvas, const std::string& name, GameObject*& window) {
    window = Ui::Rect(name + "Window", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720})->gameObject();
    auto* element = FullScreenOver<T>(scene, name, window);
    window->SetActive(false);
    return element;
}

UI::Button* BackButton(GameObject* window) {
    return Ui::Button(window, "BackButton", LocKey("back"), {-520, -300}, {180, 64}, Ui::kBlue);
}

// A main-screen button with its icon at the left.
UI::Button* IconButton(GameObject* parent, const std::string& name, std::string_view key,
                       Vector2 at, Color color, UI::SpritePtr icon) {
    UI::Button* b = Ui::Button(parent, name, key, at, kShopButton, color);
    // The caption (the button's first child) moves over to make room for the icon.
    if (b->transform()->childCount() > 0) {
        if (auto* rect =
                b->transform()->GetChild(0)->gameObject()->GetComponent<UI::RectTransform>())
            rect->anchoredPosition.x += 22;
    }
    ShopUi::Icon("Icon", b->transform(), {0, 0.5f}, {34, 0}, {44, 44}, std::move(icon),
                 Color::White());
    return b;
}

// Money at the top right, on the screens that do not show their own.
void Wallet(GameObject* canvas) {
    GameObject* money = Ui::Rect("Money", canvas, {1, 0}, {-270, 50}, {220, 60})->gameObject();
    money->AddComponent<UI::Image>()->color = Color(0.08f, 0.1f, 0.16f, 0.6f);
    auto* moneyText = Ui::Label(money, "Value", {0, 0}, {220, 60}, 36, Color(1, 0.85f, 0.2f));
    money->AddComponent<Quorvale::Data::MoneyTextRefresh>()->moneyText = moneyText;
}

}  // namespace

void BuildMenuScene(Scene& scene) {
    EnsureLocalizationService(&scene);
    Quorvale::Data::GameData* data = Levels::EnsureGameData();
    AddAdServices(&scene);

    auto* camera = GameObject::Create("Main Camera", &scene);
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<Render::Camera>();
    cam->clearFlags = Render::ClearMode::SolidColor;
    cam->backgroundColor = kBackdrop;
    cam->cullingMask &= ~(1u << kPreviewLayer);
    AddSceneSound(scene, camera);
    GameObject* canvas = Ui::Canvas(scene, "MenuCanvas", 0);

    // Main screen.
    GameObject* mainWindow = nullptr;
    auto* mainScreen = FullScreen<NavigationElement>(scene, canvas, "MainScreen", mainWindow);
    Ui::Label(mainWindow, "Title", {0, -200}, {900, 120}, 96, Color(0.95f, 0.50f, 0.70f, 1))
        ->SetText("Snoutbreaker");
    UI::Button* play =
        Ui::Button(mainWindow, "PlayButton", LocKey("play"), {0, -40}, {360, 100}, Ui::kPink);
    UI::Button* upgrades = IconButton(mainWindow, "UpgradeShopButton", LocKey("upgrades"),
                                      {-310, 100}, Ui::kBlue, UiSprites::ArrowUp());
    UI::Button* customize =
        IconButton(mainWindow, "CustomizationShopButton", LocKey("customization"), {0, 100},
                   Ui::kBlue, UiSprites::Palette());
    UI::Button* prize = IconButton(mainWindow, "FreePrizeButton", LocKey("freePrize"), {310, 100},
                                   Ui::kOrange, UiSprites::Gift());
    UI::Button* settings = IconButton(mainWindow, "SettingsButton", LocKey("settings"), {0, 220},
                                      Ui::kBlue, UiSprites::Gear());

    // Level menu: one button per level, numbered, in rows.
    GameObject* levelWindow = nullptr;
    auto* levelScreen =
        FullScreen<BackButtonNavigationElement>(scene, canvas, "LevelMenu", levelWindow);
    Ui::KeyLabel(levelWindow, LocKey("levels"), {0, -290}, {600, 80}, 56, Color::White());
    levelScreen->backButton = BackButton(levelWindow);
    auto* controller = levelWindow->AddComponent<Quorvale::Data::Levels::LevelController>();
    const int count = data && data->levelData ? data->levelData->Count() : 0;
    const int rows = (count + kLevelButtonColumns - 1) / kLevelButtonColumns;
    for (int i = 0; i < rows * kLevelButtonColumns; ++i) {
        const int col = i % kLevelButtonColumns;
        const int row = i / kLevelButtonColumns;
        const Vector2 at{(static_cast<float>(col) - (kLevelButtonColumns - 1) * 0.5f) * 120.0f,
                         -160.0f + static_cast<float>(row) * 104.0f};
        const bool night = i < count && (*data->levelData)[i]->night;
        UI::Button* b =
            Ui::Button(levelWindow, "Level" + std::to_string(i + 1), {}, at, kLevelButton,
                       night ? Color(0.16f, 0.2f, 0.45f, 1) : Ui::kOrange, std::to_string(i + 1));
        controller->startLevelButtons.emplace_back(b);
    }

    // Settings, with the "Privacy settings" button where the consent form applies.
    GameObject* settingsWindow = nullptr;
    auto* settingsScreen =
        FullScreen<BackButtonNavigationElement>(scene, canvas, "SettingsScreen", settingsWindow);
    SettingsPanel settingsPanel = BuildSettingsPanel(settingsWindow->transform());
    settingsScreen->backButton = BackButton(settingsWindow);
    auto* privacy = AddPrivacyButton(settingsPanel);
    auto* refresh =
        settingsScreen->gameObject()->AddComponent<Quorvale::Ad::RefreshOpenGDPRButton>();
    refresh->openGDPRSettings = privacy;
    refresh->navigationElement = settingsScreen;

    // The customization shop; the money shows over it.
    CustomizationShop dress = AddCustomizationShop(scene, canvas->transform());
    auto* dressScreen =
        FullScreenOver<BackButtonNavigationElement>(scene, "CustomizationScreen", dress.window);
    dressScreen->backButton = dress.close;
    // Closing the screen writes the worn items chosen by browsing.
    dress.skinPage->customizationElement = dressScreen;
    dress.armorPage->customizationElement = dressScreen;
    dress.weaponPage->customizationElement = dressScreen;
    dress.helmetPage->customizationElement = dressScreen;
    Wallet(canvas);

    // The upgrade shop and the free prize cover the money with their own.
    UpgradeShop shop = AddUpgradeShop(canvas->transform(), upgrades, false);
    auto* shopScreen =
        FullScreenOver<BackButtonNavigationElement>(scene, "UpgradeShopScreen", shop.panel);
    shopScreen->backButton = shop.close;
    FreePrizePanel free = AddFreePrize(canvas->transform());
    auto* prizeScreen =
        FullScreenOver<BackButtonNavigationElement>(scene, "FreePrizeScreen", free.panel);
    prizeScreen->backButton = free.close;

    levelScreen->openButtons.emplace_back(play);
    settingsScreen->openButtons.emplace_back(settings);
    dressScreen->openButtons.emplace_back(customize);
    shopScreen->openButtons.emplace_back(upgrades);
    prizeScreen->openButtons.emplace_back(prize);

    Quorvale::Data::Levels::SceneLoader* loader = Levels::AddLoadingScreen(scene);
    controller->sceneLoader = loader;

    auto* navigation = GameObject::Create("NavigationController", &scene)
                           ->AddComponent<Quorvale::Menu::NavigationController>();
    navigation->startElement = mainScreen;
    // Leaving a level may have stopped the clock; the menu always runs.
    Time::SetTimeScale(1);
}

namespace {
void Register() {
    SceneManager::RegisterScene(kMenuSceneName, BuildMenuScene);
}
SNOUT_CONTENT_REGISTRATION(Register);
}  // namespace

}  // namespace Content
