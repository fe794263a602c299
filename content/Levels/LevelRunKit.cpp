/*
 * Assembles a playable level run in a scene that already has its pig, sun and cameras. AddLevelRun
 * first lays out the start points and the current level's extras, then makes the hub and hangs the
 * controllers for map, messages, win, lose, pause and day time on the hub's own object. They work
 * together through shared pointers to the hub, one time controller and one scene loader, so those
 * three are made before the screens that use them. The screens sit on one canvas, separate from
 * the controllers that get them.
 */
#include "content/Levels/LevelRunKit.h"

#include "content/Ad/AdContent.h"
#include "content/Common/UiSprites.h"
#include "content/Levels/GameDataObject.h"
#include "content/Levels/LevelCatalogue.h"
#include "content/Levels/LevelExtras.h"
#include "content/Levels/LevelUi.h"
#include "content/Menu/ShopUi.h"
#include "content/Menu/UpgradeShop.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Data/Levels/StartLevelPositions.h"
#include "game/Game/LevelRun/GameMessage.h"
#include "game/Game/LevelRun/GameOverState.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameStateFinish.h"
#include "game/Game/LevelRun/GameTimeController.h"
#include "game/Game/LevelRun/PauseState.h"
#include "game/Game/Map/DayTimeController.h"
#include "game/Game/Map/MapController.h"
#include "game/Game/Map/MapObject.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"

