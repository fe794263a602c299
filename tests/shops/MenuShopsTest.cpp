// The shops and the free prize as the player meets them: screens of the "menu" scene, opened
// by the main screen's buttons and left with their back buttons, paying and saving as they go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/Content.h"
#include "content/Menu/CustomizationShop.h"
#include "engine/core/BackgroundFileWriter.h"
#include "engine/render/Camera.h"
#include "game/Ad/AdScript.h"
#include "game/Ad/ConsentRegion.h"
#include "game/Ad/OpenGDPRSettings.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Data/CustomizationSaveData.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Data/UpgradeSaveData.h"
#include "game/Menu/FreePrize/FreePrizeManager.h"
#include "game/Menu/Upgrades/UpgradeController.h"
#include "ui/UiFixture.h"

namespace {

using namespace Engine;
using namespace Quorvale;

class MenuShopsTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BuildInfo::SetDevelopmentBuildOverride(0);
        Ad::SetAdScript(Ad::AdScript::Watch);
        Content::RegisterAll();
        BeforeMenu();
        SceneManager::LoadScene("menu");
        Tick(3);
        game = Data::GameData::Instance();
        ASSERT_NE(game, nullptr);
        game->moneyData->SetMoney(1000);
    }
    void TearDown() override {
        Ad::SetAdScript(Ad::AdScript::Player);
        UiTest::TearDown();
    }
    // Outside the consent region unless a test says otherwise, whatever the machine's locale.
    virtual void BeforeMenu() { Preferences::SetString(Ad::kConsentRegionKey, "outside"); }

    // An active object by name, or the named path below it.
    static GameObject* Shown(const std::string& name, const std::string& path = {}) {
        GameObject* go = GameObject::Find(name);
        if (go == nullptr || path.empty())
            return go;
        Transform* t = go->transform()->Find(path);
        return t != nullptr && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
    }
    static bool IsShown(const std::string& name) { return Shown(name) != nullptr; }
    void Press(const std::string& name, const std::string& path = {}) {
        GameObject* go = Shown(name, path);
        ASSERT_NE(go, nullptr) << name << "/" << path << " is not on screen";
        auto* b = go->GetComponent<UI::Button>();
        ASSERT_NE(b, nullptr);
        const Render::Rect r = go->GetComponent<UI::RectTransform>()->ScreenRect();
        Tap(r.x + r.width / 2, r.y + r.height / 2);
        Tick();
    }

    Data::SaveFileFormat::Decoded SavedFile() const {
        Engine::FlushAllFileWrites();  // saves land in the background
        std::ifstream in(Data::SaveData::FullPath(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return Data::SaveFileFormat::Decode(bytes);
    }
    int SavedGold() const {
        auto file = SavedFile();
        return file.ok() ? dynamic_cast<Data::MoneySaveData&>(*file.records[3]).gold : -1;
    }
    int Money() const { return game->moneyData->Money(); }

    Data::GameData* game = nullptr;
};

TEST_F(MenuShopsTest, TheCatalogueFillsTheGameDataOfTheMenu) {
    auto& dress = *game->customiztionData;
    EXPECT_GE(dress.skins.size(), 4u);
    EXPECT_GE(dress.armor.size(), 3u);
    EXPECT_GE(dress.weapons.size(), 3u);
    EXPECT_GE(dress.helmets.size(), 4u);
}

TEST_F(MenuShopsTest, UpgradeShopBuysSavesAndGoesBack) {
    ASSERT_TRUE(IsShown("MainScreenWindow"));
    Press("UpgradeShopButton");
    ASSERT_TRUE(IsShown("UpgradeShop"));
    EXPECT_FALSE(IsShown("MainScreenWindow"));
    auto* controller = FindObjectOfType<Menu::Upgrades::UpgradeController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->Rows().size(), 6u);

    GameObject* row = controller->Rows()[0].get();
    const std::string name = row->name();
    ASSERT_NE(row->transform()->Find("Buy"), nullptr);
    const Render::Rect r =
        row->transform()->Find("Buy")->GetComponent<UI::RectTransform>()->ScreenRect();
    Tap(r.x + r.width / 2, r.y + r.height / 2);
    Tick();
    EXPECT_EQ(Money(), 900);
    EXPECT_EQ((*game->upgradeData)[0].CurrentUpgradeLevel(), 1);
    EXPECT_EQ(SavedGold(), 900);
    auto file = SavedFile();
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(dynamic_cast<Data::UpgradeSaveData&>(*file.records[0]).currentUpgradeLevel[0], 1);

    Press("UpgradeShop", "Panel/Close");
    EXPECT_FALSE(IsShown("UpgradeShop"));
    EXPECT_TRUE(IsShown("MainScreenWindow"));
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the menu's shop never stops the clock
}

