/*
 * Builds the outfit shop as a hidden screen and returns pointers to its parts. Stage makes the 3D
 * side first: turntable, pig, camera and light under one object. AddCustomizationShop then lays
 * out the window, links the preview rectangle to that camera and makes a CategoryRow per category,
 * whose buttons and texts go to the page controllers on the window object. SaveCustomization is a
 * separate call, left to the owner of the shop.
 */
#include "content/Menu/CustomizationShop.h"

#include <string>
#include <tuple>

#include "content/Common/UiSprites.h"
#include "content/Menu/PreviewViewport.h"
#include "content/Menu/ShopUi.h"
#include "content/Pig/PigModel.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/Player/EventTriggerCallbacks.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/Customization/CustomizationArmorController.h"
#include "game/Menu/Customization/CustomizationCharacterRotation.h"
#include "game/Menu/Customization/CustomizationSkinController.h"
#include "game/Menu/Customization/CustomizationWeaponController.h"
#include "game/Menu/Customization/CustomiztionHelmetController.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Localization::LocKey;
namespace UI = Engine::UI;
namespace S = ShopUi;
using namespace Quorvale::Menu::Customization;

// The turntable stands far below the menu's own view, seen only by its camera.
const Vector3 kStagePosition{0, -60, 0};
const Color kStageBackground{0.80f, 0.86f, 0.97f, 1};
const Color kTurntable{0.98f, 0.84f, 0.45f, 1};
const Color kFrame{0.20f, 0.13f, 0.16f, 1};
// The size of the open preview. The frame's bars lie just outside it: the top one is centred at
// 360 - 250 - 3 = 107 and is 6 thick, so it ends at 110, where the picture begins. Its width of
// 560 + 12 closes the corners.
constexpr Vector2 kPreviewSize{560, 500};
constexpr float kRowHeight = 128;

// Fills in the shop's pig, camera and stage, and returns the model's parts because the caller
// needs the skin renderers for the skin page. All that is made here hangs under the stage, so
// switching that one object shows or hides the lot.
Pig::PigParts Stage(Engine::Scene& scene, CustomizationShop& shop) {
    auto* stage = Engine::GameObject::Create("CustomizationStage", &scene);
    stage->SetLayer(kPreviewLayer);
    stage->transform()->SetPosition(kStagePosition);

    auto* table = Engine::GameObject::Create("Turntable", &scene);
    table->SetLayer(kPreviewLayer);
    table->transform()->SetParent(stage->transform(), false);
    Engine::Render::MeshBuilder disc;
    disc.Cylinder(1.25f, 0.12f, 24, kTurntable, glm::translate(Engine::Matrix4(1), {0, -0.06f, 0}));
    table->AddComponent<Engine::Render::MeshRenderer>(disc.Build("Turntable"), nullptr);

    auto* pig = Engine::GameObject::Create("PreviewPig", &scene);
    pig->SetLayer(kPreviewLayer);
    pig->transform()->SetParent(stage->transform(), false);
    pig->transform()->SetLocalRotation(Engine::Euler(0, 35, 0));
    const Pig::PigParts parts = Pig::BuildModel(*pig);
    shop.pig = pig->transform();
    // The jetpack and the bazooka are power-ups of a level, not part of the outfit.
    for (const char* gear : {"Body/Jetpack", "Body/Bazooka"})
        if (Engine::Transform* t = shop.pig->Find(gear))
            t->gameObject()->SetActive(false);

    auto* camObject = Engine::GameObject::Create("PreviewCamera", &scene);
    camObject->transform()->SetParent(stage->transform(), false);
    camObject->transform()->SetLocalPosition({0, 1.95f, 4.9f});
    // The half turn makes the camera, which stands on the positive z side, look back at the pig;
    // the 14 degrees tilt its view down from its height of 1.95.
    camObject->transform()->SetLocalRotation(Engine::Euler(14, 180, 0));
    auto* cam = camObject->AddComponent<Engine::Render::Camera>();
    cam->fieldOfView = 32;
    cam->depth = 10;
    // The mask holds the single bit of the preview layer, 1 << 21. An object added to the stage
    // must be given that layer too, or this camera leaves it out of the picture.
    cam->cullingMask = 1u << kPreviewLayer;
    cam->clearFlags = Engine::Render::ClearMode::SolidColor;
    cam->backgroundColor = kStageBackground;
    shop.camera = cam;
    shop.stage = stage;

    // The stage's own key light, so the pig shows its colours whatever the menu lights.
    auto* sun = Engine::GameObject::Create("StageLight", &scene);
    sun->transform()->SetParent(stage->transform(), false);
    sun->transform()->SetLocalRotation(Engine::Euler(45, 150, 0));
    auto* light = sun->AddComponent<Engine::Render::Light>();
    light->intensity = 1.0f;
    light->shadows = false;

    return parts;
}

