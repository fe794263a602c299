/*
 * Builds the start menu and registers it under its scene name. BuildMenuScene makes the shared
 * objects first, then three windows through FullScreen, each paired with a navigation element. The
 * elements are told which buttons open them and which lead back, and a NavigationController made
 * near the end starts with the main screen. The level buttons go to a LevelController, which also
 * gets the loading screen.
 */
#include "content/Menu/MenuScene.h"

#include "content/ContentRegistry.h"
#include "content/Levels/GameDataObject.h"
#include "content/Levels/LevelRunKit.h"
#include "content/Levels/LevelUi.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/SettingsPanel.h"
#include "content/Sounds/SceneSound.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/LevelController.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Data/MoneyTextRefresh.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/BackButtonNavigationElement.h"
#include "game/Menu/NavigationController.h"
#include "game/Menu/NavigationElement.h"

namespace Content {
namespace {

using namespace Engine;
using Localization::LocKey;
namespace Ui = Levels::Ui;
using Quorvale::Menu::BackButtonNavigationElement;
using Quorvale::Menu::NavigationElement;

const Color kBackdrop{0.18f, 0.32f, 0.52f, 1};
constexpr Vector2 kLevelButton{100, 84};

// A full screen: its window covers the canvas; the element sits on an object that stays
// active so the controller finds it.
template <class T>
T* FullScreen(Scene& scene, GameObject* canvas, const std::string& name, GameObject*& window) {
    window = Ui::Rect(name + "Window", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720})->gameObject();
    auto* element = GameObject::Create(name, &scene)->AddComponent<T>();
    element->element = window;
    element->closeAllOtherWindows = true;
    window->SetActive(false);
    return element;
}

UI::Button* BackButton(GameObject* window) {
    return Ui::Button(window, "BackButton", LocKey("back"), {-520, -300}, {180, 64}, Ui::kBlue);
}

}  // namespace

void BuildMenuScene(Scene& scene) {
    // The settings panel's language row subscribes to the service in its Start, and only if one
    // exists, so the service is made sure of before the scene is filled.
    EnsureLocalizationService(&scene);
    Quorvale::Data::GameData* data = Levels::EnsureGameData();

    auto* camera = GameObject::Create("Main Camera", &scene);
    camera->SetTag("MainCamera");
    camera->AddComponent<Render::Camera>();
    AddSceneSound(scene, camera);
    GameObject* canvas = Ui::Canvas(scene, "MenuCanvas", 0);
    Ui::Cover("Backdrop", canvas, kBackdrop);

    // Money, on every screen.
    GameObject* money = Ui::Rect("Money", canvas, {1, 0}, {-150, 44}, {240, 60})->gameObject();
    // The money box hangs on the canvas and not in one of the windows, so changing screens does
    // not switch it off.
    money->AddComponent<UI::Image>()->color = Color(0.08f, 0.1f, 0.16f, 0.6f);
    auto* moneyText = Ui::Label(money, "Value", {0, 0}, {240, 60}, 36, Color(1, 0.85f, 0.2f));
    money->AddComponent<Quorvale::Data::MoneyTextRefresh>()->moneyText = moneyText;

    // Main screen.
    GameObject* mainWindow = nullptr;
    auto* mainScreen = FullScreen<NavigationElement>(scene, canvas, "MainScreen", mainWindow);
    Ui::Label(mainWindow, "Title", {0, -200}, {900, 120}, 96, Color(0.95f, 0.50f, 0.70f, 1))
        ->SetText("Snoutbreaker");
    UI::Button* play =
        Ui::Button(mainWindow, "PlayButton", LocKey("play"), {0, 0}, {360, 100}, Ui::kPink);
    UI::Button* settings = Ui::Button(mainWindow, "SettingsButton", LocKey("settings"), {0, 130},
                                      {300, 76}, Ui::kBlue);

    // Level menu: one button per level, numbered, in rows.
    GameObject* levelWindow = nullptr;
    auto* levelScreen =
        FullScreen<BackButtonNavigationElement>(scene, canvas, "LevelMenu", levelWindow);
    Ui::KeyLabel(levelWindow, LocKey("levels"), {0, -290}, {600, 80}, 56, Color::White());
    levelScreen->backButton = BackButton(levelWindow);
    auto* controller = levelWindow->AddComponent<Quorvale::Data::Levels::LevelController>();
    // Without game data or a level list the count is 0, the rows come to 8 / 9 = 0, and the menu
    // is built with no level buttons.
    const int count = data && data->levelData ? data->levelData->Count() : 0;
    // Rounds up to whole rows: 20 levels would give (20 + 8) / 9 = 3 rows and so 27 buttons, the
    // last seven of them without a level.
    const int rows = (count + kLevelButtonColumns - 1) / kLevelButtonColumns;
    for (int i = 0; i < rows * kLevelButtonColumns; ++i) {
        const int col = i % kLevelButtonColumns;
        const int row = i / kLevelButtonColumns;
        // Centres the nine columns: column 4 lies at x 0, column 0 at -480 and column 8 at 480.
        // Rows follow each other at steps of 104, starting from -160.
        const Vector2 at{(static_cast<float>(col) - (kLevelButtonColumns - 1) * 0.5f) * 120.0f,
                         -160.0f + static_cast<float>(row) * 104.0f};
        // The index is checked first, because the buttons that fill up the last row have no entry
        // in the level list.
        const bool night = i < count && (*data->levelData)[i]->night;
        UI::Button* b =
            Ui::Button(levelWindow, "Level" + std::to_string(i + 1), {}, at, kLevelButton,
                       night ? Color(0.16f, 0.2f, 0.45f, 1) : Ui::kOrange, std::to_string(i + 1));
        // Added in level order, so a button's place in this list is the index of its level.
        controller->startLevelButtons.emplace_back(b);
    }

    // Settings.
    GameObject* settingsWindow = nullptr;
    auto* settingsScreen =
        FullScreen<BackButtonNavigationElement>(scene, canvas, "SettingsScreen", settingsWindow);
    BuildSettingsPanel(settingsWindow->transform());
    settingsScreen->backButton = BackButton(settingsWindow);

    // An element holds the buttons that open it, so the play button is given to the level menu and
    // not to the main screen it stands on.
    levelScreen->openButtons.emplace_back(play);
    settingsScreen->openButtons.emplace_back(settings);

    Quorvale::Data::Levels::SceneLoader* loader = Levels::AddLoadingScreen(scene);
    controller->sceneLoader = loader;

    auto* navigation = GameObject::Create("NavigationController", &scene)
                           ->AddComponent<Quorvale::Menu::NavigationController>();
    // FullScreen left all three windows hidden; this names the one that navigation begins with.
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
