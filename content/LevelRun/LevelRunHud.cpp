/*
 * Builds the widgets of the level-run display in code and hands them to the components that keep
 * them up to date. Icon and Label make the repeated image and text objects; AddLevelRunHud places
 * them on one canvas, corner by corner, and then creates a separate "HUD" object whose three
 * components receive pointers to the widgets. Nothing here changes a number later: the money,
 * health, score, combo and star widgets are only wired up, and the returned struct gives the
 * caller the canvas and the three components.
 */
#include "content/LevelRun/LevelRunHud.h"

#include "content/Common/OnScreenControls.h"
#include "content/Common/UiSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/LevelRun/GUIComboCounter.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/LevelRun/PoliceStars.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Police/PoliceController.h"

namespace Content::LevelRun {
namespace {

using namespace Engine;
using namespace Engine::UI;

const Color kGold{1.0f, 0.824f, 0.122f};
const Color kHeart{0.91f, 0.22f, 0.31f};
const Color kHealthFill{0.35f, 0.9f, 0.35f};
const Color kPanel{0.05f, 0.06f, 0.1f, 0.55f};
const Color kBadge{1.0f, 0.55f, 0.1f};
const Color kStarSlot{0.05f, 0.06f, 0.1f, 0.45f};

// A square image of `size` units at `at`, measured from `anchor`. It takes no raycasts, so a
// decoration can't catch input meant for something else.
Image* Icon(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at, float size,
            SpritePtr sprite, Color color) {
    auto* rt = MakeUiRect(name, parent, anchor, at, {size, size});
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    img->raycastTarget = false;
    return img;
}

// One line of white outlined text without wrapping. The pivot decides which point of the box sits
// at `at`: the default is the centre, while the money and score labels pass a side pivot so that
// the edge they align to stays fixed as the number gets longer.
Text* Label(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size,
            float fontSize, TextAnchor align, Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = MakeUiRect(name, parent, anchor, at, size, pivot);
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->wrap = false;
    t->color = Color::White();
    // The limit is strict: the score (60), money (46) and timer (44) get the 3-unit outline, the
    // combo count at exactly 40 gets 2.
    t->outlineWidth = fontSize > 40 ? 3.0f : 2.0f;
    return t;
}

}  // namespace

LevelRunHud AddLevelRunHud(Scene& scene, Quorvale::Game::CharacterStats& pig,
                           Quorvale::Game::PoliceController* police) {
    LevelRunHud out;
    SceneBuildScope scope(scene);
    GameObject* canvasGo = GameObject::Create("HudCanvas", &scene);
    canvasGo->AddComponent<Canvas>()->sortOrder = -1;  // the controls stay on top
    canvasGo->AddComponent<RectTransform>()->SetStretch();
    out.canvas = canvasGo;

    // Top left: money, then health.
    Icon(canvasGo, "MoneyIcon", {0, 0}, {52, 46}, 52, UiSprites::Coin(), kGold);
    // Left pivot: the box runs from x 90 to 350, and the text grows to the right, away from the
    // coin.
    Text* money = Label(canvasGo, "Money", {0, 0}, {90, 46}, {260, 60}, 46, TextAnchor::MiddleLeft,
                        {0, 0.5f});
    money->color = kGold;
    Icon(canvasGo, "HealthIcon", {0, 0}, {52, 108}, 46, UiSprites::Heart(), kHeart);
    auto* barBack = MakeUiRect("HealthBar", canvasGo, {0, 0}, {88, 108}, {250, 26}, {0, 0.5f});
    auto* backImg = barBack->gameObject()->AddComponent<Image>();
    backImg->color = kPanel;
    backImg->raycastTarget = false;
    // The fill leaves a 4-unit border of the dark back on each side: 250 - 242 = 8 across and 26 -
    // 18 = 8 down, halved.
    auto* fill = MakeUiRect("Fill", barBack->gameObject(), {0, 0.5f}, {4, 0}, {242, 18}, {0, 0.5f});
    auto* fillImg = fill->gameObject()->AddComponent<Image>();
    // The rect keeps its full width and the image is cut from the right, so health is shown by the
    // fill amount and not by resizing.
    fillImg->type = ImageType::Filled;
    fillImg->fillMethod = FillMethod::Horizontal;
    fillImg->fillOrigin = FillOrigin::Left;
    fillImg->color = kHealthFill;
    fillImg->raycastTarget = false;

    // Top centre: the level countdown, hidden until a timed level starts it.
    Text* timer =
        Label(canvasGo, "LevelTimer", {0.5f, 0}, {24, 104}, {170, 56}, 44, TextAnchor::MiddleRight);
    // The clock is a child of the timer text, so it appears, hides and moves with it.
    Icon(timer->gameObject(), "ClockIcon", {0, 0.5f}, {22, 0}, 44, UiSprites::Clock(),
         Color::White());

    // Top right: score, combo badge, stars, objective.
    Text* score = Label(canvasGo, "Score", {1, 0}, {-28, 48}, {360, 70}, 60,
                        TextAnchor::MiddleRight, {1, 0.5f});
    // Both combo texts are children of the badge, so the combo counter can treat the badge object
    // as one unit. The "x" is fixed; only the count is meant to change.
    auto* badgeRt = MakeUiRect("ComboBadge", canvasGo, {1, 0}, {-70, 118}, {96, 96});
    auto* badgeImg = badgeRt->gameObject()->AddComponent<Image>();
    badgeImg->sprite = UiSprites::Burst();
    badgeImg->color = kBadge;
    badgeImg->raycastTarget = false;
    Text* comboStatic = Label(badgeRt->gameObject(), "ComboX", {0.5f, 0.5f}, {-16, 2}, {30, 40}, 30,
                              TextAnchor::MiddleRight);
    comboStatic->SetText("x");
    Text* comboCount = Label(badgeRt->gameObject(), "ComboCount", {0.5f, 0.5f}, {12, 0}, {50, 50},
                             40, TextAnchor::MiddleLeft);

    std::vector<Ref<GameObject>> starIcons;
    for (int i = 0; i < kStarIcons; ++i) {
        // Positions count back from the right edge, so star 0 is leftmost: with five icons it sits
        // at -150 - 44 * 4 = -326 and star 4 at -150. Icons are 40 wide, which leaves 4 units
        // between them.
        const Vector2 at{-150.0f - 44.0f * static_cast<float>(kStarIcons - 1 - i), 118};
        Icon(canvasGo, "StarSlot" + std::to_string(i), {1, 0}, at, 40, UiSprites::Star(),
             kStarSlot);
        // Each place has two images: the dark slot stays visible, and the gold star on top of the
        // same spot starts inactive. Only the gold ones go into starIcons, in left-to-right order.
        Image* lit =
            Icon(canvasGo, "Star" + std::to_string(i), {1, 0}, at, 40, UiSprites::Star(), kGold);
        lit->gameObject()->SetActive(false);
        starIcons.emplace_back(lit->gameObject());
    }
    Icon(canvasGo, "ObjectiveIcon", {1, 0}, {-44, 180}, 34, UiSprites::Flag(), Color::White());
    Text* objective = Label(canvasGo, "Objective", {1, 0}, {-70, 180}, {560, 40}, 28,
                            TextAnchor::MiddleRight, {1, 0.5f});

    GameObject* hudGo = GameObject::Create("HUD", &scene);
    auto* hud = hudGo->AddComponent<Quorvale::Game::HUDController>();
    hud->levelStateText = objective;
    hud->levelTimerText = timer;
    hud->coinsText = money;
    hud->healthImage = fillImg;
    hud->player = &pig;
    out.hud = hud;

    auto* combo = hudGo->AddComponent<Quorvale::Game::GUIComboCounter>();
    combo->totalScores = score;
    combo->comboTextStatic = comboStatic;
    // The same constant the header documents, so the combo window is tuned there and not here.
    combo->comboCooldown = kComboCooldown;
    combo->comboText = comboCount;
    combo->comboHitGameobject = badgeRt->gameObject();
    combo->comboHitImage = badgeImg;
    out.combo = combo;

    auto* stars = hudGo->AddComponent<Quorvale::Game::PoliceStars>();
    stars->controller = police;
    stars->stars = std::move(starIcons);
    out.stars = stars;
    return out;
}

}  // namespace Content::LevelRun
