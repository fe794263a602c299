/*
 * Builds the upgrade panel and the two templates it is filled from, one for a row and one for a
 * level pip. The templates are registered by name with the content; AddUpgradeShop then lays out
 * the hidden panel and hands its parts and the row template to an UpgradeController. Each row
 * carries an UpgradeElement that holds its texts, its buy button and the pip template. The
 * templates must be registered before rows or pips are instantiated.
 */
#include "content/Menu/UpgradeShop.h"

#include "content/Common/UiSprites.h"
#include "content/ContentRegistry.h"
#include "content/Menu/ShopUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/Upgrades/UpgradeController.h"
#include "game/Menu/Upgrades/UpgradeElement.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Vector2;
using Localization::LocKey;
namespace UI = Engine::UI;
namespace S = ShopUi;

constexpr Vector2 kPanelSize{1100, 650};
constexpr Vector2 kRowSize{1040, 84};
constexpr float kRowSpacing = 5;
constexpr Vector2 kPipSize{16, 24};
const Color kPipOff{0.80f, 0.76f, 0.72f, 1};
const Color kPipOn{0.30f, 0.78f, 0.36f, 1};
const Color kIconBack{0.93f, 0.42f, 0.55f, 1};

// Elements are placed left to right in a row 1040 wide: icon, texts from 100 to 550, pips from 570
// to 770, price around 860 and the buy button from 935 to 1035. Widening one means moving its
// neighbours.
void BuildRow(Engine::GameObject& root) {
    auto* rect = root.AddComponent<UI::RectTransform>();
    rect->SetAnchored({0, 0}, {0, 0}, kRowSize, {0, 0});
    root.AddComponent<UI::Image>()->color = S::kRow;
    auto* layout = root.AddComponent<UI::LayoutElement>();
    // Tells the column's layout group how high the row wants to be.
    layout->preferredHeight = kRowSize.y;
    Engine::Transform* t = root.transform();

    auto* row = root.AddComponent<Quorvale::Menu::Upgrades::UpgradeElement>();
    S::Icon("IconBack", t, {0, 0.5f}, {46, 0}, {68, 68}, UiSprites::Disc(), kIconBack);
    // Has no sprite yet, as the template is shared by all upgrades; the element keeps the
    // reference so that each row can get its own.
    row->avatar = S::Icon("Icon", t, {0, 0.5f}, {46, 0}, {46, 46}, nullptr, Color::White());
    row->nameText =
        S::Text("Name", t, {0, 0}, {100, 8}, {440, 32}, 26, S::kInk, UI::TextAnchor::MiddleLeft);
    // Text() places by the centre. With the pivot at the top left, the position {100, 8} becomes
    // the text's corner instead.
    row->nameText.get()->GetComponent<UI::RectTransform>()->pivot = {0, 0};
    UI::Text* desc = S::Text("Description", t, {0, 0}, {100, 40}, {450, 42}, 16, S::kMuted,
                             UI::TextAnchor::UpperLeft);
    desc->wrap = true;
    desc->GetComponent<UI::RectTransform>()->pivot = {0, 0};
    row->descriptionText = desc;

    // The pivot at the left edge makes 570 the start of the strip. Ten pips of 16 with gaps of 4
    // take 10 * 16 + 9 * 4 = 196 of its 200 units; an eleventh would not fit.
    UI::RectTransform* pips = S::Rect("Pips", t, {0, 0.5f}, {570, 0}, {200, kPipSize.y}, {0, 0.5f});
    auto* group = pips->gameObject()->AddComponent<UI::HorizontalLayoutGroup>();
    group->spacing = 4;
    group->childAlignment = UI::TextAnchor::MiddleLeft;
    row->indicatorContainer = pips->transform();
    row->indicatorPrefab = Engine::ObjectTemplate(kUpgradePipTemplate);

    row->priceText = S::Price("Price", t, {0, 0.5f}, {860, 0}, 26);
    row->buyButton =
        S::Button("Buy", t, LocKey("buy"), {0, 0.5f}, {985, 0}, {100, 58}, S::kGreen, 26);
}

