// Save and load timings of the save file for catalogues of the shipped size and of a much
// larger game: the stream alone (encode / decode) and SaveData's full Save and Load through
// the data folder (the save includes the flush to disk).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/BackgroundFileWriter.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "game/Data/CustomizationSaveData.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/SaveData.h"
#include "game/Data/UpgradeSaveData.h"

using namespace Quorvale;

namespace {

class PlainLevel : public Data::Levels::Level {
public:
    bool RefreshGameInfo() const override { return true; }
    void Listen(Game::GameState*) override {}
    void Unlisten() override {}
    std::string GetLevelInfo() override { return {}; }
};

// A running game with GameData whose catalogues have `scale` times the shipped sizes
// (6 upgrades, 8 items per category, 40 levels).
struct Game {
    explicit Game(int scale) {
        dir = std::filesystem::temp_directory_path() / "snout-bench-save";
        std::filesystem::create_directories(dir);
        Engine::Paths::SetDataDirOverride(dir.string());
        runtime = std::make_unique<Engine::Runtime>();
        auto* holder = Engine::GameObject::Create("GameData");
        game = holder->AddComponent<Data::GameData>();
        game->upgradeData = std::make_shared<Menu::Upgrades::UpgradeData>();
        game->customiztionData = std::make_shared<Menu::Customization::CustomizationData>();
        game->moneyData = std::make_shared<Data::MoneyData>();
        game->levelData = std::make_shared<Data::Levels::LevelData>();
        for (int i = 0; i < 6 * scale; ++i) {
            Menu::Upgrades::UpgradeInfo info;
            info.name = std::to_string(i);
            info.name.insert(0, 1, 'u');
            info.maxUpgradeLevel = 10;
            info.currentUpgradeLevel = i % 10;
            game->upgradeData->elements.push_back(info);
        }
        auto& c = *game->customiztionData;
        c.skins.resize(8 * static_cast<std::size_t>(scale));
        c.armor.resize(8 * static_cast<std::size_t>(scale));
        c.weapons.resize(8 * static_cast<std::size_t>(scale));
        c.helmets.resize(8 * static_cast<std::size_t>(scale));
        for (int i = 0; i < 40 * scale; ++i) {
            auto level = std::make_shared<PlainLevel>();
            level->opened = i < 10;
            level->completed = i < 9;
            game->levelData->levels.push_back(level);
        }
        save = holder->AddComponent<Data::SaveData>();
        game->moneyData->SetMoney(12345);
    }
    ~Game() {
        runtime.reset();
        Engine::Paths::SetDataDirOverride("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<Engine::Runtime> runtime;
    Data::GameData* game = nullptr;
    Data::SaveData* save = nullptr;
};

Data::SaveFileFormat::Records FilledRecords() {
    Data::SaveFileFormat::Records records;
    records.push_back(std::make_unique<Data::UpgradeSaveData>());
    records.push_back(std::make_unique<Data::CustomizationSaveData>());
    records.push_back(std::make_unique<Data::Levels::LevelSaveData>());
    records.push_back(std::make_unique<Data::MoneySaveData>());
    for (auto& r : records) {
        r->Save();
    }
    return records;
}

void BM_EncodeSaveFile(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    auto records = FilledRecords();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = Data::SaveFileFormat::Encode(records);
        bytes = encoded.bytes.size();
        benchmark::DoNotOptimize(encoded.bytes.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_DecodeSaveFile(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    const auto bytes = Data::SaveFileFormat::Encode(FilledRecords()).bytes;
    for (auto _ : state) {
        auto decoded = Data::SaveFileFormat::Decode(bytes);
        if (!decoded.ok()) {
            state.SkipWithError(decoded.error.c_str());
        }
        benchmark::DoNotOptimize(decoded.records.data());
    }
    state.counters["file_bytes"] = static_cast<double>(bytes.size());
}

// What a save of changed progress costs the frame thread: the encoding and the hand-off to the
// background writer (which writes only the latest bytes while one write is under way).
void BM_SaveDataSave(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    Engine::Log::SetStderrLevel(Engine::LogLevel::Error);
    int money = 0;
    for (auto _ : state) {
        g.game->moneyData->SetMoney(++money);
        g.save->Save();
    }
    Engine::FlushAllFileWrites();
}

// A save of progress the file already holds: encoded and compared, nothing written.
void BM_SaveDataSaveUnchanged(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    Engine::Log::SetStderrLevel(Engine::LogLevel::Error);
    g.save->Save();
    Engine::FlushAllFileWrites();
    for (auto _ : state) {
        g.save->Save();
    }
}

// The floor of the two above and what a save cost the frame before the background writer:
// the file written on this thread (temporary file, fsync, rename, folder fsync).
void BM_SaveFileWrittenOnThisThread(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    const auto encoded = Data::SaveFileFormat::Encode(FilledRecords()).bytes;
    const std::string bytes(encoded.begin(), encoded.end());
    const std::string path = Data::SaveData::FullPath();
    for (auto _ : state) {
        Engine::WriteFileAtomically(path, bytes);
    }
}

void BM_SaveDataLoad(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    Engine::Log::SetStderrLevel(Engine::LogLevel::Error);
    g.save->Save();
    for (auto _ : state) {
        g.save->Load();
    }
}

}  // namespace

BENCHMARK(BM_EncodeSaveFile)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeSaveFile)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDataSave)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDataSaveUnchanged)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveFileWrittenOnThisThread)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveDataLoad)->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);
