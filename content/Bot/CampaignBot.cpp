/*
 * Plays the catalogue's levels in order by tapping the game's own buttons, and keeps a record for
 * each level. Every frame EarlyFrame deals with an ad first, then hands over to InLevel while a
 * level runs or to InMenu in the menu scene. InMenu spends money through Shop and Dress before it
 * starts the next level; InLevel times the attempt, notes its outcome and leaves or restarts. Taps
 * set a shared wait that spaces out the menu steps. Without drive nothing is tapped, but outcomes
 * are still recorded, and Write puts them out as JSON.
 */
#include "content/Bot/CampaignBot.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <vector>

#include "content/Bot/UiClick.h"
#include "content/Levels/LevelCatalogue.h"
#include "content/Levels/LevelSession.h"
#include "content/Menu/MenuScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/Ad/AdScript.h"
#include "game/Ad/HouseAdScreen.h"
#include "game/Data/GameData.h"
#include "game/Data/Levels/SceneLoader.h"
#include "game/Game/LevelRun/GameOverState.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/GameStateFinish.h"
#include "game/Game/LevelRun/PauseState.h"
#include "game/Menu/Customization/CustomizationDressController.h"
#include "game/Menu/Customization/CustomizationSkinController.h"
#include "game/Menu/Upgrades/UpgradeController.h"
#include "game/Menu/Upgrades/UpgradeElement.h"

