/*
 * Readies one catalogue level for a direct start and later reports how it went. PrepareLevel keeps
 * the accepted index in g_level, and the summary provider registered at startup reads it back to
 * write a "level" block. A run that never prepared a level gets no such block.
 */
#include "content/Levels/LevelSession.h"

#include "content/ContentRegistry.h"
#include "content/Levels/GameDataObject.h"
#include "content/Levels/LevelCatalogue.h"
#include "content/RunSummary.h"
#include "engine/core/Engine.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/LevelFlyTime.h"
#include "game/Data/Levels/LevelPoliceTime.h"
#include "game/Data/Levels/LevelScoresTime.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameStateFinish.h"
#include "game/Game/LevelRun/Tutorial.h"

namespace Content::Levels {
namespace {
constexpr float kUntimedSeconds = 300;
constexpr float kMargin = 40;  // reading the start messages, the end screen saving

int g_level = -1;

// The countdown sits in the concrete level types, hence the casts. A null level or a type without
// a countdown gives 0.
float Countdown(const Quorvale::Data::Levels::Level* level) {
    using namespace Quorvale::Data::Levels;
    if (auto* l = dynamic_cast<const LevelScoresTime*>(level))
        return l->time;
    if (auto* l = dynamic_cast<const LevelFlyTime*>(level))
        return l->time;
    if (auto* l = dynamic_cast<const LevelPoliceTime*>(level))
        return l->time;
    return 0;
}

void AddSummary(nlohmann::json& out) {
    if (g_level < 0)
        return;
    auto* data = Quorvale::Data::GameData::Instance();
    Quorvale::Data::Levels::Level* level =
        data && data->levelData ? (*data->levelData)[g_level] : nullptr;
    const Catalogue& catalogue = LevelCatalogue::Shared();
    auto* win = Engine::FindObjectOfType<Quorvale::Game::GameStateFinish>(true);
    nlohmann::json s;
    s["index"] = g_level;
    // A catalogue shorter than the level list gives an empty objective instead of an out-of-range
    // read.
    s["objective"] = g_level < static_cast<int>(catalogue.kinds.size())
                         ? catalogue.kinds[static_cast<std::size_t>(g_level)]
                         : "";
    s["progress"] = level ? level->GetLevelInfo() : "";
    s["outcome"] = LevelOutcome();
    // The reward counts only while the finish screen is shown; otherwise 0 is reported.
    s["reward_paid"] = win && win->Shown() ? win->currentReward : 0;
    s["money"] = data && data->moneyData ? data->moneyData->Money() : 0;
    if (auto* tutorial = Engine::FindObjectOfType<Quorvale::Game::Tutorial>(true))
        s["tutorial_step"] = tutorial->Step();
    out["level"] = s;
}

void Register() {
    AddSummaryProvider(AddSummary);
}
SNOUT_CONTENT_REGISTRATION(Register);
}  // namespace

bool PrepareLevel(int index, std::string& sceneName, std::string& error) {
    Quorvale::Data::GameData* data = EnsureGameData();
    if (!data || !data->levelData || !(*data->levelData)[index]) {
        error = "there is no level " + std::to_string(index) + " (the catalogue has " +
                std::to_string(data && data->levelData ? data->levelData->Count() : 0) + ")";
        return false;
    }
    // The index must be set first, because the scene name is read through CurrentLevel().
    data->levelData->SetCurrentLevelIndex(index);
    sceneName = data->levelData->CurrentLevel()->sceneName;
    if (!Engine::SceneManager::HasScene(sceneName)) {
        error = "level " + std::to_string(index) + " needs the scene '" + sceneName +
                "', which this build does not have";
        return false;
    }
    // Set after both checks, so a refused level does not become the one the summary reports.
    g_level = index;
    return true;
}

float LevelRunSeconds(int index) {
    auto* data = Quorvale::Data::GameData::Instance();
    const auto* level = data && data->levelData ? (*data->levelData)[index] : nullptr;
    const float countdown = Countdown(level);
    // A countdown of 120 gives 160 seconds, while 0 gives 300. The 300 is not an upper limit: a
    // countdown of 400 gives 440.
    return countdown > 0 ? countdown + kMargin : kUntimedSeconds;
}

std::string LevelOutcome() {
    auto* hub = Quorvale::Game::GameState::instance();
    // With no hub there is no outcome to read yet, so the run counts as still going.
    if (!hub)
        return "running";
    switch (hub->FirstOutcome()) {
        case Quorvale::Game::GameState::Outcome::Won:
            return "won";
        case Quorvale::Game::GameState::Outcome::Lost:
            return "lost";
        default:
            return "running";
    }
}

}  // namespace Content::Levels
