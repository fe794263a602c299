/*
 * Builds the touch controls on a canvas of their own: a joystick at the left and round buttons in
 * the bottom right corner. The widgets are bound to the axis and button names of PlayerActions, so
 * a rename there carries over to them. The returned struct hands the caller the canvas, the knob
 * and the buttons.
 */
#include "content/Common/OnScreenControls.h"

#include "content/Common/UiSprites.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualButton.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Game/Player/JoystickTouchArea.h"
#include "game/Game/Player/PlayerActions.h"

namespace Content {
namespace {
using Engine::Color;
using Engine::Vector2;
namespace Actions = Quorvale::Game::PlayerActions;

// Greys that read on the white sidewalk as well as on the asphalt and the grass.
const Color kRing{0.55f, 0.58f, 0.65f, 0.5f};
const Color kKnob{0.68f, 0.71f, 0.78f, 0.75f};
const Color kAttack{0.95f, 0.33f, 0.25f, 0.85f};
const Color kJump{0.25f, 0.72f, 0.95f, 0.85f};
const Color kFly{1.0f, 0.66f, 0.12f, 0.85f};

Engine::GameObject* RoundButton(Engine::GameObject* parent, const std::string& name,
                                const char* button, Engine::UI::SpritePtr icon,
                                Vector2 fromBottomRight, float size, Color color) {
    // Callers give positive distances inward from the corner; the anchor is bottom right with y
    // pointing down, so both are negated. {320, 110} means 320 to the left and 110 up.
    auto* rt = MakeUiRect(name, parent, {1, 1}, -fromBottomRight, {size, size});
    auto* img = rt->gameObject()->AddComponent<Engine::UI::Image>();
    img->sprite = UiSprites::Disc();
    img->color = color;
    rt->gameObject()->AddComponent<Engine::UI::VirtualButton>()->buttonName = button;
    // The icon takes 60% of the disc, 90 on the 150 attack button.
    auto* iconRt = MakeUiRect(name + "Icon", rt->gameObject(), {0.5f, 0.5f}, {0, 0},
                              {size * 0.6f, size * 0.6f});
    auto* iconImg = iconRt->gameObject()->AddComponent<Engine::UI::Image>();
    iconImg->sprite = std::move(icon);
    iconImg->color = Color(1, 1, 1, 0.95f);
    // Lets a press on the icon reach the disc below, which carries the VirtualButton.
    iconImg->raycastTarget = false;
    return rt->gameObject();
}
}  // namespace

Engine::UI::RectTransform* MakeUiRect(const std::string& name, Engine::GameObject* parent,
                                      Vector2 anchor, Vector2 position, Vector2 size,
                                      Vector2 pivot) {
    // `parent` must not be null: it supplies the scene as well as the transform.
    Engine::GameObject* go = Engine::GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<Engine::UI::RectTransform>();
    rt->SetAnchored(anchor, position, size, pivot);
    return rt;
}

OnScreenControls BuildOnScreenControls(Engine::Scene& scene, int sortOrder) {
    OnScreenControls c;
    c.canvas = Engine::GameObject::Create("ControlsCanvas", &scene);
    auto* canvas = c.canvas->AddComponent<Engine::UI::Canvas>();
    canvas->sortOrder = sortOrder;
    c.canvas->AddComponent<Engine::UI::RectTransform>()->SetStretch();

    // Left half: a press anywhere brings the joystick under the thumb.
    auto* area = MakeUiRect("JoystickArea", c.canvas, {0, 0}, {0, 0}, {640, 720}, {0, 0});
    // Invisible, but the image gives the area something for a press to hit, so it stays a raycast
    // target.
    area->gameObject()->AddComponent<Engine::UI::Image>()->color = Color::Clear();
    auto* touch = area->gameObject()->AddComponent<Quorvale::Utils::JoystickTouchArea>();

    auto* ring = MakeUiRect("JoystickRing", c.canvas, {0, 1}, {190, -190}, {220, 220});
    auto* ringImg = ring->gameObject()->AddComponent<Engine::UI::Image>();
    ringImg->sprite = UiSprites::Ring();
    ringImg->color = kRing;
    // The ring is only a backdrop; presses on it must reach the touch area.
    ringImg->raycastTarget = false;
    // Same anchor and position as the ring, so the knob rests at its centre. Move the two
    // together.
    auto* knob = MakeUiRect("JoystickKnob", c.canvas, {0, 1}, {190, -190}, {96, 96});
    auto* knobImg = knob->gameObject()->AddComponent<Engine::UI::Image>();
    knobImg->sprite = UiSprites::Disc();
    knobImg->color = kKnob;
    auto* stick = knob->gameObject()->AddComponent<Engine::UI::VirtualJoystick>();
    // The knob's centre stays inside the ring's radius of 110, while its edge can reach 90 + 48 =
    // 138, a little outside.
    stick->movementRange = 90;
    stick->horizontalAxisName = Actions::kHorizontal;
    stick->verticalAxisName = Actions::kVertical;
    // The touch area needs both: the stick to drive and the ring to bring along with it.
    touch->joystick = stick;
    touch->backJoystick = ring->transform();
    // This is the knob's object; the ring and the touch area are separate children of the canvas.
    c.joystick = knob->gameObject();

    c.attackButton = RoundButton(c.canvas, "AttackButton", Actions::kAttack, UiSprites::Burst(),
                                 {150, 150}, 150, kAttack);
    c.jumpButton = RoundButton(c.canvas, "JumpButton", Actions::kJump, UiSprites::ArrowUp(),
                               {320, 110}, 110, kJump);
    c.flyButton = RoundButton(c.canvas, "FlyButton", Actions::kFly, UiSprites::Rocket(), {130, 330},
                              110, kFly);
    // Starts hidden; whoever lets the player fly has to activate it through the returned struct.
    c.flyButton->SetActive(false);
    return c;
}

}  // namespace Content
