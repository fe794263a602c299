/*
 * Builds the free prize panel from back to front: shade, panel, dial, gift, and last the prize
 * window that lies over them. The images, texts and buttons that change while it is open are given
 * to a FreePrizeManager on the panel object. The same pointers go back to the caller, together
 * with the manager.
 */
#include "content/Menu/FreePrizePanel.h"

#include "content/Common/UiSprites.h"
#include "content/Menu/ShopUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Localization/LocKey.h"
#include "game/Menu/FreePrize/FreePrizeManager.h"

namespace Content {

namespace {
using Engine::Color;
using Engine::Vector2;
using Localization::LocKey;
namespace UI = Engine::UI;
namespace S = ShopUi;

const Color kDial{0.86f, 0.82f, 0.78f, 1};
const Color kDialFill{0.98f, 0.70f, 0.25f, 1};
const Color kGiftEmpty{0.70f, 0.64f, 0.62f, 1};
const Color kGiftFull{0.93f, 0.30f, 0.45f, 1};

// Makes the image fill radially over the full circle and returns it, so that the call can be
// wrapped around S::Icon. How much is filled is not set here.
UI::Image* Filled(UI::Image* image) {
    image->type = UI::ImageType::Filled;
    image->fillMethod = UI::FillMethod::Radial360;
    return image;
}
}  // namespace

FreePrizePanel AddFreePrize(Engine::Transform* canvas) {
    FreePrizePanel out;
    UI::Image* shade = S::Panel("FreePrize", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720}, S::kShade);
    shade->GetComponent<UI::RectTransform>()->SetStretch();
    out.panel = shade->gameObject();
    UI::Image* panel = S::Panel("Panel", shade->transform(), {0.5f, 0.5f}, {0, 0}, {560, 600});
    Engine::Transform* p = panel->transform();

    S::KeyText("Title", p, LocKey("freePrize"), {0.5f, 0}, {0, 56}, {500, 64}, 44);
    // This button gets no listener here and is not passed to the manager; it is handed back so
    // that the caller can connect it.
    out.close = S::Button("Close", p, {}, {1, 0}, {-50, 50}, {60, 60}, S::kPink);
    S::Text("X", out.close->transform(), {0.5f, 0.5f}, {0, -2}, {60, 60}, 36, Color::White())
        ->SetText("X");

    // The dial: an empty face, the elapsed part of the hour swept over it like a clock hand,
    // and the gift on top, filling the same way.
    S::Icon("Dial", p, {0.5f, 0}, {0, 250}, {290, 290}, UiSprites::Disc(), kDial);
    out.clock = Filled(
        S::Icon("DialFill", p, {0.5f, 0}, {0, 250}, {290, 290}, UiSprites::Disc(), kDialFill));
    // At 300 across, the ring reaches 5 units past the 290 dial on each side and so covers the
    // edge of both discs.
    S::Icon("Ring", p, {0.5f, 0}, {0, 250}, {300, 300}, UiSprites::Ring(), S::kInk);
    // Two gifts of the same size share one spot: the grey one stays whole, and the coloured one
    // made after it hides as much of it as is filled. The two dial discs work the same way.
    S::Icon("GiftShadow", p, {0.5f, 0}, {0, 250}, {170, 170}, UiSprites::Gift(), kGiftEmpty);
    out.gift =
        Filled(S::Icon("Gift", p, {0.5f, 0}, {0, 250}, {170, 170}, UiSprites::Gift(), kGiftFull));
    S::Icon("ClockIcon", p, {0.5f, 0}, {-60, 438}, {40, 40}, UiSprites::Clock(), S::kInk);
    out.timeLeft = S::Text("TimeLeft", p, {0.5f, 0}, {58, 438}, {160, 48}, 38, S::kInk,
                           UI::TextAnchor::MiddleLeft);
    out.claim =
        S::Button("Claim", p, LocKey("claimPrize"), {0.5f, 0}, {0, 530}, {300, 76}, S::kGreen, 32);

    // The prize window over the panel.
    UI::Image* prize = S::Panel("PrizeWindow", p, {0.5f, 0.5f}, {0, 0}, {460, 360}, S::kRow);
    out.prizeWindow = prize->gameObject();
    Engine::Transform* w = prize->transform();
    S::Icon("Burst", w, {0.5f, 0}, {0, 120}, {200, 200}, UiSprites::Burst(), S::kCoin);
    S::Icon("Gift", w, {0.5f, 0}, {0, 120}, {110, 110}, UiSprites::Gift(), kGiftFull);
    S::KeyText("YouGot", w, LocKey("yourPrize"), {0.5f, 0}, {0, 40}, {420, 50}, 32);
    out.prize = S::Price("Prize", w, {0.5f, 0}, {0, 240}, 44);
    out.prizeOk = S::Button("Ok", w, LocKey("ok"), {0.5f, 0}, {0, 310}, {200, 64}, S::kBlue, 30);
    // Only this inner window starts hidden. The panel around it is returned active, so a caller
    // that does not want it on screen at once has to hide it.
    out.prizeWindow->SetActive(false);

    auto* manager = out.panel->AddComponent<Quorvale::Menu::FreePrize::FreePrizeManager>();
    manager->imageBackground = out.clock;
    manager->freePrizeIcon = out.gift;
    manager->timeRewardText = out.timeLeft;
    manager->rewardObject = out.prizeWindow;
    manager->getRewardButton = out.claim;
    manager->prizeText = out.prize;
    manager->closePrizeMenuButton = out.prizeOk;
    out.manager = manager;
    return out;
}

}  // namespace Content
