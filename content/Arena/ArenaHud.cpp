/*
 * Builds the arena's on-screen controls under one canvas and hands the pieces that change during
 * play to the pig and its bazooka. BuildHud does the wiring, and the helpers above it each make
 * one kind of element: a placed rect, a round image, a stretched label, a hold button or a timer.
 * Movement, attack, jump and fly go through virtual input components. The bazooka button and the
 * two timers are instead stored in fields of the character and the bazooka. The round controls
 * share one generated disc sprite, tinted per element.
 */
#include "content/Arena/ArenaHud.h"

#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VirtualButton.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/Game/Bazooka.h"
#include "game/Game/Character.h"
#include "game/Game/JoystickTouchArea.h"

namespace Content::Arena {
namespace {

using namespace Engine;
using namespace Engine::UI;

// Canvas layout at 1280x720: anchors in fractions of the screen, positions in canvas units.
constexpr Vector2 kBottomLeft{0, 1}, kBottomRight{1, 1}, kTop{0.5f, 0};
// Anchor y grows downwards (bottom is 1), and offsets follow it, so a negative y lifts an element
// from the bottom edge. The joystick rests 200 units in from the left and 190 up.
constexpr Vector2 kJoystickRest{200, -190};
constexpr float kRing = 220, kKnob = 96;
constexpr float kBigButton = 150, kButton = 116;

// A white disc with a soft rim: the sprite of the round controls.
SpritePtr Disc() {
    // The static local runs the lambda on the first call only, so later controls reuse one
    // texture.
    static const SpritePtr sprite = [] {
        const int n = 64;
        // Filling with 255 gives opaque white. The loop below changes only the fourth byte of each
        // pixel, its alpha.
        std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4), 255);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples pixel centres and maps them to -1..1, so x = 0 gives -0.984 and x = 63
                // gives 0.984, which keeps the disc symmetrical.
                const float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
                const float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // The rim fades over 1.25 pixels: alpha is 25.6 * (1 - r), full up to r = 0.96 and
                // zero from r = 1. The clamp is needed because corner pixels, with r near 1.39,
                // would go negative and not fit a byte.
                const float a = Mathf::Clamp01((1.0f - r) * n / 2.5f);
                px[static_cast<std::size_t>((y * n + x) * 4 + 3)] =
                    static_cast<std::uint8_t>(a * 255);
            }
        auto s = std::make_shared<Sprite>();
        s->texture = std::make_shared<Render::Texture>(n, n, std::move(px));
        return s;
    }();
    return sprite;
}

// Parents the new object before placing it, without keeping its world pose, so the anchored
// position is read relative to that parent.
RectTransform* Element(GameObject* parent, const std::string& name, Vector2 anchor,
                       Vector2 position, Vector2 size) {
    GameObject* go = GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchored(anchor, position, size);
    return rt;
}

Image* Round(RectTransform* rt, Color color) {
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->sprite = Disc();
    img->color = color;
    return img;
}