namespace Content {
namespace {
using Quorvale::Game::GameState;

// Buttons other screens may carry; each is pressed when present and skipped when not.
constexpr const char* kShopButtons[] = {"UpgradeShopButton", "UpgradesButton"};
constexpr const char* kWinRewardButtons[] = {"RewardDoubleButton", "DoubleRewardButton"};
constexpr const char* kMenuRewardButtons[] = {"RewardMoneyButton", "RewardVideoButton"};
constexpr int kShopTapBudget = 40;  // taps per menu visit, whatever the shop looks like
constexpr int kDressTapBudget = 40;
constexpr int kDressStepsPerRow = 12;  // arrow taps before a category is given up

// Plain pointers into the open screen; Dress builds the rows anew on every call, so none is kept
// from one frame to the next.
struct DressRow {
    Engine::UI::Button* buy = nullptr;
    Engine::UI::Button* next = nullptr;
    Engine::UI::Text* name = nullptr;
};

// Null until both the game data and its level data exist, so callers have to check the result.
Quorvale::Data::Levels::LevelData* Catalogue() {
    auto* data = Quorvale::Data::GameData::Instance();
    return data && data->levelData ? data->levelData.get() : nullptr;
}

bool Loading() {
    for (auto* loader : Engine::FindObjectsOfType<Quorvale::Data::Levels::SceneLoader>())
        if (loader->IsLoading())
            return true;
    return false;
}
}  // namespace

CampaignBot::CampaignBot(bool drive) : drive_(drive) {
    // Counted as they happen, whoever pressed, so a replay counts the same.
    Quorvale::Menu::Upgrades::UpgradeController::Upgraded.Subscribe(this, [this] {
        // money_ holds the balance read at the start of the frame: with 500 then and 380 now, 120
        // is added to the spending. A balance that rose adds nothing. Taking the new balance at
        // once keeps a second purchase in the same frame from counting the first one again.
        ++upgradesBought_;
        spent_ += std::max(0, money_ - Money());
        money_ = Money();
    });
}

// The handler captures this object, so it must not stay subscribed once the object is gone.
CampaignBot::~CampaignBot() {
    Quorvale::Menu::Upgrades::UpgradeController::Upgraded.UnsubscribeAll(this);
}

// Gives the lowest index not yet completed and skips empty entries. The result is -1 both when all
// are done and when there is no catalogue, which is why Complete also checks that the catalogue
// has levels.
int CampaignBot::NextLevel() const {
    auto* levels = Catalogue();
    for (int i = 0; levels && i < levels->Count(); ++i)
        if ((*levels)[i] && !(*levels)[i]->completed)
            return i;
    return -1;
}

bool CampaignBot::Complete() const {
    auto* levels = Catalogue();
    return levels && levels->Count() > 0 && NextLevel() < 0;
}

int CampaignBot::Money() const {
    auto* data = Quorvale::Data::GameData::Instance();
    return data && data->moneyData ? data->moneyData->Money() : 0;
}

// Grows the table on demand, and a level index of -1 lands on entry 0. Growing may move the
// entries, so don't hold a returned reference across a later call.
CampaignBot::LevelRecord& CampaignBot::Record(int index) {
    if (index >= static_cast<int>(levels_.size()))
        levels_.resize(static_cast<std::size_t>(index) + 1);
    return levels_[static_cast<std::size_t>(std::max(0, index))];
}

// The first reason is kept; later calls change nothing.
void CampaignBot::Stop(const std::string& why) {
    if (finished_)
        return;
    finished_ = true;
    stopped_ = why;
    Engine::Log::Info("Campaign: " + why);
}

// Returns true only when a click went through, and only then starts the wait. Callers rely on this
// to try several button names in turn and end the frame at the first hit.
bool CampaignBot::Tap(const char* name, const Engine::GameObject* under) {
    if (!drive_)
        return false;
    Engine::UI::Button* button = Bot::FindButton(name, under);
    if (!button || !Bot::Click(button))
        return false;
    wait_ = lookSeconds;
    return true;
}

// True means an ad is on screen and the caller must leave the rest of the frame alone. Time spent
// in an ad is therefore not added to a level's attempt.
bool CampaignBot::HandleAds() {
    auto* screen = Engine::FindObjectOfType<Quorvale::Ad::HouseAdScreen>();
    if (!screen || !screen->IsPresenting())
        return false;
    // A script answers the house network by itself.
    if (!drive_ || Quorvale::Ad::CurrentAdScript() != Quorvale::Ad::AdScript::Player)
        return true;
    // Consent first, then an interstitial's close button; a video runs to its end.
    for (auto* button : {screen->personalisedButton.get(), screen->closeButton.get()}) {
        if (Bot::Click(button)) {
            wait_ = lookSeconds;
            break;
        }
    }
    // True even when nothing could be clicked, as the ad is still in the way.
    return true;
}

// Makes at most one tap per call and returns true if it did. Over several calls it opens the
// panel, buys until no row can be clicked, then closes it; shopDone_ keeps InMenu from starting
// over.
bool CampaignBot::Shop() {
    using Quorvale::Menu::Upgrades::UpgradeController;
    using Quorvale::Menu::Upgrades::UpgradeElement;
    auto* shop = Engine::FindObjectOfType<UpgradeController>();
    Engine::GameObject* panel = shop ? shop->upgradeGameobject.get() : nullptr;
    if (panel && panel->activeInHierarchy()) {
        // The cheapest upgrade the money covers, so the levels spread over all of them.
        Engine::UI::Button* best = nullptr;
        int bestPrice = std::numeric_limits<int>::max();
        for (auto* row : Engine::FindObjectsOfType<UpgradeElement>()) {
            Engine::UI::Button* buy = row->buyButton.get();
            if (!row->Element() || !Bot::CanClick(buy))
                continue;
            // Strictly less, so among equal prices the first row found wins: of 300, 120 and 120
            // it takes the first 120.
            if (const int price = row->Element()->Price(); price < bestPrice) {
                bestPrice = price;
                best = buy;
            }
        }
        if (best && Bot::Click(best)) {
            wait_ = lookSeconds;
            return true;
        }
        // Set before the closing taps, so a panel without a usable close button does not hold the
        // bot in the shop.
        shopDone_ = true;
        if (Bot::Click(shop->closeButton.get()) || Tap("Close", panel) ||
            Tap("BackButton", panel)) {
            wait_ = lookSeconds;
            return true;
        }
        return false;
    }
    // shopDone_ stays false here: the next call should find the panel open and start buying.
    if (shop && Bot::Click(shop->openButton.get())) {
        wait_ = lookSeconds;
        return true;
    }
    for (const char* name : kShopButtons)
        if (Tap(name))
            return true;
    shopDone_ = true;  // no shop on this screen
    return false;
}

// Adds up the number and list prices of the bought items. EarlyFrame takes one such sum at the
// start and Write subtracts it from a later one, so items owned before the run drop out.
CampaignBot::Wardrobe CampaignBot::Owned() {
    Wardrobe w;
    auto* data = Quorvale::Data::GameData::Instance();
    if (!data || !data->customiztionData)
        return w;
    auto count = [&w](const auto& items) {
        for (std::size_t i = 1; i < items.size(); ++i)  // item 0 is the free starter
            if (items[i].bought) {
                ++w.items;
                w.value += items[i].price;
            }
    };
    const auto& c = *data->customiztionData;
    count(c.skins);
    count(c.armor);
    count(c.weapons);
    count(c.helmets);
    return w;
}

// Works through one category at a time, with at most one successful tap on an item or arrow per
// call. dressRow_ is the category, dressSteps_ the arrow taps made in it and dressFirst_ the item
// it started on; they carry the progress from call to call.
bool CampaignBot::Dress() {
    using namespace Quorvale::Menu::Customization;
    // The argument includes inactive objects, since the window has to be found while it is still
    // closed.
    auto* skins = Engine::FindObjectOfType<CustomizationSkinController>(true);
    Engine::GameObject* window = skins ? skins->gameObject() : nullptr;
    if (!window) {
        dressDone_ = true;  // no customization shop on this screen
        return false;
    }
    if (!window->activeInHierarchy()) {
        // The window is opened only before any progress. If it is closed after that, or the button
        // is missing, dressing ends for this visit instead of opening it again.
        if (dressRow_ == 0 && dressSteps_ == 0 && Tap("CustomizationShopButton"))
            return true;
        dressDone_ = true;
        return false;
    }
    // The skin page first, then the dress pages (armor, weapons, helmets) in their order.
    std::vector<DressRow> rows = {
        {skins->buySkinButton.get(), skins->rightButtonChangeSkin.get(), skins->nameText.get()}};
    for (auto* page : window->GetComponents<CustomizationDressController>())
        rows.push_back({page->buyDressButton.get(), page->rightButtonChangeDress.get(),
                        page->dressNameText.get()});
    // A category that offers nothing to tap is passed over within the same call; the loop ends at
    // the first tap.
    while (dressRow_ < static_cast<int>(rows.size())) {
        const DressRow& row = rows[static_cast<std::size_t>(dressRow_)];
        const std::string shown = row.name ? row.name->text() : std::string();
        if (dressSteps_ == 0)
            dressFirst_ = shown;
        if (Bot::CanClick(row.buy) && Bot::Click(row.buy)) {
            wait_ = lookSeconds;
            ++dressRow_;  // bought and worn: on to the next category
            dressSteps_ = 0;
            return true;
        }
        // Round the ring once, back to where it started, so the worn item stays worn.
        const bool roundDone = dressSteps_ > 0 && shown == dressFirst_;
        // With items A, B and C starting on A, three taps show B, C and A again, and the fourth
        // call sees the round is done. A longer ring is left after kDressStepsPerRow taps,
        // wherever it then stands.
        if (!roundDone && dressSteps_ < kDressStepsPerRow && Bot::Click(row.next)) {
            ++dressSteps_;
            wait_ = lookSeconds;
            return true;
        }
        ++dressRow_;
        dressSteps_ = 0;
    }
    // Closing the screen writes the save file.
    dressDone_ = true;
    return Tap("Close", window) || Tap("BackButton", window);
}

// The order matters: money goes into upgrades and items before the next level starts. A step that
// taps ends the frame, and EarlyFrame calls this again only when the wait has run out.
void CampaignBot::InMenu() {
    const int next = NextLevel();
    if (next < 0) {
        Stop("complete");
        return;
    }
    if (!drive_ || Loading())
        return;
    // The budget counts calls, including those that tap nothing. Past it the bot moves on even if
    // the shop never reported that it was done.
    if (!shopDone_ && ++shopTaps_ <= kShopTapBudget && Shop())
        return;
    if (!dressDone_ && ++dressTaps_ <= kDressTapBudget && Dress())
        return;
    if (!menuRewardsTried_) {
        // Set before the tries, so a menu visit gets one reward tap at most: the first button
        // found.
        menuRewardsTried_ = true;
        for (const char* name : kMenuRewardButtons)
            if (Tap(name))
                return;
    }
    // Button names count from 1 and indices from 0, so index 0 looks for "Level1".
    const std::string levelButton = "Level" + std::to_string(next + 1);
    if (Tap(levelButton.c_str()))
        return;
    // The button is there but locked, and waiting would not open it, so the run ends. The message
    // gives the index counted from 0.
    if (Engine::UI::Button* b = Bot::FindButton(levelButton); b && !b->interactable()) {
        Stop("level " + std::to_string(next) + " is not open");
        return;
    }
    // The level button could not be tapped and is not a locked one, so try to move on to another
    // screen.
    if (!Tap("PlayButton"))
        Tap("BackButton");
}

void CampaignBot::InLevel(GameState& hub) {
    auto* levels = Catalogue();
    // A different GameState object marks a new attempt, so everything kept per attempt is reset
    // here. A restart needs no bookkeeping where it is tapped.
    if (hub_.get() != &hub) {
        // A new attempt: the level scene was (re)loaded.
        hub_ = Engine::Ref<GameState>(&hub);
        level_ = levels ? levels->CurrentLevelIndex() : -1;
        ++Record(level_).attempts;
        ended_ = false;
        timedOut_ = false;
        attemptSeconds_ = 0;
        endShown_ = 0;
        rewardTried_ = false;
    }
    LevelRecord& record = Record(level_);
    const GameState::Outcome outcome = hub.FirstOutcome();
    if (outcome == GameState::Outcome::None && !timedOut_) {
        // Scaled time, so a paused game does not use up the attempt. attemptSeconds_ starts from
        // zero each attempt, while record.seconds adds up: attempts of 90 and 60 seconds give 150.
        attemptSeconds_ += Engine::Time::deltaTime();
        record.seconds += Engine::Time::deltaTime();
        if (attemptSeconds_ > Levels::LevelRunSeconds(level_)) {
            timedOut_ = true;
            record.outcome = "timeout";
            record.score = hub.Scores();
            Engine::Log::Info("Campaign: level " + std::to_string(level_) +
                              " ran out of time, restarting");
        }
        return;
    }
    // ended_ lets this run once per attempt. An outcome that arrives after a timeout still
    // replaces "timeout" in the record.
    if (!ended_ && outcome != GameState::Outcome::None) {
        ended_ = true;
        const bool won = outcome == GameState::Outcome::Won;
        record.outcome = won ? "won" : "lost";
        record.score = hub.Scores();
        if (auto* level = levels ? levels->CurrentLevel() : nullptr; won && level)
            record.reward = level->reward;
        Engine::Log::Info("Campaign: level " + std::to_string(level_) + " " + record.outcome +
                          " at attempt " + std::to_string(record.attempts));
    }
    if (outcome == GameState::Outcome::Won) {
        // The win screen pays and saves when it opens; a reward video may pay once more.
        record.money = Money();
        // Clears the progress of the last menu visit, so that the next one shops, dresses and
        // tries the rewards again with the new money.
        shopDone_ = false;
        shopTaps_ = 0;
        dressDone_ = false;
        dressTaps_ = 0;
        dressRow_ = 0;
        dressSteps_ = 0;
        menuRewardsTried_ = false;
    }
    // Unscaled, so the look at the end screen also runs out while game time stands still.
    endShown_ += Engine::Time::unscaledDeltaTime();
    if (endShown_ < endLookSeconds || Loading())
        return;
    if (outcome == GameState::Outcome::Won) {
        // Checked before any button, as no level is left to go on to.
        if (Complete()) {
            Stop("complete");
            return;
        }
        auto* win = Engine::FindObjectOfType<Quorvale::Game::GameStateFinish>();
        const Engine::GameObject* screen = win ? win->winMenu.get() : nullptr;
        if (!rewardTried_) {
            rewardTried_ = true;
            for (const char* name : kWinRewardButtons)
                if (Tap(name, screen))
                    return;
        }
        if (!Tap("MenuButton", screen))
            Tap("NextLevelButton", screen);
        return;
    }
    // Reached only without a win, so losses and timeouts both count. With a limit of 3, the third
    // failed attempt ends the run.
    if (record.attempts >= maxAttempts) {
        Stop("level " + std::to_string(level_) + " not won in " + std::to_string(record.attempts) +
             " attempts");
        return;
    }
    if (timedOut_ && outcome == GameState::Outcome::None) {
        // A tap lands on the next frame: one at a time, or the second falls on the opened
        // pause screen's backdrop and closes it again.
        if (wait_ > 0)
            return;
        auto* pause = Engine::FindObjectOfType<Quorvale::Game::PauseState>();
        const Engine::GameObject* screen = pause ? pause->gamePauseScreen.get() : nullptr;
        // Restarting takes two steps: one frame taps the pause button, and a later one finds the
        // pause screen open and taps restart there.
        if (screen && screen->activeInHierarchy())
            Tap("RestartButton", screen);
        else
            Tap("PauseButton");
        return;
    }
    auto* lose = Engine::FindObjectOfType<Quorvale::Game::GameOverState>();
    Tap("RestartButton", lose ? lose->gameOverScreen.get() : nullptr);
}

void CampaignBot::EarlyFrame() {
    if (finished_ || !Catalogue())
        return;
    // Runs once, as soon as the catalogue exists and before the bot buys anything. firstLevel_ and
    // ownedAtStart_ are the starting point Write measures from.
    if (levels_.empty()) {
        // Levels won before this run keep their place in the table.
        auto* levels = Catalogue();
        levels_.resize(static_cast<std::size_t>(levels->Count()));
        firstLevel_ = NextLevel();
        ownedAtStart_ = Owned();
        for (int i = 0; i < levels->Count(); ++i)
            if ((*levels)[i] && (*levels)[i]->completed)
                levels_[static_cast<std::size_t>(i)].outcome = "won before";
    }
    // Has to come before any tap of this frame, because the upgrade handler measures spending
    // against it. Money earned since the last frame is thereby taken in and does not hide a price.
    money_ = Money();
    wait_ -= Engine::Time::unscaledDeltaTime();
    if (HandleAds())
        return;
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    GameState* hub = GameState::instance();
    // Comes before the wait check: InLevel has to run every frame to count the attempt's time and
    // catch its outcome.
    if (hub && scene && scene->name() != kMenuSceneName) {
        InLevel(*hub);
        return;
    }
    if (wait_ > 0)
        return;
    if (scene && scene->name() == kMenuSceneName)
        InMenu();
}

// Can be called at any point of the run; levels not yet played appear with the values their
// records hold.
void CampaignBot::Write(nlohmann::json& out) const {
    const Levels::Catalogue& catalogue = Levels::LevelCatalogue::Shared();
    auto* levels = Catalogue();
    nlohmann::json table = nlohmann::json::array();
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const LevelRecord& r = levels_[i];
        nlohmann::json row;
        row["index"] = i;
        row["objective"] = i < catalogue.kinds.size() ? catalogue.kinds[i] : "";
        const auto* level = levels ? (*levels)[static_cast<int>(i)] : nullptr;
        row["scene"] = level ? level->sceneName : "";
        row["outcome"] = r.outcome;
        row["attempts"] = r.attempts;
        row["score"] = r.score;
        row["seconds"] = r.seconds;
        row["reward"] = r.reward;
        row["money"] = r.money;
        table.push_back(row);
    }
    out["first_level"] = firstLevel_;
    out["complete"] = Complete();
    // A run that did not end through Stop was cut off from outside, and is reported as out of
    // time.
    out["stopped"] = finished_ ? stopped_ : "time limit";
    out["levels"] = table;
    out["money"] = Money();
    out["upgrades_bought"] = upgradesBought_;
    // Items are counted from what is owned, whoever bought them, so a replay counts the same.
    const Wardrobe owned = Owned();
    out["items_bought"] = owned.items - ownedAtStart_.items;
    // Upgrades are summed as they happen, items by the difference in value. With 300 spent on
    // upgrades and a wardrobe grown from 200 to 650, this gives 300 + 650 - 200 = 750.
    out["spent"] = spent_ + owned.value - ownedAtStart_.value;
}

}  // namespace Content