UI::Button* Arrow(const std::string& name, Engine::Transform* parent, Vector2 position,
                  const char* glyph, Vector2 size = {56, 56}) {
    // The sign is a child text set directly rather than through a key, so it does not depend on
    // the language.
    UI::Button* b = S::Button(name, parent, {}, {0, 0}, position, size, S::kPink);
    S::Text("Glyph", b->transform(), {0.5f, 0.5f}, {0, -2}, size, 36, Color::White())
        ->SetText(glyph);
    return b;
}

CustomizationShop::Row CategoryRow(const std::string& name, Engine::Transform* panel, int index,
                                   std::string_view labelKey, UI::SpritePtr icon) {
    CustomizationShop::Row row;
    // Rows are placed by index from the panel's top: row 0 is centred at 24 + 64 - 4 = 84 and row
    // 3 at 408 + 64 - 4 = 468. At 118 high, the last row ends at 527, inside the panel's 540.
    const float top = 24 + kRowHeight * static_cast<float>(index);
    UI::Image* back = S::Panel(name, panel, {0, 0}, {290, top + kRowHeight / 2 - 4},
                               {550, kRowHeight - 10}, S::kRow);
    Engine::Transform* r = back->transform();
    S::Icon("IconBack", r, {0, 0}, {42, 34}, {52, 52}, UiSprites::Disc(), S::kPink);
    S::Icon("Icon", r, {0, 0}, {42, 34}, {34, 34}, std::move(icon), Color::White());
    S::KeyText("Category", r, labelKey, {0, 0}, {200, 34}, {220, 40}, 26, S::kInk,
               UI::TextAnchor::MiddleLeft);
    row.price = S::Price("Price", r, {0, 0}, {470, 34}, 26);
    row.left = Arrow("Previous", r, {44, 86}, "<");
    row.name = S::Text("Item", r, {0, 0}, {200, 86}, {220, 44}, 24, S::kInk);
    row.right = Arrow("Next", r, {356, 86}, ">");
    S::KeyText("Owned", r, LocKey("wearing"), {0, 0}, {470, 86}, {120, 50}, 22, S::kGreen);
    // Made after the "wearing" label and on the same spot: its 120 by 54 covers the label's 120 by
    // 50 fully, so the label can be seen only while the button is hidden.
    row.buy = S::Button("Buy", r, LocKey("buy"), {0, 0}, {470, 86}, {120, 54}, S::kGreen, 26);
    // The buy button stands over the "wearing" label, so it stays opaque when the money falls
    // short: its green moves from the image into the state colours, and the faded green it
    // has then is a solid one.
    if (auto* image = row.buy->GetComponent<UI::Image>()) {
        image->color = Color::White();
        row.buy->colors.normal = S::kGreen;
        // Scales the three colour channels but keeps alpha at 1, so the darker states hide the
        // label below as well as the normal one does.
        auto shade = [](float f) {
            return Color(S::kGreen.r * f, S::kGreen.g * f, S::kGreen.b * f, 1);
        };
        row.buy->colors.highlighted = shade(0.96f);
        row.buy->colors.pressed = shade(0.78f);
        row.buy->colors.disabled = Color(0.62f, 0.76f, 0.60f, 1);
    }
    return row;
}

}  // namespace

