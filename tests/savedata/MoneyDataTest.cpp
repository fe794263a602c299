// MoneyData raises MoneyChanged on every write, and loading raises it too.
#include <gtest/gtest.h>

#include "savedata/SaveFixture.h"

using namespace Quorvale::Data;

namespace {

class MoneyTest : public SaveTest::SaveFixture {
protected:
    int Listen(MoneyData& money) {
        money.MoneyChanged.Subscribe(
            static_cast<const void*>(this),
            std::function<void()>([this, &money] { seen.push_back(money.Money()); }));
        return 0;
    }
    std::vector<int> seen;
};

TEST_F(MoneyTest, EveryWriteRaisesMoneyChangedEvenWithoutChange) {
    MoneyData money;
    money.SetMoney(5);  // no listener yet: nothing to call
    Listen(money);
    money.SetMoney(5);
    money.SetMoney(money.Money() + 1);
    money.SetMoney(-20);  // no limit: callers check before spending
    EXPECT_EQ(seen, (std::vector<int>{5, 6, -20}));
    money.MoneyChanged.Unsubscribe(static_cast<const void*>(this));
    money.SetMoney(1);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MoneyTest, LoadingAndDefaultsRaiseMoneyChanged) {
    MakeGameData();
    Listen(*game->moneyData);
    MoneySaveData record;
    record.gold = 250;
    record.Load();
    record.LoadDefault();
    game->moneyData->SetMoney(40);
    record.Save();
    EXPECT_EQ(record.gold, 40);
    EXPECT_EQ(seen, (std::vector<int>{250, 0, 40}));
}

}  // namespace
