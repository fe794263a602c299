#include "content/Common/PlayerControls.h"

#include "content/Common/OnScreenControls.h"
#include "content/Common/UiSprites.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"

namespace Content {
namespace {

using namespace Engine;
using namespace Engine::UI;

constexpr float kFireButton = 110;
constexpr float kTimerTop = 116;

// A countdown with an icon in front of it. The value text is the timer object the character
// and the bazooka show and hide; the icon is its child, so both hide together.
Text* Timer(GameObject* canvas, const std::string& name, Vector2 position, Color color,
            SpritePtr icon) {
    auto* rt = MakeUiRect(name, canvas, {0.5f, 0}, position, {200, 56});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = 36;
    t->alignment = TextAnchor::MiddleRight;
    t->wrap = false;
    t->color = Color::White();
    auto* iconRt = MakeUiRect("Icon", rt->gameObject(), {0, 0.5f}, {28, 0}, {48, 48});
    auto* img = iconRt->gameObject()->AddComponent<Image>();
    img->sprite = std::move(icon);
    img->color = color;
    img->raycastTarget = false;
    return t;
}

}  // namespace

void BuildPlayerControls(Scene& scene, Quorvale::Game::Character& pig,
                         Quorvale::Game::Bazooka& bazooka) {
    OnScreenControls controls = BuildOnScreenControls(scene);
    // The fly button shows only while the jetpack is available.
    pig.jetpackButton = controls.flyButton;

    // The bazooka's fire button, left of the fly button; the bazooka shows it while armed.
    auto* fire = MakeUiRect("BazookaButton", controls.canvas, {1, 1}, {-300, -285},
                            {kFireButton, kFireButton});
    auto* fireImg = fire->gameObject()->AddComponent<Image>();
    fireImg->sprite = UiSprites::Disc();
    fireImg->color = Color(0.3f, 0.75f, 0.2f, 0.9f);
    auto* fireIcon = MakeUiRect("Icon", fire->gameObject(), {0.5f, 0.5f}, {0, 0}, {66, 66});
    auto* fireIconImg = fireIcon->gameObject()->AddComponent<Image>();
    fireIconImg->sprite = UiSprites::Crosshair();
    fireIconImg->raycastTarget = false;
    bazooka.bazookaButton = fire->gameObject()->AddComponent<Button>();

    // The countdowns sit under the level's Map and pause buttons, between the health bar and
    // the stars, so neither button hides them.
    pig.jetpackTimerText = Timer(controls.canvas, "JetpackTimer", {-120, kTimerTop},
                                 Color(1.0f, 0.7f, 0.2f), UiSprites::Rocket());
    bazooka.bazookaTimerText = Timer(controls.canvas, "BazookaTimer", {120, kTimerTop},
                                     Color(0.5f, 0.9f, 0.3f), UiSprites::Crosshair());
}

}  // namespace Content
