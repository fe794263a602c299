// UpgradeInfo's price in single precision, the catalogue's lookups and enumerator, and the
// shipped catalogue file.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "content/Data/UpgradeCatalogue.h"
#include "game/Menu/Upgrades/PlayerUpgrades.h"
#include "game/Menu/Upgrades/UpgradeData.h"

using namespace Quorvale::Menu::Upgrades;

namespace {

// Writes the level straight into the field, so a test can ask for a price far above the maximum
// level of 10.
UpgradeInfo Info(const std::string& name, int startPrice, int level) {
    UpgradeInfo info;
    info.name = name;
    info.startPrice = startPrice;
    info.currentUpgradeLevel = level;
    info.maxUpgradeLevel = 10;
    return info;
}

}  // namespace

// Whole products round up by one because 0.6f is slightly above 0.6.
TEST(UpgradeInfo, PriceFollowsTheSinglePrecisionFormula) {
    struct Case {
        int startPrice, level, price;
    };
    // The prices fit startPrice * (0.6 * level * level + level + 1), rounded up. 100 at level 1 is
    // 260 on paper and 261 here, while 150 at level 1 stays at 390. Such differences of one hang
    // on float rounding, so reordering the arithmetic can change a price. A start price of 1 gives
    // 2.6, which becomes 3, and a start price of 0 stays 0.
    const Case cases[] = {
        {100, 0, 100}, {100, 1, 261}, {100, 2, 541},    {100, 3, 941},  {100, 4, 1461},
        {150, 0, 150}, {150, 1, 390}, {150, 2, 810},    {150, 3, 1410}, {150, 5, 3150},
        {0, 7, 0},     {1, 1, 3},     {250, 10, 17750},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Info("x", c.startPrice, c.level).Price(), c.price)
            << "start " << c.startPrice << " level " << c.level;
    }
    // The formula gives about 6e15 here, far beyond an int, and the price stops at the largest int
    // instead of wrapping round.
    EXPECT_EQ(Info("x", 1000000, 100000).Price(), std::numeric_limits<int>::max());
}

TEST(UpgradeData, LookupByNameIsExactAndTakesTheFirst) {
    UpgradeData data;
    data.elements = {Info("lifeUpgradeName", 1, 0), Info("timeUpgrName", 2, 0),
                     Info("lifeUpgradeName", 3, 0)};
    ASSERT_NE(data.GetUpgradeByName("lifeUpgradeName"), nullptr);
    // A start price of 1 marks the first of the two entries with this name; the second has 3.
    EXPECT_EQ(data.GetUpgradeByName("lifeUpgradeName")->startPrice, 1);
    // Comparing addresses shows that the lookup returns the stored element and not a copy, so
    // changes made through the pointer stay in the catalogue.
    EXPECT_EQ(data.GetUpgradeByName("timeUpgrName"), &data[1]);
    EXPECT_EQ(data.GetUpgradeByName("LifeUpgradeName"), nullptr);
    EXPECT_EQ(data.GetUpgradeByName("lifeUpgrade"), nullptr);
    EXPECT_EQ(data.GetUpgradeByName(""), nullptr);
}

TEST(UpgradeData, EnumeratorWalksInOrderAndCannotReset) {
    UpgradeData data;
    data.elements = {Info("a", 1, 0), Info("b", 2, 0), Info("c", 3, 0)};
    EXPECT_EQ(data.Count(), 3);
    // The enumerator starts before the first element, so MoveNext has to succeed once before
    // Current is read. After the last element it returns false, and does so again when asked
    // again.
    auto it = data.GetEnumerator();
    std::string seen;
    while (it.MoveNext()) {
        seen += it.Current().Name();
    }
    EXPECT_EQ(seen, "abc");
    EXPECT_FALSE(it.MoveNext());
    EXPECT_THROW(it.Reset(), std::logic_error);
    // The index operator gives access to the stored element, so the new level shows up in
    // elements.
    data[1].SetCurrentUpgradeLevel(4);
    EXPECT_EQ(data.elements[1].CurrentUpgradeLevel(), 4);
}

TEST(UpgradeCatalogue, ShippedFileHoldsEachUpgradeTheGameNamesOnce) {
    std::string error;
    auto data = Content::UpgradeCatalogue::Load(error);
    ASSERT_NE(data, nullptr) << error;
    // Six entries in all, together with the six names found below, leave no room for a duplicate
    // or an extra entry.
    EXPECT_EQ(data->Count(), 6);
    for (const char* name : {PlayerUpgrades::kSpeedUpgrade, PlayerUpgrades::kLifeUpgrade,
                             PlayerUpgrades::kJetpackUpgrade, PlayerUpgrades::kBazookaUpgrade,
                             PlayerUpgrades::kScoreUpgrade, PlayerUpgrades::kDamageUpgrade}) {
        const UpgradeInfo* info = data->GetUpgradeByName(name);
        // Stops the test here on a missing name, because the lines below dereference info.
        ASSERT_NE(info, nullptr) << name;
        EXPECT_GT(info->MaxUpgradeLevel(), 0) << name;
        EXPECT_GT(info->startPrice, 0) << name;
        EXPECT_FALSE(info->Description().empty()) << name;
        EXPECT_EQ(info->CurrentUpgradeLevel(), 0) << name;
        // The top price still fits an int with room to spare.
        UpgradeInfo top = *info;
        // Works on a copy, so the loaded entry keeps its level of 0.
        top.currentUpgradeLevel = top.maxUpgradeLevel;
        EXPECT_LT(top.Price(), 10000000) << name;
    }
}

TEST(UpgradeCatalogue, RejectsInvalidFiles) {
    // A valid entry. Used twice it triggers the duplicate check, and used once at the end it has
    // to parse, which shows that Parse does not simply refuse everything.
    const std::string ok =
        R"({"name": "a", "description": "d", "maxUpgradeLevel": 3, "startPrice": 10})";
    struct Case {
        std::string json;
        const char* error;
    };
    const Case cases[] = {
        {"not json", "expected an object"},
        {R"({"upgrades": 5})", "expected an object"},
        {"{\"upgrades\": [" + ok + ", " + ok + "]}", "appears twice"},
        {R"({"upgrades": [{"name": "a", "description": "d", "maxUpgradeLevel": 3}]})",
         "'startPrice'"},
        {R"({"upgrades": [{"name": "a", "description": "d", "maxUpgradeLevel": 3, "startPrice": -1}]})",
         "'startPrice' must be between"},
        {R"({"upgrades": [{"name": "a", "description": "d", "maxUpgradeLevel": "3", "startPrice": 1}]})",
         "'maxUpgradeLevel' must be an integer"},
        {R"({"upgrades": [{"name": "", "description": "d", "maxUpgradeLevel": 3, "startPrice": 1}]})",
         "'name' must be a non-empty text"},
        {R"({"upgrades": [7]})", "expected an object"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left from the case before cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(Content::UpgradeCatalogue::Parse(c.json, error), nullptr) << c.json;
        // Looks for a part of the message, so the wording around it may change but the field name
        // and the reason have to stay.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    EXPECT_NE(Content::UpgradeCatalogue::Parse("{\"upgrades\": [" + ok + "]}", error), nullptr)
        << error;
}
