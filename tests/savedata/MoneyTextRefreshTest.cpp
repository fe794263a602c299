// MoneyTextRefresh shows the current money from its first frame on and stops listening when
// destroyed.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/Data/MoneyTextRefresh.h"
#include "savedata/SaveFixture.h"

using namespace Quorvale::Data;

namespace {

// Checks when a label's text follows the money: nothing is promised before the first Tick, later
// writes show at once, and after the component is destroyed the text keeps its last value.
class MoneyTextRefreshTest : public SaveTest::SaveFixture {};

TEST_F(MoneyTextRefreshTest, ShowsTheCurrentAmountAndFollowsChangesUntilDestroyed) {
    MakeGameData();
    MoneyData& money = *game->moneyData;
    money.SetMoney(10);
    money.SetMoney(money.Money() + 5);
    money.SetMoney(money.Money() - 3);

    auto* label = Engine::GameObject::Create("MoneyLabel");
    auto* text = label->AddComponent<Engine::UI::Text>();
    auto* refresh = label->AddComponent<MoneyTextRefresh>();
    refresh->moneyText = text;
    // Taken before the first frame, so the checks compare differences and do not depend on who
    // else listens.
    const std::size_t before = money.MoneyChanged.Count();
    Tick();  // first frame
    EXPECT_EQ(text->text(), "12");
    EXPECT_EQ(money.MoneyChanged.Count(), before + 1);

    money.SetMoney(-7);
    EXPECT_EQ(text->text(), "-7");

    Engine::Object::Destroy(refresh);
    Tick();
    EXPECT_EQ(money.MoneyChanged.Count(), before);
    money.SetMoney(100);
    EXPECT_EQ(text->text(), "-7");
}

}  // namespace
