#pragma once
// Turns the upgrade levels into the player's starting stats, jetpack and bazooka durations
// and the level run's score multiplier: once on the first frame and after every purchase.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/Game/Player/Bazooka.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Menu/Upgrades/UpgradeData.h"

namespace Quorvale::Menu::Upgrades {

class PlayerUpgrades : public Engine::Component {
public:
    static constexpr const char* kSpeedUpgrade = "greenBottleUpgrName";
    static constexpr const char* kLifeUpgrade = "lifeUpgradeName";
    static constexpr const char* kJetpackUpgrade = "timeUpgrName";
    static constexpr const char* kBazookaUpgrade = "bazookaUpgrName";
    static constexpr const char* kScoreUpgrade = "yellowBottleUpgrName";
    static constexpr const char* kDamageUpgrade = "steelSnoutUpgrName";

    // Finds the stats, character and bazooka on this object, takes the catalogue from
    // GameData, listens to purchases and calculates once.
    void Start() override;
    void OnDisable() override;

    // Writes every upgrade effect. An upgrade missing from the catalogue counts as level 0
    // (and is logged).
    void CalculatePlayerStats();

    // Base values at level 0 (the scene may override them).
    float startSpeed = 3.0f;
    float startLife = 20.0f;
    float startJetpackTime = 15.0f;
    float scoreMultiplier = 1.0f;
    float startAttackStrength = 1.0f;
    float startBazookaTime = 15.0f;

    std::shared_ptr<UpgradeData> upgrades;
    Engine::Ref<Game::Character> player;
    Engine::Ref<Game::CharacterStats> stats;
    Engine::Ref<Game::Bazooka> bazooka;

private:
    float Level(const char* name) const;
};

}  // namespace Quorvale::Menu::Upgrades