TEST_F(MenuShopsTest, CustomizationPreviewIsNotHiddenAndClosingSavesTheOutfit) {
    Press("CustomizationShopButton");
    ASSERT_TRUE(IsShown("CustomizationShop"));
    EXPECT_FALSE(IsShown("MainScreenWindow"));
    ASSERT_TRUE(IsShown("CustomizationStage"));
    GameObject* preview = Shown("CustomizationShop", "Preview");
    ASSERT_NE(preview, nullptr);
    auto* previewCamera = Shown("PreviewCamera")->GetComponent<Render::Camera>();
    ASSERT_NE(previewCamera, nullptr);
    EXPECT_TRUE(previewCamera->enabled());

    // The preview camera draws under the UI: no visible UI image may lie over its window, and
    // the menu camera neither draws the stage nor paints a sky over the backdrop colour.
    const Render::Rect view = preview->GetComponent<UI::RectTransform>()->ScreenRect();
    for (auto* image : FindObjectsOfType<UI::Image>()) {
        if (image->color.a <= 0.01f)
            continue;
        const Render::Rect r = image->GetComponent<UI::RectTransform>()->ScreenRect();
        const bool overlaps = r.x < view.x + view.width - 1 && view.x + 1 < r.x + r.width &&
                              r.y < view.y + view.height - 1 && view.y + 1 < r.y + r.height;
        EXPECT_FALSE(overlaps) << image->gameObject()->name() << " covers the preview";
    }
    auto* menuCamera = GameObject::FindWithTag("MainCamera")->GetComponent<Render::Camera>();
    EXPECT_EQ(menuCamera->cullingMask & (1u << Content::kPreviewLayer), 0u);
    EXPECT_EQ(menuCamera->clearFlags, Render::ClearMode::SolidColor);

    // Step to the second skin and buy it: paid and saved at once.
    const int price = game->customiztionData->skins[1].price;
    Press("CustomizationShop", "Categories/Skins/Next");
    Press("CustomizationShop", "Categories/Skins/Buy");
    EXPECT_EQ(Money(), 1000 - price);
    EXPECT_EQ(SavedGold(), 1000 - price);
    // Browsing onto an owned helmet wears it; only closing the screen writes that.
    game->customiztionData->helmets[2].bought = true;
    Press("CustomizationShop", "Categories/Helmets/Next");
    Press("CustomizationShop", "Categories/Helmets/Next");
    EXPECT_EQ(game->customiztionData->helmetCurrentIndex, 2);
    {
        auto file = SavedFile();
        ASSERT_TRUE(file.ok());
        EXPECT_EQ(dynamic_cast<Data::CustomizationSaveData&>(*file.records[1]).helmetCurrentIndex,
                  0);
    }

    Press("CustomizationShop", "Close");
    EXPECT_FALSE(IsShown("CustomizationShop"));
    EXPECT_FALSE(IsShown("CustomizationStage"));
    EXPECT_TRUE(IsShown("MainScreenWindow"));
    auto file = SavedFile();
    ASSERT_TRUE(file.ok());
    const auto& saved = dynamic_cast<Data::CustomizationSaveData&>(*file.records[1]);
    EXPECT_EQ(saved.skinCurrentIndex, 1);
    EXPECT_EQ(saved.helmetCurrentIndex, 2);
}

