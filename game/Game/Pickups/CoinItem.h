#pragma once
// A coin: "+1" floats up in yellow, one unit of money, 5 points, CoinPicked, the coin sound.
#include <string>

#include "game/Game/Pickups/InterractibleItem.h"

namespace Quorvale::Game {

class CoinItem : public InterractibleItem {
public:
    static constexpr int MONEY = 1;
    static constexpr int kScore = 5;
    const std::string MONEY_STR = MoneyText();

protected:
    void Interract() override;

private:
    static std::string MoneyText() {
        std::string text(1, '+');
        text += std::to_string(MONEY);
        return text;
    }
};

}  // namespace Quorvale::Game