namespace Content::Levels {
namespace {

using namespace Engine;
using Localization::LocKey;
namespace Game = Quorvale::Game;

// Used both as the markers' layer and as bit 29 in the cameras' culling masks. Anything else put
// on this layer would vanish from the cameras masked in AddLevelRun.
constexpr int kMapMarkerLayer = 29;
constexpr Vector2 kWide{260, 72};

// Makes a hidden screen: a shaded cover with a titled panel as its first child, and returns the
// cover. Positions count from the panel's centre with y growing downwards, so a panel 470 high
// gets its title at -180, 55 below its top edge.
GameObject* Screen(GameObject* canvas, const std::string& name, std::string_view titleKey,
                   Vector2 size, Color titleColor = Ui::kInk) {
    GameObject* root = Ui::Cover(name, canvas, Ui::kShade);
    GameObject* panel = Ui::Panel("Panel", root, {0, 0}, size);
    Ui::KeyLabel(panel, titleKey, {0, -size.y * 0.5f + 55}, {size.x - 40, 70}, 48, titleColor);
    root->SetActive(false);
    return root;
}

// Relies on Screen putting the panel under the cover before anything else; a child added ahead of
// it there would be returned instead.
GameObject* PanelOf(GameObject* screen) {
    return screen->transform()->GetChild(0)->gameObject();
}

// The upgrades' level-0 values are the pig template's own.
void AddPlayerUpgrades(Game::Character& pig) {
    auto* upgrades = pig.gameObject()->AddComponent<Quorvale::Menu::Upgrades::PlayerUpgrades>();
    // A pig without CharacterStats, or without a Bazooka below, leaves the matching start values
    // at their defaults.
    if (auto* stats = pig.GetComponent<Game::CharacterStats>()) {
        upgrades->startSpeed = stats->Speed();
        upgrades->startLife = stats->MaxHealth();
        upgrades->startAttackStrength = stats->Damage();
    }
    upgrades->startJetpackTime = pig.TimeJetpackEnabled();
    if (auto* bazooka = pig.GetComponent<Game::Bazooka>())
        upgrades->startBazookaTime = bazooka->timeBazookaEnabled;
}

}  // namespace

Render::Environment NightEnvironment() {
    Render::Environment night;
    night.skyTop = Color(0.02f, 0.03f, 0.10f);
    night.skyHorizon = Color(0.10f, 0.14f, 0.30f);
    night.skyBottom = Color(0.05f, 0.06f, 0.10f);
    night.sunDisc = false;
    night.ambientSky = Color(0.16f, 0.20f, 0.42f);
    night.ambientGround = Color(0.06f, 0.06f, 0.10f);
    night.ambientIntensity = 0.8f;
    // A little darker than the horizon colour, so distant ground fades to nearly the tone of the
    // sky behind it.
    night.fogColor = Color(0.08f, 0.11f, 0.24f);
    night.fogStart = 30;
    night.fogEnd = 120;
    return night;
}

Quorvale::Data::Levels::SceneLoader* AddLoadingScreen(Scene& scene) {
    // Sorted at 100, against 10 for the level's own screens, so the cover hides them while a scene
    // loads.
    GameObject* canvas = Ui::Canvas(scene, "LoadingCanvas", 100);
    GameObject* cover = Ui::Cover("Loading", canvas, Color(0.13f, 0.20f, 0.34f, 1));
    Ui::KeyLabel(cover, LocKey("loading"), {0, -40}, {600, 80}, 52, Color::White());
    GameObject* track =
        Ui::Panel("ProgressTrack", cover, {0, 60}, {640, 36}, Color(0.05f, 0.08f, 0.15f, 1));
    GameObject* fill = Ui::Cover("Progress", track, Ui::kPink);
    auto* bar = fill->GetComponent<UI::Image>();
    bar->type = UI::ImageType::Filled;
    bar->fillMethod = UI::FillMethod::Horizontal;
    bar->fillOrigin = UI::FillOrigin::Left;
    bar->SetFillAmount(0);
    cover->SetActive(false);
    // The loader sits on the canvas, which stays active, and not on the cover, which has just been
    // switched off and is the loader's to show.
    auto* loader = canvas->AddComponent<Quorvale::Data::Levels::SceneLoader>();
    loader->loading = cover;
    loader->loadingProgress = bar;
    return loader;
}

// Call this once per scene, after its cameras exist, since their culling masks are changed here.
// The pointers in the result refer to objects of the scene. run.extras keeps its defaults when the
// current level plays in another scene.
LevelRun AddLevelRun(Scene& scene, Game::Character& pig, const LevelRunSetup& setup) {
    LevelRun run;
    Quorvale::Data::GameData* data = EnsureGameData();
    const Catalogue& catalogue = LevelCatalogue::Shared();

    // The start points of this scene's levels, by catalogue index.
    auto* starts = GameObject::Create("StartLevelPositions", &scene)
                       ->AddComponent<Quorvale::Data::Levels::StartLevelPositions>();
    starts->playerTransform = pig.transform();
    run.starts = starts;
    // The game data's level list is preferred, and the catalogue's own stands in when there is no
    // game data. The same index is used for this list, catalogue.starts and catalogue.extras, so
    // they must keep one order. With a null list no start points or extras are made.
    const auto* levels = data ? data->levelData.get() : catalogue.levels.get();
    for (int i = 0; levels && i < levels->Count(); ++i) {
        const bool here = (*levels)[i]->sceneName == setup.sceneName &&
                          i < static_cast<int>(catalogue.starts.size());
        if (!here) {
            // An empty slot keeps startPosition in step with the level index. If levels 0 and 2
            // play here and level 1 elsewhere, the list holds a point, an empty slot and a point.
            starts->startPosition.emplace_back();
            continue;
        }
        const StartPoint& p = catalogue.starts[static_cast<std::size_t>(i)];
        GameObject* point = GameObject::Create("Start" + std::to_string(i), &scene);
        point->transform()->SetPosition(p.position);
        point->transform()->SetRotation(Euler(0, p.yaw, 0));
        // The object only carries a position and a rotation, so it can stay inactive.
        point->SetActive(false);
        starts->startPosition.emplace_back(point->transform());
    }

    // The rings and targets of the level about to play, when it plays here.
    if (levels) {
        const int current = levels->CurrentLevelIndex();
        // The index is checked against the level list and the extras separately, as the two come
        // from different places and may differ in length. The scene name keeps another district's
        // rings and targets out of this one.
        if (current >= 0 && current < levels->Count() &&
            current < static_cast<int>(catalogue.extras.size()) &&
            (*levels)[current]->sceneName == setup.sceneName)
            run.extras = AddLevelExtras(scene, catalogue.extras[static_cast<std::size_t>(current)],
                                        current, pig.transform());
    }

    // Children made later on this canvas cover earlier ones, so the order of the code below is
    // also the stacking order: the buttons first, then the map, the message box, the win, lose and
    // pause screens, and the upgrade shop on top.
    GameObject* canvas = Ui::Canvas(scene, "LevelScreens", 10);
    run.screens = canvas;
    // The hub, the HUD (countdown, objective line, the pig's death) and the combo counter,
    // which alone adds the earned scores to the run.
    run.objects = Content::LevelRun::AddLevelRun(scene, pig, setup.camera, setup.groundMask,
                                                 setup.police, setup.spawner);
    run.hub = run.objects.hub;
    GameObject* hubGo = run.hub->gameObject();
    // The map, the message box, the win, lose and pause screens and the upgrade shop are given
    // this same controller, so they act on one game clock and not each on its own.
    auto* timeController = hubGo->AddComponent<Game::GameTimeController>();
    run.loader = AddLoadingScreen(scene);
    // The ad break the hub shows before the interstitial at the start of the run (the ad
    // services come from the menu and run on across scene loads).
    run.adBreak = AddAdBreakScreen(&scene);
    run.hub->adBreak = run.adBreak;
    // The bought upgrades make the pig's starting stats, on top of the pig's own tuning.
    if (pig.GetComponent<Quorvale::Menu::Upgrades::PlayerUpgrades>() == nullptr)
        AddPlayerUpgrades(pig);

    // Top centre, clear of the money and health (left) and the score and stars (right);
    // under the map and every screen, which cover it.
    UI::Button* pauseButton = Ui::Button(canvas, "PauseButton", {}, {64, -320}, {64, 64},
                                         Color(0.1f, 0.12f, 0.2f, 0.7f), "II");
    // Map: a top-down camera over the district, markers high above the pig and the targets.
    UI::Button* mapButton = Ui::Button(canvas, "MapButton", LocKey("map"), {-36, -320}, {110, 64},
                                       Color(0.1f, 0.12f, 0.2f, 0.7f));
    // The upgrade shop over the paused game.
    UI::Button* upgradeButton = Ui::Button(canvas, kLevelUpgradeButtonName, {}, {395, -320},
                                           {80, 64}, Color(0.1f, 0.12f, 0.2f, 0.7f));
    ShopUi::Icon("Icon", upgradeButton->transform(), {0.5f, 0.5f}, {0, 0}, {48, 48},
                 UiSprites::ArrowUp(), Color::White());
    GameObject* mapScreen =
        Ui::Rect("MapScreen", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720})->gameObject();
    // Side panels frame the map camera's view and keep the controls out of the map.
    const Color mapFrame(0.1f, 0.12f, 0.2f, 1);
    // The left panel covers x from 0 to 310 and the right one from 890 to 1280, which leaves a gap
    // of 580 for the map camera.
    Ui::Rect("Left", mapScreen, {0, 0.5f}, {155, 0}, {310, 720})
        ->gameObject()
        ->AddComponent<UI::Image>()
        ->color = mapFrame;
    Ui::Rect("Right", mapScreen, {1, 0.5f}, {-195, 0}, {390, 720})
        ->gameObject()
        ->AddComponent<UI::Image>()
        ->color = mapFrame;
    GameObject* frame = Ui::Rect("Frame", mapScreen, {0.5f, 0}, {0, 40}, {1280, 80})->gameObject();
    frame->AddComponent<UI::Image>()->color = mapFrame;  // the HUD's buttons stay under it
    Ui::KeyLabel(frame, LocKey("map"), {0, 0}, {400, 70}, 44, Color::White());
    UI::Button* mapClose =
        Ui::Button(frame, "CloseButton", LocKey("close"), {520, 0}, {200, 60}, Ui::kPink);
    auto* content = Ui::Rect("Content", mapScreen, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    GameObject* camGo = GameObject::Create("MapCamera", &scene);
    // Six units above the height of the markers, so they lie between the camera and the ground and
    // are not hidden by buildings below them.
    camGo->transform()->SetPosition({0, Game::MapObject::kHeight + 6, 0});  // under the fog
    // A pitch of 90 degrees looks straight down.
    camGo->transform()->SetRotation(Euler(90, 0, 0));
    auto* mapCamera = camGo->AddComponent<Render::Camera>();
    mapCamera->orthographic = true;
    mapCamera->orthographicSize = setup.mapHalfSize;
    mapCamera->farClipPlane = 300;
    mapCamera->depth = 5;
    // These fractions repeat the sizes of the frame panels: 1280 - 310 - 390 leaves 580 across,
    // and 720 - 80 leaves 640 down. Change a panel's size and this rect has to follow, or the map
    // slips under the frame or leaves a strip uncovered.
    mapCamera->rect =
        Render::Rect(310.0f / 1280.0f, 80.0f / 720.0f, 580.0f / 1280.0f, 640.0f / 720.0f);
    mapCamera->clearFlags = Render::ClearMode::SolidColor;
    mapCamera->backgroundColor = Color(0.16f, 0.2f, 0.3f);
    auto* map = hubGo->AddComponent<Game::MapController>();
    map->renderCamera = mapCamera;
    map->mapGameobject = mapScreen;
    map->openButton = mapButton;
    map->closeButton = mapClose;
    map->time = timeController;
    map->content = content;
    run.map = map;
    GameObject::SetLayerName(kMapMarkerLayer, "MapMarker");
    // The markers are for the map alone.
    for (const auto& go : scene.objects()) {
        // Clears the marker bit on the cameras that exist by now, the map camera apart. A camera
        // added to the scene later keeps the mask it was made with and has to clear the bit
        // itself.
        if (auto* cam = go->GetComponent<Render::Camera>(); cam && cam != mapCamera)
            cam->cullingMask &= ~(1u << kMapMarkerLayer);
    }
    // Places a coloured marker above a target and hands the target to its MapObject. The target's
    // position is read at once, so setup.markedTargets must hold no null.
    auto marker = [&](Transform* target, Color color, float size) {
        GameObject* m = GameObject::Create("MapMarker", &scene);
        m->SetLayer(kMapMarkerLayer);
        auto material = Render::MakeMaterial(color, "MapMarker");
        // Unlit and free of fog, the marker keeps its plain colour by day and by night and at its
        // height above the ground.
        material->unlit = true;
        material->fog = false;
        // With three sides the cone looks like a triangle from above. The mesh is white and the
        // material gives the colour; the size is 3.5 for the pig and 2.2 for the targets, so the
        // player stands out.
        auto* r = m->AddComponent<Render::MeshRenderer>(
            Render::MakeCone(size, 0.5f, 3, Color::White()), material);
        r->castShadows = false;
        m->transform()->SetPosition(target->position() + Vector3(0, Game::MapObject::kHeight, 0));
        m->AddComponent<Game::MapObject>()->target = target;
    };
    marker(pig.transform(), Color(0.95f, 0.5f, 0.7f), 3.5f);
    for (Transform* t : setup.markedTargets)
        marker(t, Color(0.95f, 0.2f, 0.2f), 2.2f);

    // The message box with the presenter: the pig's pink badge beside the panel.
    GameObject* messageRoot = Ui::Cover("MessageBox", canvas, Color(0.05f, 0.07f, 0.12f, 0.35f));
    GameObject* messagePanel = Ui::Panel("Panel", messageRoot, {60, 150}, {760, 260});
    auto* messageText = Ui::Label(messagePanel, "Text", {0, -40}, {700, 140}, 32);
    auto* shortText = Ui::Label(messagePanel, "Short", {0, 50}, {700, 40}, 26, Ui::kBlue);
    UI::Button* ok =
        Ui::Button(messagePanel, "OkButton", LocKey("ok"), {0, 95}, {200, 60}, Ui::kPink);
    GameObject* presenter =
        Ui::Rect("Presenter", canvas, {0.5f, 0.5f}, {-420, 150}, {170, 170})->gameObject();
    presenter->AddComponent<UI::Image>()->color = Color(0.95f, 0.50f, 0.70f, 1);
    Ui::Label(presenter, "Face", {0, 0}, {170, 170}, 90, Color::White())->SetText("!");
    messageRoot->SetActive(false);
    // The presenter hangs from the canvas and not from the message box, so hiding the box would
    // not hide it. Both are switched off here, and the controller gets both.
    presenter->SetActive(false);
    // The controller goes on the hub's object because the message box starts inactive, and a
    // component on an inactive object would not run to open it. The win, lose and pause
    // controllers sit there for the same reason.
    auto* message = hubGo->AddComponent<Game::GameMessage>();
    message->messageObject = messageRoot;
    message->messageText = messageText;
    message->shortDescriptionText = shortText;
    message->closeButton = ok;
    message->closeButton2 = messageRoot->AddComponent<UI::Button>();  // a tap anywhere
    message->infoChar = presenter;
    message->timeController = timeController;
    run.hub->gameMessage = message;
    run.message = message;

    // Win screen.
    GameObject* winScreen = Screen(canvas, "WinScreen", LocKey("levelComplete"), {640, 470},
                                   Color(0.2f, 0.55f, 0.25f, 1));
    GameObject* winPanel = PanelOf(winScreen);
    Ui::KeyLabel(winPanel, LocKey("reward"), {-120, -90}, {240, 50}, 32);
    auto* moneyText = Ui::Label(winPanel, "Money", {120, -90}, {240, 50}, 40, Color(0.8f, 0.6f, 0));
    Ui::KeyLabel(winPanel, LocKey("scores"), {-120, -30}, {240, 50}, 32);
    auto* scoresText = Ui::Label(winPanel, "Scores", {120, -30}, {240, 50}, 40);
    Ui::KeyLabel(winPanel, LocKey("experience"), {-120, 30}, {240, 50}, 32);
    auto* xpText = Ui::Label(winPanel, "Xp", {120, 30}, {240, 50}, 40, Ui::kBlue);
    // The three buttons share a row: the menu spans -300 to -130, restart -115 to 55 and next
    // level 65 to 295, within the panel's half width of 320. A wider label needs the others moved
    // too.
    auto* winMenu =
        Ui::Button(winPanel, "MenuButton", LocKey("menu"), {-215, 165}, {170, 70}, Ui::kBlue);
    auto* winRestart = Ui::Button(winPanel, "RestartButton", LocKey("restart"), {-30, 165},
                                  {170, 70}, Ui::kOrange);
    auto* winNext = Ui::Button(winPanel, "NextLevelButton", LocKey("nextLevel"), {180, 165},
                               {230, 70}, Ui::kGreen);
    // A watched video pays the reward once more.
    RewardButtonLook doubleLook;
    doubleLook.name = kDoubleRewardButtonName;
    doubleLook.key = std::string(LocKey("doubleReward"));
    // Placed at y 86, a height of 52 spans 60 to 112. That fits between the experience line, which
    // ends at 55, and the button row, which starts at 130.
    doubleLook.size = {320, 52};
    doubleLook.fontSize = 24;
    Quorvale::Ad::RewardVideoButton* doubleReward =
        MakeRewardVideoButton(winPanel->transform(), nullptr, {0.5f, 0.5f}, {0, 86}, doubleLook);
    auto* win = hubGo->AddComponent<Game::GameStateFinish>();
    win->game = run.hub;
    win->winMenu = winScreen;
    win->time = timeController;
    win->moneyText = moneyText;
    win->scoresText = scoresText;
    win->xpText = xpText;
    win->menuButton = winMenu;
    win->restartButton = winRestart;
    win->nextLevelButton = winNext;
    win->doubleRewardButton = doubleReward->gameObject();
    // The callback can come long after this function has returned, when the video ends. It
    // therefore captures a Ref by value and tests it before paying the reward, where a reference
    // to the local pointer would no longer be valid.
    doubleReward->SetReward([w = Ref<Game::GameStateFinish>(win)] {
        if (w)
            w->Reward();
    });
    run.doubleReward = doubleReward;
    win->sceneLoader = run.loader;
    auto* jingle = hubGo->AddComponent<AudioSource>();
    jingle->clip = SoundLibrary::Get("win");
    win->winAudioSource = jingle;
    run.win = win;

    // Lose screen.
    GameObject* loseScreen =
        Screen(canvas, "LoseScreen", LocKey("gameOver"), {560, 300}, Color(0.75f, 0.15f, 0.2f, 1));
    GameObject* losePanel = PanelOf(loseScreen);
    auto* loseMenu =
        Ui::Button(losePanel, "MenuButton", LocKey("menu"), {-110, 60}, {200, 70}, Ui::kBlue);
    auto* loseRestart = Ui::Button(losePanel, "RestartButton", LocKey("restart"), {110, 60},
                                   {200, 70}, Ui::kOrange);
    // Uses the same hub, loader and time controller as the win state, but is given no reward texts
    // and no next-level button, so a lost level offers just the menu and a restart.
    auto* lose = hubGo->AddComponent<Game::GameOverState>();
    lose->game = run.hub;
    lose->menuButton = loseMenu;
    lose->restartButton = loseRestart;
    lose->sceneLoader = run.loader;
    lose->gameOverScreen = loseScreen;
    lose->gameTime = timeController;
    run.lose = lose;

    // Pause screen and its button.
    GameObject* pauseScreen = Screen(canvas, "PauseScreen", LocKey("pause"), {520, 420});
    GameObject* pausePanel = PanelOf(pauseScreen);
    // The three buttons are 72 high and 90 apart, which leaves gaps of 18. The last one ends at
    // 176, inside the panel's half height of 210.
    auto* cont =
        Ui::Button(pausePanel, "ContinueButton", LocKey("continue"), {0, -40}, kWide, Ui::kGreen);
    auto* restart =
        Ui::Button(pausePanel, "RestartButton", LocKey("restart"), {0, 50}, kWide, Ui::kOrange);
    auto* menu = Ui::Button(pausePanel, "MenuButton", LocKey("menu"), {0, 140}, kWide, Ui::kBlue);
    auto* pause = hubGo->AddComponent<Game::PauseState>();
    pause->openPauseMenuButton = pauseButton;
    pause->continueButton = cont;
    // The cover itself becomes a second continue button, in the same way as the message box's
    // closeButton2.
    pause->continueButton2 = pauseScreen->AddComponent<UI::Button>();
    pause->restartButton = restart;
    pause->menuButton = menu;
    pause->sceneLoader = run.loader;
    pause->gamePauseScreen = pauseScreen;
    pause->timeController = timeController;
    pause->game = run.hub;
    // Of the win, lose and pause states this is the one that also gets the message box, so the box
    // has to be built first.
    pause->message = message;
    run.pause = pause;

    // The upgrade shop, above every screen of the level; it pauses the game while open.
    run.upgradeShop = AddUpgradeShop(canvas->transform(), upgradeButton, true, timeController);

    // Day or night.
    auto* dayTime = hubGo->AddComponent<Game::DayTimeController>();
    // Just the night values are handed over; the day look is whatever the scene builder gave the
    // sky, the sun and the water.
    dayTime->nightSky = NightEnvironment();
    dayTime->sky = setup.sky;
    dayTime->light = setup.sun;
    // Null in a district without water. The night material below is made in either case.
    dayTime->water = setup.water;
    dayTime->nightWater = Render::MakeMaterial(Color(0.114f, 0.231f, 0.4f), "NightWater");
    return run;
}

}  // namespace Content::Levels
