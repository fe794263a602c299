/*
 * Derives the player's stats from base values and the current upgrade levels. Start collects the
 * components and the catalogue, subscribes to purchases and calculates once; each later purchase
 * calculates again. Results are built from the base values, never from the previous result, so
 * repeated runs do not add up.
 */
#include "game/Menu/Upgrades/PlayerUpgrades.h"

#include <string>

#include "engine/core/Log.h"
#include "game/Data/GameData.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Menu/Upgrades/UpgradeController.h"

namespace Quorvale::Menu::Upgrades {

void PlayerUpgrades::Start() {
    player = GetComponent<Game::Character>();
    stats = GetComponent<Game::CharacterStats>();
    bazooka = GetComponent<Game::Bazooka>();
    if (Data::GameData* game = Data::GameData::Instance()) {
        upgrades = game->upgradeData;
    }
    UpgradeController::Upgraded.Subscribe(this, &PlayerUpgrades::CalculatePlayerStats);
    CalculatePlayerStats();
}

void PlayerUpgrades::OnDisable() {
    // The event is static and can outlive this component, so the subscription has to be withdrawn.
    UpgradeController::Upgraded.Unsubscribe(this, &PlayerUpgrades::CalculatePlayerStats);
}

float PlayerUpgrades::Level(const char* name) const {
    // A missing catalogue is treated like a missing name: an error is logged and the level counts
    // as 0.
    const UpgradeInfo* info = upgrades ? upgrades->GetUpgradeByName(name) : nullptr;
    if (info == nullptr) {
        Engine::Log::Error(std::string("PlayerUpgrades: no upgrade named ") + name +
                           " in the catalogue");
        return 0.0f;
    }
    return static_cast<float>(info->CurrentUpgradeLevel());
}

void PlayerUpgrades::CalculatePlayerStats() {
    if (Game::CharacterStats* s = stats.get()) {
        // With the default base of 3, level 4 gives a speed of 3 + 0.25 * 4 = 4.
        s->SetSpeed(startSpeed + 0.25f * Level(kSpeedUpgrade));
        s->SetMaxHealth(startLife + 2.0f * Level(kLifeUpgrade));
        // Refills health to the new maximum, so it must follow SetMaxHealth. Any purchase
        // therefore also heals the player fully.
        s->SetHealth(s->MaxHealth());
    }
    if (Game::Character* p = player.get()) {
        p->SetTimeJetpackEnabled(startJetpackTime + 5.0f * Level(kJetpackUpgrade));
    }
    if (Game::Bazooka* b = bazooka.get()) {
        b->timeBazookaEnabled = startBazookaTime + 5.0f * Level(kBazookaUpgrade);
    }
    if (Game::GameState* hub = Game::GameState::instance()) {
        hub->scoresMultilplier = scoreMultiplier + Level(kScoreUpgrade);
    }
    if (Game::CharacterStats* s = stats.get()) {
        s->SetDamage(startAttackStrength + Level(kDamageUpgrade));
    }
}

}  // namespace Quorvale::Menu::Upgrades