CustomizationShop AddCustomizationShop(Engine::Scene& scene, Engine::Transform* canvas) {
    CustomizationShop shop;
    UI::RectTransform* window =
        S::Rect("CustomizationShop", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720});
    window->SetStretch();
    shop.window = window->gameObject();
    Engine::Transform* w = window->transform();

    S::Icon("TitleIcon", w, {0, 0}, {70, 50}, {50, 50}, UiSprites::Palette(), S::kPink);
    S::KeyText("Title", w, LocKey("customization"), {0, 0}, {320, 50}, {440, 64}, 46,
               Color::White(), UI::TextAnchor::MiddleLeft);
    shop.close = S::Button("Close", w, {}, {1, 0}, {-80, 50}, {64, 64}, S::kPink);
    S::Text("X", shop.close->transform(), {0.5f, 0.5f}, {0, -2}, {64, 64}, 38, Color::White())
        ->SetText("X");

    // The preview: a frame around a window left open for the stage camera.
    const Pig::PigParts parts = Stage(scene, shop);
    // The centre of the preview, shared by the rectangle and its frame. The turn buttons take only
    // the x from it; their height of 660 is fixed and has to be changed by hand if the preview
    // moves up or down.
    const Vector2 at{350, 360};
    UI::RectTransform* view = S::Rect("Preview", w, {0, 0}, at, kPreviewSize);
    auto* viewport = view->gameObject()->AddComponent<PreviewViewport>();
    viewport->stage = shop.stage;
    viewport->camera = shop.camera;
    // A frame of four bars: the inside stays open for the stage camera's picture.
    for (auto [name, pos, size] :
         {std::tuple{"FrameTop", Vector2{at.x, at.y - kPreviewSize.y / 2 - 3},
                     Vector2{kPreviewSize.x + 12, 6}},
          std::tuple{"FrameBottom", Vector2{at.x, at.y + kPreviewSize.y / 2 + 3},
                     Vector2{kPreviewSize.x + 12, 6}},
          std::tuple{"FrameLeft", Vector2{at.x - kPreviewSize.x / 2 - 3, at.y},
                     Vector2{6, kPreviewSize.y + 12}},
          std::tuple{"FrameRight", Vector2{at.x + kPreviewSize.x / 2 + 3, at.y},
                     Vector2{6, kPreviewSize.y + 12}}})
        S::Icon(name, w, {0, 0}, pos, size, nullptr, kFrame);

    shop.turnLeft = Arrow("TurnLeft", w, {at.x - 120, 660}, "<", {120, 64});
    shop.turnRight = Arrow("TurnRight", w, {at.x + 120, 660}, ">", {120, 64});
    auto* rotation = shop.window->AddComponent<CustomizationCharacterRotation>();
    rotation->rotationObj = shop.pig;
    rotation->rotationSpeed = 160;
    rotation->idleSpeed = 18;
    // The rotation gets event triggers added to the arrows, not the buttons themselves, since a
    // turn lasts as long as an arrow is held instead of happening once per click.
    rotation->leftButton =
        shop.turnLeft->gameObject()->AddComponent<Quorvale::Utils::EventTriggerCallbacks>();
    rotation->rightButton =
        shop.turnRight->gameObject()->AddComponent<Quorvale::Utils::EventTriggerCallbacks>();
    shop.rotation = rotation;

    UI::Image* panel = S::Panel("Categories", w, {0, 0}, {950, 370}, {580, 540});
    Engine::Transform* p = panel->transform();
    shop.skins = CategoryRow("Skins", p, 0, LocKey("skins"), UiSprites::Palette());
    shop.armor = CategoryRow("Armor", p, 1, LocKey("armor"), UiSprites::Shield());
    shop.weapons = CategoryRow("Weapons", p, 2, LocKey("weapons"), UiSprites::Hammer());
    shop.helmets = CategoryRow("Helmets", p, 3, LocKey("helmets"), UiSprites::Helmet());

    // The skin page is wired on its own because its fields differ from those of the dress pages:
    // it takes the pig's skin renderers, where they take the pig's transform.
    auto* skin = shop.window->AddComponent<CustomizationSkinController>();
    skin->leftButtonChangeSkin = shop.skins.left;
    skin->rightButtonChangeSkin = shop.skins.right;
    skin->buySkinButton = shop.skins.buy;
    skin->priceText = shop.skins.price;
    skin->nameText = shop.skins.name;
    for (auto* renderer : parts.skin)
        skin->playerSkinnedRenderers.emplace_back(renderer);
    shop.skinPage = skin;

    // The armor, weapon and helmet pages are all passed as CustomizationDressController, so one
    // function fills the fields they share. Another category of that kind needs a row, a page and
    // a call of this.
    auto wire = [&](CustomizationDressController* page, const CustomizationShop::Row& row) {
        page->characterTransform = shop.pig;
        page->leftButtonChangeDress = row.left;
        page->rightButtonChangeDress = row.right;
        page->buyDressButton = row.buy;
        page->dressPriceText = row.price;
        page->dressNameText = row.name;
    };
    shop.armorPage = shop.window->AddComponent<CustomizationArmorController>();
    wire(shop.armorPage, shop.armor);
    shop.weaponPage = shop.window->AddComponent<CustomizationWeaponController>();
    wire(shop.weaponPage, shop.weapons);
    shop.helmetPage = shop.window->AddComponent<CustomiztionHelmetController>();
    wire(shop.helmetPage, shop.helmets);

    // Switched off only after all the wiring is done. PreviewViewport turns the stage on again
    // when the window is shown, so the owner has just the window to switch.
    shop.window->SetActive(false);
    shop.stage->SetActive(false);
    return shop;
}

// The save goes through the skin page alone; the other three pages are not called. For a shop that
// was never built skinPage is null and nothing happens.
void SaveCustomization(const CustomizationShop& shop) {
    if (shop.skinPage != nullptr) {
        shop.skinPage->SaveOnExit();
    }
}

}  // namespace Content
