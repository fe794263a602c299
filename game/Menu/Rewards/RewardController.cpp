/*
 * Connects a rewarded-video button to the player's money: Start hands the button a callback, and
 * Pay adds the payout and saves.
 */
#include "game/Menu/Rewards/RewardController.h"

#include "game/Ad/RewardVideoButton.h"
#include "game/Data/GameData.h"
#include "game/Data/MoneyData.h"
#include "game/Data/SaveData.h"
#include "game/Menu/Upgrades/UpgradeController.h"

namespace Quorvale::Rewards {

void RewardController::Start() {
    if (Ad::RewardVideoButton* b = button.get()) {
        // Pay is static, so the callback captures nothing and does not depend on this component's
        // lifetime.
        b->SetReward([] { Pay(); });
    } else {
        Engine::Log::Warning("RewardController: no rewarded-video button to pay through");
    }
}

int RewardController::Payout() {
    Data::GameData* game = Data::GameData::Instance();
    if (game == nullptr || !game->upgradeData) {
        // Without upgrade data the payout is worked out from a default-constructed set.
        const Menu::Upgrades::UpgradeData none;
        return Menu::Upgrades::UpgradeController::RewardVideoPayout(none);
    }
    return Menu::Upgrades::UpgradeController::RewardVideoPayout(*game->upgradeData);
}

void RewardController::Pay() {
    Data::GameData* game = Data::GameData::Instance();
    if (game == nullptr || !game->moneyData) {
        Engine::Log::Error("RewardController: no money in GameData; the reward is lost");
        return;
    }
    // The payout is computed at payment, so upgrade changes since Start count.
    game->moneyData->SetMoney(game->moneyData->Money() + Payout());
    if (Data::SaveData* save = game->saveData.get()) {
        save->Save();
    }
}

}  // namespace Quorvale::Rewards
