/*
 * Shows the money amount in a UI text: Start holds the asset weakly and writes the text once, then
 * each MoneyChanged event rewrites it until OnDestroy unsubscribes.
 */
#include "game/Data/MoneyTextRefresh.h"

#include <string>

#include "game/Data/GameData.h"

namespace Quorvale::Data {

void MoneyTextRefresh::Start() {
    GameData* game = GameData::Instance();
    if (game == nullptr || !game->moneyData) {
        return;
    }
    // Set before ChangeMoneyText, which reads the amount through this pointer and would otherwise
    // write nothing.
    subscribed_ = game->moneyData;
    ChangeMoneyText();
    game->moneyData->MoneyChanged.Subscribe(this, &MoneyTextRefresh::ChangeMoneyText);
}

void MoneyTextRefresh::OnDestroy() {
    // The asset may outlive GameData; unsubscribe from the one we joined.
    if (auto money = subscribed_.lock()) {
        money->MoneyChanged.Unsubscribe(this, &MoneyTextRefresh::ChangeMoneyText);
    }
}

void MoneyTextRefresh::ChangeMoneyText() {
    auto money = subscribed_.lock();
    if (!money) {
        return;
    }
    if (Engine::UI::Text* text = moneyText.get()) {
        text->SetText(std::to_string(money->Money()));
    }
}

}  // namespace Quorvale::Data
