// The customization shop: browsing in a ring, wearing what is owned, buying at the edge of
// the money, the preview model, the save on close, and the turntable.
#include <cmath>

#include "content/Menu/CustomizationShop.h"
#include "content/Pig/PigModel.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/Game/Player/EventTriggerCallbacks.h"
#include "game/Menu/Customization/CustomizationArmorController.h"
#include "game/Menu/Customization/CustomizationCharacterRotation.h"
#include "game/Menu/Customization/CustomizationSkinController.h"
#include "game/Menu/Customization/CustomizationWeaponController.h"
#include "game/Menu/Customization/CustomiztionHelmetController.h"
#include "game/Menu/Customization/DressParts.h"
#include "game/Menu/Customization/WrapIndex.h"
#include "shops/ShopFixture.h"

namespace ShopTest {
namespace {

// Signed shortest turn in degrees, from -180 up to but not including 180. From 350 to 10 gives
// -340 + 540 = 200, then 200 - 180 = 20; from 10 to 350 gives 880, which leaves 160 and so -20.
// Adding 540 keeps the fmod argument positive for two yaws less than a full turn apart.
float DeltaAngle(float from, float to) {
    return std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
}

class CustomizationShopTest : public ShopFixture {
protected:
    // Builds the shop and shows its window, then ticks so the pages can start. Worn indexes are
    // set before this call, so the pages open on them.
    void Open() {
        shop = Content::AddCustomizationShop(*Engine::SceneManager::GetActiveScene(),
                                             canvasObject->transform());
        shop.window->SetActive(true);
        Tick();
    }
    // Reads the part's own active flag, so hidden parents do not matter. False also covers a name
    // that the pig does not have.
    bool PartShown(const char* name) {
        Engine::Transform* t = Menu::Customization::FindDressPart(shop.pig, name);
        return t != nullptr && t->gameObject()->activeSelf();
    }
    Content::CustomizationShop shop;
};

TEST_F(CustomizationShopTest, ArrowsStepThroughTheCategoryInARing) {
    Open();
    ASSERT_EQ(Dress().armor.size(), 3u);
    EXPECT_EQ(shop.armorPage->CurrentIndex(), 0);
    // One step left of index 0 wraps to 2, the last of three.
    TapButton(shop.armor.left);
    EXPECT_EQ(shop.armorPage->CurrentIndex(), 2);
    EXPECT_TRUE(PartShown(Content::Pig::kArmorSpikes));
    EXPECT_FALSE(PartShown(Content::Pig::kArmorBand));
    TapButton(shop.armor.right);
    EXPECT_EQ(shop.armorPage->CurrentIndex(), 0);
    TapButton(shop.armor.right);
    TapButton(shop.armor.right);
    EXPECT_EQ(shop.armorPage->CurrentIndex(), 2);
    TapButton(shop.armor.right);
    EXPECT_EQ(shop.armorPage->CurrentIndex(), 0);
    // An index past the end goes to the first item, not to the remainder: 5 in a list of 3 gives
    // 0, where 5 % 3 would give 2.
    EXPECT_EQ(Menu::Customization::WrapIndex(5, 3), 0);
    EXPECT_EQ(Menu::Customization::WrapIndex(-1, 3), 2);
}

// An owned item is worn as soon as it is shown; one not owned shows its price and leaves
// the worn item alone, and closing then saves the last owned item shown.
TEST_F(CustomizationShopTest, BrowsingWearsOwnedItemsOnly) {
    // Items 0 and 2 are now owned while 1 and 3 are not, so stepping right alternates between the
    // two cases.
    Dress().helmets[2].bought = true;
    SetMoney(0);
    Open();
    TapButton(shop.helmets.right);  // the cap, not owned
    EXPECT_EQ(shop.helmetPage->CurrentIndex(), 1);
    EXPECT_EQ(Dress().helmetCurrentIndex, 0);
    EXPECT_TRUE(Shown(shop.helmets.buy));
    // The button is shown because the cap can be bought, but disabled because the balance of 0 is
    // below its price of 120.
    EXPECT_FALSE(shop.helmets.buy->interactable());
    EXPECT_EQ(shop.helmets.price->text(), "120");
    EXPECT_TRUE(PartShown(Content::Pig::kHelmetCap));
    TapButton(shop.helmets.right);  // the viking helm, owned
    EXPECT_EQ(Dress().helmetCurrentIndex, 2);
    EXPECT_FALSE(Shown(shop.helmets.buy));
    TapButton(shop.helmets.right);  // the crown, not owned
    EXPECT_EQ(Dress().helmetCurrentIndex, 2);
    // The skin page does the saving although the change was made on the helmet page, so one call
    // has to cover all categories.
    shop.skinPage->SaveOnExit();
    auto file = SavedFile();
    ASSERT_TRUE(file.ok()) << file.error;
    EXPECT_EQ(dynamic_cast<Data::CustomizationSaveData&>(*file.records[1]).helmetCurrentIndex, 2);
}

TEST_F(CustomizationShopTest, ExactMoneyBuysWearsAndSaves) {
    // Exactly the price of the cap, so the check must accept a balance equal to the price; the
    // purchase then leaves 0.
    SetMoney(120);
    Open();
    TapButton(shop.helmets.right);
    ASSERT_TRUE(shop.helmets.buy->interactable());
    TapButton(shop.helmets.buy);
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Dress().helmets[1].bought);
    EXPECT_EQ(Dress().helmetCurrentIndex, 1);
    EXPECT_FALSE(Shown(shop.helmets.buy));
    auto file = SavedFile();
    ASSERT_TRUE(file.ok()) << file.error;
    auto& saved = dynamic_cast<Data::CustomizationSaveData&>(*file.records[1]);
    EXPECT_EQ(saved.helmetCurrentIndex, 1);
    // One byte per helmet in catalogue order: the free first item and the cap just bought.
    EXPECT_EQ(saved.boughtHelmet, (std::vector<std::uint8_t>{1, 1, 0, 0}));
    EXPECT_EQ(SavedGold(), 0);
    // A tap where the button was buys nothing more.
    TapButton(shop.helmets.buy);
    EXPECT_EQ(Money(), 0);
}

TEST_F(CustomizationShopTest, SkinsGoOnThePreviewAndAreBoughtLikeItems) {
    // One short of the 150 the skin costs. The preview still shows the skin, but the button stays
    // disabled.
    SetMoney(149);
    Open();
    TapButton(shop.skins.right);
    const auto& mint = Dress().skins[1];
    auto* body = shop.pig->Find("Body")->gameObject()->GetComponent<Engine::Render::MeshRenderer>();
    EXPECT_EQ(body->material, mint.material);
    EXPECT_FALSE(shop.skins.buy->interactable());
    // Money arriving while the screen is open (a free prize) makes the item affordable.
    SetMoney(150);
    // No arrow is tapped after the balance changes, so the page has to follow the money by itself.
    EXPECT_TRUE(shop.skins.buy->interactable());
    TapButton(shop.skins.buy);
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Dress().skins[1].bought);
    EXPECT_EQ(Dress().skinCurrentIndex, 1);
    EXPECT_EQ(shop.skins.name->text(), "Mint");
}