Text* Label(GameObject* parent, const std::string& text, float size, Color color) {
    auto* rt = Element(parent, "Label", {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Replaces the zero-sized rect given to Element, so the caption follows its parent's size.
    rt->SetStretch();
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    t->wrap = false;
    t->color = color;
    return t;
}

// A round button holding a virtual input button while pressed.
GameObject* HoldButton(GameObject* canvas, const std::string& name, const char* input,
                       Vector2 position, float size, Color color, const std::string& caption) {
    auto* rt = Element(canvas, name, kBottomRight, position, {size, size});
    Round(rt, color);
    rt->gameObject()->AddComponent<VirtualButton>()->buttonName = input;
    // The caption scales with the button: size 150 gives a 30 unit font, 116 gives 23.2.
    Label(rt->gameObject(), caption, size * 0.2f, Color::White());
    return rt->gameObject();
}

// A countdown with its caption. The value text is the timer object the character and the
// bazooka show and hide; the caption is its child, so both hide together.
Text* Timer(GameObject* canvas, const std::string& name, Vector2 position, Color color,
            const std::string& caption) {
    // Value and caption share this 220 wide rect, the value flush right and the caption flush
    // left. No value text is set here.
    auto* rt = Element(canvas, name, kTop, position, {220, 56});
    auto* t = rt->gameObject()->AddComponent<Text>();
    t->fontSize = 36;
    t->alignment = TextAnchor::MiddleRight;
    t->wrap = false;
    t->color = Color::White();
    auto* cap = Element(rt->gameObject(), "Caption", {0, 0.5f}, {60, 0}, {120, 56});
    auto* c = cap->gameObject()->AddComponent<Text>();
    c->SetText(caption);
    c->fontSize = 24;
    c->alignment = TextAnchor::MiddleLeft;
    c->wrap = false;
    c->color = color;
    return t;
}

}  // namespace

void BuildHud(Scene& scene, Quorvale::Game::Character& pig, Quorvale::Game::Bazooka& bazooka) {
    GameObject* canvasGo = GameObject::Create("Canvas", &scene);
    canvasGo->AddComponent<Canvas>();

    // Joystick: a touch area over the left half; the ring and knob rest bottom-left and
    // re-centre under the thumb.
    auto* area = Element(canvasGo, "JoystickArea", {0, 0}, {0, 0}, {0, 0});
    // Overrides the point anchor from Element. The area spans the left half and the lower three
    // quarters of the screen, 640x540 at 1280x720, and the zero sizeDelta adds no margin to that.
    area->anchorMin = {0, 0.25f};
    area->anchorMax = {0.5f, 1};
    area->sizeDelta = {0, 0};
    auto* areaImg = area->gameObject()->AddComponent<Image>();
    // The image is there for touches to land on, so it stays a raycast target although it is drawn
    // fully clear.
    areaImg->color = Color::Clear();
    auto* touch = area->gameObject()->AddComponent<Quorvale::Utils::JoystickTouchArea>();
    auto* ring = Element(canvasGo, "JoystickRing", kBottomLeft, kJoystickRest, {kRing, kRing});
    // The ring is only a backdrop, so it is taken out of raycasts and cannot catch a touch meant
    // for the area or the knob.
    Round(ring, Color(1, 1, 1, 0.28f))->raycastTarget = false;
    auto* knob = Element(canvasGo, "JoystickKnob", kBottomLeft, kJoystickRest, {kKnob, kKnob});
    Round(knob, Color(1, 1, 1, 0.85f));
    auto* joystick = knob->gameObject()->AddComponent<VirtualJoystick>();
    // Half the ring's width, 110 units, lets the knob's centre travel as far as the rim.
    joystick->movementRange = kRing / 2;
    touch->joystick = joystick;
    touch->backJoystick = ring->transform();

    // Buttons, bottom right: attack the biggest, jump left of it, fly above it.
    HoldButton(canvasGo, "AttackButton", "Fire1", {-130, -130}, kBigButton,
               Color(0.95f, 0.2f, 0.25f, 0.9f), "ATTACK");
    HoldButton(canvasGo, "JumpButton", "Jump", {-300, -95}, kButton, Color(0.2f, 0.55f, 1.0f, 0.9f),
               "JUMP");
    // The character gets the whole button object, while the bazooka below gets only a Button
    // component.
    pig.jetpackButton = HoldButton(canvasGo, "FlyButton", "Flying", {-140, -310}, kButton,
                                   Color(1.0f, 0.6f, 0.1f, 0.9f), "FLY");
    // Not a HoldButton: this one carries a Button and no virtual input name, so it is reached
    // through bazooka.bazookaButton.
    auto* fire = Element(canvasGo, "BazookaButton", kBottomRight, {-310, -265}, {kButton, kButton});
    Round(fire, Color(0.3f, 0.75f, 0.2f, 0.9f));
    Label(fire->gameObject(), "FIRE", kButton * 0.2f, Color::White());
    bazooka.bazookaButton = fire->gameObject()->AddComponent<Button>();

    // The timers sit 240 units apart and are 220 wide, which leaves a gap of 20 between them.
    pig.jetpackTimerText =
        Timer(canvasGo, "JetpackTimer", {-120, 44}, Color(1.0f, 0.7f, 0.2f), "JETPACK");
    bazooka.bazookaTimerText =
        Timer(canvasGo, "BazookaTimer", {120, 44}, Color(0.5f, 0.9f, 0.3f), "BAZOOKA");
}

}  // namespace Content::Arena