void BuildPip(Engine::GameObject& root) {
    auto* rect = root.AddComponent<UI::RectTransform>();
    rect->SetAnchored({0, 0}, {0, 0}, kPipSize, {0, 0});
    auto* back = root.AddComponent<UI::Image>();
    back->color = kPipOff;
    back->raycastTarget = false;
    // The lit part is 4 smaller than the pip each way, so 2 units of the unlit colour stay visible
    // as a border.
    S::Icon("Enabled", root.transform(), {0.5f, 0.5f}, {0, 0}, kPipSize - Vector2(4, 4), nullptr,
            kPipOn);
}

}  // namespace

UpgradeShop AddUpgradeShop(Engine::Transform* canvas, UI::Button* openButton, bool pauseGame) {
    UpgradeShop shop;
    // A shade over the whole screen keeps pointers off what lies behind the panel.
    UI::Image* shade =
        S::Panel("UpgradeShop", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720}, S::kShade);
    // Lets the shade cover canvases that are not exactly 1280x720.
    shade->GetComponent<UI::RectTransform>()->SetStretch();
    shop.panel = shade->gameObject();
    Engine::Transform* root = shade->transform();
    UI::Image* panel = S::Panel("Panel", root, {0.5f, 0.5f}, {0, 0}, kPanelSize);
    Engine::Transform* p = panel->transform();

    S::Icon("TitleIcon", p, {0, 0}, {60, 44}, {50, 50}, UiSprites::ArrowUp(), S::kPink);
    S::KeyText("Title", p, LocKey("upgrades"), {0, 0}, {300, 44}, {440, 60}, 44, S::kInk,
               UI::TextAnchor::MiddleLeft);
    // The shade covers the scene's own wallet, so the panel shows the money itself.
    UI::Image* wallet = S::Panel("Wallet", p, {1, 0}, {-250, 44}, {200, 56}, S::kInk);
    shop.money = S::Price("Money", wallet->transform(), {0.5f, 0.5f}, {0, 0}, 32);
    shop.money->color = S::kCoin;
    // Made without a caption; the X is added as literal text because it needs no translation.
    shop.close = S::Button("Close", p, {}, {1, 0}, {-70, 44}, {64, 64}, S::kPink);
    S::Text("X", shop.close->transform(), {0.5f, 0.5f}, {0, -2}, {64, 64}, 38, Color::White())
        ->SetText("X");

    // Six rows need 6 * 84 + 5 * 5 = 529 of the 540 units. The area starts at 90 and ends at 630,
    // within the panel's height of 650; a seventh row would run out of it.
    UI::RectTransform* rows = S::Rect("Rows", p, {0.5f, 0}, {0, 90}, {kRowSize.x, 540}, {0.5f, 0});
    auto* column = rows->gameObject()->AddComponent<UI::VerticalLayoutGroup>();
    column->spacing = kRowSpacing;
    column->childControlWidth = true;
    shop.rows = rows->transform();

    // The panel starts hidden; the controller sits on an object that stays active, so that
    // the open button is wired on the first frame.
    Engine::GameObject* keeper =
        Engine::GameObject::Create("UpgradeShopController", canvas->gameObject()->scene());
    keeper->transform()->SetParent(canvas, false);
    auto* controller = keeper->AddComponent<Quorvale::Menu::Upgrades::UpgradeController>();
    controller->upgradePrefab = Engine::ObjectTemplate(kUpgradeRowTemplate);
    controller->container = shop.rows;
    controller->upgradeGameobject = shop.panel;
    // May be null, when the caller has no button that opens the panel.
    controller->openButton = openButton;
    controller->closeButton = shop.close;
    controller->moneyText = shop.money;
    // Only a shop that pauses gets a time controller; otherwise `time` is left as it was.
    if (pauseGame) {
        controller->time = keeper->AddComponent<Quorvale::Game::GameTimeController>();
    }
    shop.controller = controller;
    // Hidden last, once all parts are built and handed to the controller.
    shop.panel->SetActive(false);
    return shop;
}

void RegisterUpgradeShopTemplates() {
    Engine::Templates::Register(kUpgradeRowTemplate, BuildRow);
    Engine::Templates::Register(kUpgradePipTemplate, BuildPip);
}

namespace {
SNOUT_CONTENT_REGISTRATION(RegisterUpgradeShopTemplates);
}

}  // namespace Content
