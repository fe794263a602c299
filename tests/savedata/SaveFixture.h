/*
 * Gives save tests raw access to save files and a game object whose catalogues have chosen sizes.
 * A test calls MakeGameData first, because Resize and AddSaveData work on the pointers it sets.
 * WriteRecords encodes records with the game's own encoder and puts them at the path SaveData
 * uses, so a file can be in place before AddSaveData adds the component. ReadBytes waits for
 * pending background writes, so a test sees the finished file.
 */
#pragma once
// A running game with GameData and its four data assets, for the save file tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BackgroundFileWriter.h"
#include "game/Data/CustomizationSaveData.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/SaveData.h"
#include "game/Data/UpgradeSaveData.h"
#include "support/TestRuntime.h"

namespace SaveTest {

// A level kind with no objective, enough for the catalogue's saved fields.
class PlainLevel : public Quorvale::Data::Levels::Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Quorvale::Game::GameState*) override {}
    void Unlisten() override {}
    std::string GetLevelInfo() override { return {}; }
};

// The defaults equal the array lengths of the "first start" row in the oracle test. Sizes must not
// be negative, because Resize() converts them to an unsigned type.
struct CatalogueSizes {
    int upgrades = 6;
    int skins = 3;
    int armor = 2;
    int weapons = 4;
    int helmets = 2;
    int levels = 5;
};

// A missing file gives an empty vector, the same result as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    Engine::FlushFileWrites(path);  // saves are written in the background
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content. The stream closes on return, so the bytes can be read back
// straight away.
inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

class SaveFixture : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Engine::BuildInfo::SetDevelopmentBuildOverride(0);
    }
    void TearDown() override {
        // An empty hook replaces whatever fault a test has installed, so the fault does not carry
        // over into the next test.
        Engine::SetFileFaultHook({});
        RuntimeTest::TearDown();
    }

    // GameData on its own object, its assets filled with catalogues of the given sizes.
    Quorvale::Data::GameData* MakeGameData(CatalogueSizes sizes = {}) {
        using namespace Quorvale;
        holder = Engine::GameObject::Create("GameData");
        game = holder->AddComponent<Data::GameData>();
        game->upgradeData = std::make_shared<Menu::Upgrades::UpgradeData>();
        game->customiztionData = std::make_shared<Menu::Customization::CustomizationData>();
        game->moneyData = std::make_shared<Data::MoneyData>();
        game->levelData = std::make_shared<Data::Levels::LevelData>();
        // Has to come last: Resize() dereferences all four assets created above.
        Resize(sizes);
        return game;
    }

    // Grows or shrinks the catalogues, keeping existing entries.
    void Resize(CatalogueSizes sizes) {
        auto& up = game->upgradeData->elements;
        // New entries are named after their index: growing from 6 to 8 adds upgrade6 and upgrade7.
        // After the loop the list is never too short, so the resize below only cuts entries off
        // the end.
        while (static_cast<int>(up.size()) < sizes.upgrades) {
            Quorvale::Menu::Upgrades::UpgradeInfo info;
            info.name = "upgrade" + std::to_string(up.size());
            info.maxUpgradeLevel = 10;
            info.startPrice = 100;
            up.push_back(info);
        }
        up.resize(static_cast<std::size_t>(sizes.upgrades));
        auto& c = *game->customiztionData;
        c.skins.resize(static_cast<std::size_t>(sizes.skins));
        c.armor.resize(static_cast<std::size_t>(sizes.armor));
        c.weapons.resize(static_cast<std::size_t>(sizes.weapons));
        c.helmets.resize(static_cast<std::size_t>(sizes.helmets));
        auto& levels = game->levelData->levels;
        // The list holds shared pointers, and a plain resize would add null ones. The loop
        // therefore creates real levels first and leaves only the shrinking to resize.
        while (static_cast<int>(levels.size()) < sizes.levels) {
            levels.push_back(std::make_shared<PlainLevel>());
        }
        levels.resize(static_cast<std::size_t>(sizes.levels));
    }

    // Needs MakeGameData() to have run, since it uses both holder and game. It is a separate step
    // so that a test can place a save file before the component exists.
    Quorvale::Data::SaveData* AddSaveData() {
        saveData = holder->AddComponent<Quorvale::Data::SaveData>();
        game->saveData = saveData;
        return saveData;
    }

    std::string SavePath() const { return Quorvale::Data::SaveData::FullPath(); }

    // Writes a save file holding these records (in this order).
    void WriteRecords(const Quorvale::Data::SaveFileFormat::Records& records) {
        auto encoded = Quorvale::Data::SaveFileFormat::Encode(records);
        // A failed ASSERT returns from this helper only; the calling test goes on unless it checks
        // for the failure itself.
        ASSERT_TRUE(encoded.ok()) << encoded.error;
        WriteBytes(SavePath(), encoded.bytes);
    }

    // The three pointers stay null until MakeGameData() and AddSaveData() fill them. The fixture
    // does not delete what they point to.
    Engine::GameObject* holder = nullptr;
    Quorvale::Data::GameData* game = nullptr;
    Quorvale::Data::SaveData* saveData = nullptr;
};

}  // namespace SaveTest