// The prize's timer stops while its screen is hidden and must run again when it is shown.
TEST_F(MenuShopsTest, FreePrizeScreenPaysAndItsClockRunsAfterReopening) {
    Press("FreePrizeButton");
    ASSERT_TRUE(IsShown("FreePrize"));
    auto* prize = FindObjectOfType<Menu::FreePrize::FreePrizeManager>();
    ASSERT_NE(prize, nullptr);
    auto now = std::chrono::system_clock::now();
    prize->now = [&now] { return now; };
    Tick(2);
    Press("FreePrize", "Panel/Claim");
    EXPECT_EQ(Money(), 1000 + prize->LastPrize());
    EXPECT_EQ(SavedGold(), Money());
    Press("FreePrize", "Panel/PrizeWindow/Ok");
    Press("FreePrize", "Panel/Close");
    EXPECT_FALSE(IsShown("FreePrize"));
    EXPECT_TRUE(IsShown("MainScreenWindow"));

    now += std::chrono::minutes(30);
    Press("FreePrizeButton");
    RunFor(1.2f);
    // Half an hour left (the stored claim time keeps whole seconds).
    const std::string left = prize->timeRewardText->text();
    EXPECT_TRUE(left == "30:00" || left == "29:59") << left;
    EXPECT_FALSE(prize->getRewardButton->interactable());
}

TEST_F(MenuShopsTest, MenuRewardedVideoPaysFortyTimesTheMultiplierAndSaves) {
    (*game->upgradeData->GetUpgradeByName("yellowBottleUpgrName")).SetCurrentUpgradeLevel(3);
    Press("FreePrizeButton");
    RunFor(6);  // the consent check and the first video load
    GameObject* button = Shown("FreePrize", "Panel/MenuRewardButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetComponent<UI::Button>()->interactable());
    Press("FreePrize", "Panel/MenuRewardButton");
    RunFor(8);  // the scripted player watches to the end
    EXPECT_EQ(Money(), 1000 + 120);
    EXPECT_EQ(SavedGold(), 1120);
}

TEST_F(MenuShopsTest, UpgradeShopRewardedVideoPaysIntoTheMoney) {
    Press("UpgradeShopButton");
    RunFor(6);
    GameObject* button = Shown("UpgradeShop", "Panel/UpgradeRewardButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetComponent<UI::Button>()->interactable());
    Press("UpgradeShop", "Panel/UpgradeRewardButton");
    RunFor(8);
    EXPECT_EQ(Money(), 1040);
    EXPECT_EQ(SavedGold(), 1040);  // the button saves after paying
}

// Outside the consent region the settings offer no privacy button.
TEST_F(MenuShopsTest, OutsideTheConsentRegionThePrivacyButtonStaysHidden) {
    RunFor(3);  // the consent check
    Press("SettingsButton");
    ASSERT_TRUE(IsShown("SettingsScreenWindow"));
    Tick(2);
    EXPECT_NE(FindObjectOfType<Ad::OpenGDPRSettings>(), nullptr);
    EXPECT_EQ(Shown("SettingsScreenWindow", "SettingsPanel/PrivacySettings"), nullptr);
}

class MenuInConsentRegionTest : public MenuShopsTest {
protected:
    void BeforeMenu() override { Preferences::SetString(Ad::kConsentRegionKey, "inside"); }
};

// Inside it the button shows in the settings, and opening the screen refreshes it.
TEST_F(MenuInConsentRegionTest, SettingsShowThePrivacyButtonAndRefreshItOnOpening) {
    RunFor(3);
    Press("SettingsButton");
    Tick(2);
    GameObject* privacy = Shown("SettingsScreenWindow", "SettingsPanel/PrivacySettings");
    ASSERT_NE(privacy, nullptr);
    privacy->SetActive(false);
    Press("SettingsScreenWindow", "BackButton");
    Press("SettingsButton");
    EXPECT_NE(Shown("SettingsScreenWindow", "SettingsPanel/PrivacySettings"), nullptr);
}

}  // namespace
