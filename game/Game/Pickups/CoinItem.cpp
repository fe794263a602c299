/*
 * Applies a coin's effects one after another, each skipped on its own when the object it needs is
 * absent.
 */
#include "game/Game/Pickups/CoinItem.h"

#include <limits>

#include "game/Data/GameData.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/LevelRun/PopupController.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Pickups/PickupSound.h"

namespace Quorvale::Game {

void CoinItem::Interract() {
    ItemController* owner = itemController.get();
    if (PopupController* popup = owner ? owner->popup.get() : nullptr)
        popup->Show(transform()->position(), MONEY_STR,
                    Engine::Color(1, 0.9215686f, 0.01568628f, 1), 2.0f, 0.0f);
    else if (!owner)
        WarnNoController("no floating text");
    Data::GameData* data = Data::GameData::Instance();
    if (data && data->moneyData) {
        const int money = data->moneyData->Money();
        // Saturates instead of overflowing, which would be undefined for int: one below the
        // maximum still gains 1, and at the maximum the money stays put.
        data->moneyData->SetMoney(money > std::numeric_limits<int>::max() - MONEY
                                      ? std::numeric_limits<int>::max()
                                      : money + MONEY);
    }
    if (GameState* hub = GameState::instance()) {
        hub->AddScores(kScore);
        hub->GotCoin();
    }
    PlayPickupSound("coin");
}

}  // namespace Quorvale::Game
