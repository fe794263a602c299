#pragma once
// The player's money: one integer data asset shared by the whole game.
#include "engine/core/Event.h"

namespace Quorvale::Data {

class MoneyData {
public:
    // Reading gives the amount; writing stores it and raises MoneyChanged, even when the
    // value does not change. There are no limits: callers that spend check the amount first.
    int Money() const { return money; }
    void SetMoney(int value) {
        money = value;
        MoneyChanged.Raise();
    }

    // Raised after every change made through SetMoney or by loading the save file.
    Engine::Event<> MoneyChanged;

private:
    friend class MoneySaveData;  // the save record writes the amount directly
    int money = 0;
};

}  // namespace Quorvale::Data