TEST_F(CustomizationShopTest, AnItemWithoutAPartHidesTheWholeCategory) {
    for (auto& h : Dress().helmets)
        h.bought = true;
    Dress().helmetCurrentIndex = 3;
    Open();
    EXPECT_TRUE(PartShown(Content::Pig::kHelmetCrown));
    // Index 3 is the last helmet, so the step wraps to item 0, which has no part. Showing it must
    // hide the crown as well, not just skip the missing part.
    TapButton(shop.helmets.right);  // wraps to "no helmet"
    EXPECT_EQ(Dress().helmetCurrentIndex, 0);
    for (const char* part :
         {Content::Pig::kHelmetCap, Content::Pig::kHelmetViking, Content::Pig::kHelmetCrown})
        EXPECT_FALSE(PartShown(part)) << part;
}

TEST_F(CustomizationShopTest, TurntableTurnsOnlyWhileHeldAndSwitchesDirection) {
    Open();
    // Without idle turning, any change in yaw comes from the buttons.
    shop.rotation->idleSpeed = 0;
    auto yaw = [&] { return Engine::EulerAngles(shop.pig->localRotation()).y; };
    const float start = yaw();
    Tick(10);
    EXPECT_NEAR(yaw(), start, 1e-3f);
    auto* right = shop.turnRight->GetComponent<Utils::EventTriggerCallbacks>();
    auto* left = shop.turnLeft->GetComponent<Utils::EventTriggerCallbacks>();
    shop.rotation->RotateButtonStateChanged(right, true);
    Tick(6);
    const float turned = yaw();
    EXPECT_GT(DeltaAngle(start, turned), 5.0f);
    // Right is never released, so this checks that the latest press decides the direction.
    // DeltaAngle keeps the comparison right when the yaw passes 360.
    shop.rotation->RotateButtonStateChanged(left, true);
    Tick(6);
    EXPECT_LT(DeltaAngle(turned, yaw()), -5.0f);
    // Releasing left stops the turn altogether; the earlier press of right does not take over
    // again.
    shop.rotation->RotateButtonStateChanged(left, false);
    const float stopped = yaw();
    Tick(10);
    EXPECT_NEAR(yaw(), stopped, 1e-3f);
}

TEST_F(CustomizationShopTest, PreviewCameraSeesOnlyTheStageAndOnlyWhileOpen) {
    Open();
    EXPECT_TRUE(shop.stage->activeSelf());
    // The mask is a single bit, so the camera draws the preview layer and nothing else.
    EXPECT_EQ(shop.camera->cullingMask, 1u << Content::kPreviewLayer);
    EXPECT_EQ(shop.pig->gameObject()->layer(), Content::kPreviewLayer);
    EXPECT_GT(shop.camera->rect.width, 0.2f);
    EXPECT_LT(shop.camera->rect.XMax(), 0.6f);
    shop.window->SetActive(false);
    EXPECT_FALSE(shop.stage->activeSelf());
}

}  // namespace
}  // namespace ShopTest
