/*
 * Keeps count of what the player picks up and turns it, with the broken props, best combo and
 * money, into entries of the run summary. Start takes the money baseline and subscribes to the
 * spawner; each collected item then raises one counter. AddSummary is registered as a provider and
 * looks the tally up in the scene when it is called, so the two share no pointer.
 */
#include "content/LevelRun/LevelRunTally.h"

#include <algorithm>

#include "content/ContentRegistry.h"
#include "content/RunSummary.h"
#include "game/Data/GameData.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/LevelRun/GUIComboCounter.h"
#include "game/Game/Pickups/BazookaItem.h"
#include "game/Game/Pickups/CoinItem.h"
#include "game/Game/Pickups/HealthPackItem.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Pickups/JetPackItem.h"

namespace Content::LevelRun {
namespace {

// Gives 0 when there is no data holder or it has no money object, so the tally also works in a
// scene without game data.
int Money() {
    auto* data = Quorvale::Data::GameData::Instance();
    return (data && data->moneyData) ? data->moneyData->Money() : 0;
}

// The strings are the keys of both the pickup map and the summary, so the list in AddSummary must
// use the same spelling. A null item fails each cast and counts as "other".
const char* KindName(const Quorvale::Game::InterractibleItem* item) {
    if (dynamic_cast<const Quorvale::Game::CoinItem*>(item))
        return "coin";
    if (dynamic_cast<const Quorvale::Game::HealthPackItem*>(item))
        return "healthPack";
    if (dynamic_cast<const Quorvale::Game::JetPackItem*>(item))
        return "jetpack";
    if (dynamic_cast<const Quorvale::Game::BazookaItem*>(item))
        return "bazooka";
    return "other";
}

// "propsBroken", "highestCombo", "pickups" and "moneyEarned" of the running level run.
void AddSummary(nlohmann::json& out) {
    // With no runtime or no tally the keys are left out altogether, which differs from a run that
    // scored zero.
    if (!Engine::Runtime::HasCurrent())
        return;
    auto* tally = Engine::FindObjectOfType<LevelRunTally>();
    if (!tally)
        return;
    const auto props = Engine::FindObjectsOfType<Quorvale::Game::Destructible>();
    out["propsBroken"] =
        std::count_if(props.begin(), props.end(), [](const auto* d) { return d->Destroyed(); });
    out["props"] = props.size();
    auto* combo = Engine::FindObjectOfType<Quorvale::Game::GUIComboCounter>();
    out["highestCombo"] = combo ? combo->HighestCombo() : 0;
    nlohmann::json pickups = nlohmann::json::object();
    // The four kinds are written even when none was taken: two coins and nothing else gives coin 2
    // and three zeros.
    for (const char* kind : {"coin", "healthPack", "jetpack", "bazooka"}) {
        auto it = tally->Pickups().find(kind);
        pickups[kind] = it == tally->Pickups().end() ? 0 : it->second;
    }
    out["pickups"] = pickups;
    // A difference, not a sum of coins: starting with 100 and ending with 80 gives -20.
    out["moneyEarned"] = Money() - tally->MoneyAtStart();
}

}  // namespace

void LevelRunTally::Start() {
    moneyAtStart_ = Money();
    pickups_.clear();
    // Running Start again must not leave two subscriptions, which would count each pickup twice.
    // subscribed_ remembers the spawner actually subscribed to, since the public `items` may have
    // been changed meanwhile.
    if (auto* old = subscribed_.get())
        old->ItemCollected.Unsubscribe(this, &LevelRunTally::Collected);
    subscribed_ = items;
    if (auto* spawner = subscribed_.get())
        spawner->ItemCollected.Subscribe(this, &LevelRunTally::Collected);
}

void LevelRunTally::OnDestroy() {
    if (auto* spawner = subscribed_.get())
        spawner->ItemCollected.Unsubscribe(this, &LevelRunTally::Collected);
}

void LevelRunTally::Collected(Quorvale::Game::InterractibleItem* item) {
    ++pickups_[KindName(item)];
}

namespace {
SNOUT_CONTENT_REGISTRATION([] { AddSummaryProvider(AddSummary); });
}

}  // namespace Content::LevelRun
