#pragma once
// The shipped catalogues in a game data holder with money and a save component, a canvas of
// the reference size, and taps on buttons by where they are on screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/Data/CustomizationCatalogue.h"
#include "content/Data/UpgradeCatalogue.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "engine/core/BackgroundFileWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Data/CustomizationSaveData.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Data/UpgradeSaveData.h"
#include "ui/UiFixture.h"

namespace ShopTest {

using namespace Quorvale;

class ShopFixture : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Content::EnsureLocalizationService();
        holder = Engine::GameObject::Create("GameData");
        {
            Engine::SceneBuildScope scope(*holder->scene());
            game = holder->AddComponent<Data::GameData>();
            std::string error;
            game->upgradeData = Content::UpgradeCatalogue::Load(error);
            EXPECT_TRUE(game->upgradeData) << error;
            game->customiztionData = Content::CustomizationCatalogue::NewData();
            game->moneyData = std::make_shared<Data::MoneyData>();
            game->levelData = std::make_shared<Data::Levels::LevelData>();
            game->saveData = holder->AddComponent<Data::SaveData>();
        }
        Tick();
    }

    Menu::Customization::CustomizationData& Dress() { return *game->customiztionData; }
    int Money() const { return game->moneyData->Money(); }
    void SetMoney(int v) { game->moneyData->SetMoney(v); }

    // A press and release at the centre of the button, as a finger would.
    void TapButton(Engine::UI::Button* b) {
        ASSERT_NE(b, nullptr);
        const Engine::Render::Rect r = b->GetComponent<Engine::UI::RectTransform>()->ScreenRect();
        Tap(r.x + r.width / 2, r.y + r.height / 2);
    }
    static bool Shown(const Engine::Component* c) {
        return c != nullptr && c->gameObject()->activeInHierarchy();
    }

    // The records of the save file on disk.
    Data::SaveFileFormat::Decoded SavedFile() const {
        Engine::FlushAllFileWrites();  // saves land in the background
        std::ifstream in(Data::SaveData::FullPath(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        return Data::SaveFileFormat::Decode(bytes);
    }
    int SavedGold() const {
        auto file = SavedFile();
        if (!file.ok())
            return -1;
        return dynamic_cast<Data::MoneySaveData&>(*file.records[3]).gold;
    }

    Engine::GameObject* holder = nullptr;
    Data::GameData* game = nullptr;
};

}  // namespace ShopTest
