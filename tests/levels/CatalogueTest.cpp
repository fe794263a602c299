// The designers' level catalogue and the catalogue's current and next level.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/Data/UpgradeCatalogue.h"
#include "content/Levels/LevelCatalogue.h"
#include "game/Data/Levels/LevelKill.h"
#include "game/Data/Levels/LevelScores.h"

namespace {

using Content::Levels::Catalogue;
using Content::Levels::LevelCatalogue;
using namespace Quorvale::Data::Levels;

TEST(CatalogueTest, TheGameCatalogueCoversEveryKindInBothDistrictsByDayAndNight) {
    std::string error;
    Catalogue c = LevelCatalogue::Load(error);
    // A failed load leaves levels null and puts the reason in error, so the test stops here
    // instead of dereferencing null.
    ASSERT_TRUE(c.levels) << error;
    const int n = c.levels->Count();
    EXPECT_GE(n, 30);
    // starts and kinds run parallel to levels: index i means the same level in each of them.
    ASSERT_EQ(static_cast<int>(c.starts.size()), n);
    std::map<std::string, std::set<std::string>> kindsByScene;
    std::set<bool> nights;
    for (int i = 0; i < n; ++i) {
        const Level* level = (*c.levels)[i];
        kindsByScene[level->sceneName].insert(c.kinds[static_cast<std::size_t>(i)]);
        nights.insert(level->night);
        EXPECT_FALSE(level->description.empty()) << i;
        EXPECT_GT(level->reward, 0) << i;
    }
    EXPECT_EQ(kindsByScene["tutorial"], std::set<std::string>{"LevelTutorial"});
    EXPECT_EQ(c.kinds[0], "LevelTutorial");  // the first level teaches the controls
    std::set<std::string> all;
    for (const char* district : {"city", "harbor"}) {
        // operator[] creates an empty set for a scene that is absent, so a missing district fails
        // as 0 against 8 instead of throwing.
        EXPECT_GE(kindsByScene[district].size(), 8u) << district;
        all.insert(kindsByScene[district].begin(), kindsByScene[district].end());
    }
    all.insert("LevelTutorial");
    // The union of both districts plus the tutorial is compared by size. A kind listed in Kinds()
    // but used by no level makes the union smaller and fails here.
    EXPECT_EQ(all.size(), LevelCatalogue::Kinds().size());
    EXPECT_EQ(nights, (std::set<bool>{false, true}));
}

TEST(CatalogueTest, NamedTargetsMatchOnlyTheirOwnKind) {
    std::string error;
    Catalogue c = LevelCatalogue::Load(error);
    ASSERT_TRUE(c.levels) << error;
    // The scene-object names the districts give their units.
    const std::vector<std::string> units = {"Pedestrian 3", "Thug 2", "PoliceOfficer 1", "Boss",
                                            "PoliceCar 1"};
    for (int i = 0; i < c.levels->Count(); ++i) {
        auto* kill = dynamic_cast<LevelKill*>((*c.levels)[i]);
        // Kill levels without a named target accept other victims, and the cast gives null for
        // other kinds of level; neither has a name to check.
        if (!kill || !kill->needToKillSpecialName)
            continue;
        int matches = 0;
        // A match means the unit's name contains specialName. "Thug" fits one unit, while "Police"
        // would fit both PoliceOfficer 1 and PoliceCar 1 and give 2. A count of 0 means a target
        // that no unit carries, so the level could not be won.
        for (const auto& unit : units)
            matches += unit.find(kill->specialName) != std::string::npos;
        EXPECT_EQ(matches, 1) << "level " << i << " names '" << kill->specialName << "'";
    }
}

TEST(CatalogueTest, EarlyRewardsBuyAnEarlyUpgradeAndTheLastOnesNeedReplays) {
    std::string error;
    Catalogue c = LevelCatalogue::Load(error);
    auto upgrades = Content::UpgradeCatalogue::Load(error);
    ASSERT_TRUE(c.levels && upgrades) << error;
    // Starts at 1073741824 so that the first lower price replaces it.
    int cheapest = 1 << 30;
    for (const auto& u : *upgrades)
        cheapest = std::min(cheapest, u.startPrice);
    // The first two wins buy the cheapest upgrade.
    EXPECT_GE((*c.levels)[0]->reward + (*c.levels)[1]->reward, cheapest);
    // Caps the first reward below the price of two such upgrades. With a cheapest price of 100,
    // first rewards of 60 and 60 pass both checks, while a first reward of 200 fails this one.
    EXPECT_LT((*c.levels)[0]->reward, 2 * cheapest);
    // Rewards never fall from one level to the next.
    for (int i = 1; i < c.levels->Count(); ++i)
        EXPECT_GE((*c.levels)[i]->reward, (*c.levels)[i - 1]->reward) << i;
}

TEST(CatalogueTest, BadEntriesAreRefusedWithTheirPlace) {
    // An entry pairs a catalogue text with a fragment its error has to contain. The LevelDance
    // entry lacks other fields too, yet the unknown kind must be reported; the later ones aim at a
    // single field, such as an empty description or a negative needScores.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"levels": []})", "non-empty"},
        {R"({"levels": [{"kind": "LevelDance", "sceneName": "city"}]})", "unknown kind"},
        {R"({"levels": [{"kind": "LevelScores", "sceneName": "city", "needScores": 5,
             "description": [], "reward": 1, "xpReward": 0,
             "start": {"position": [0, 0, 0]}}]})",
         "at least one key"},
        {R"({"levels": [{"kind": "LevelKill", "sceneName": "city", "needKills": 2,
             "needToKillSpecialName": true, "specialNameLocalizationName": "k",
             "description": ["a"], "reward": 1, "xpReward": 0,
             "start": {"position": [0, 0, 0]}}]})",
         "specialName"},
        {R"({"levels": [{"kind": "LevelScores", "sceneName": "city", "needScores": -5,
             "description": ["a"], "reward": 1, "xpReward": 0,
             "start": {"position": [0, 0, 0]}}]})",
         "needScores"},
        {R"({"levels": [{"kind": "LevelScores", "sceneName": "city", "needScores": 5,
             "needCoins": 3, "description": ["a"], "reward": 1, "xpReward": 0,
             "start": {"position": [0, 0, 0]}}]})",
         "unknown field \"needCoins\""},
        {R"({"levels": [{"kind": "LevelFly", "sceneName": "city", "description": ["a"],
             "reward": 1, "xpReward": 0}]})",
         "start"},
    };
    for (const auto& c : cases) {
        std::string error;
        // One bad entry refuses the whole catalogue: levels stays null instead of holding the
        // entries that did parse.
        Catalogue parsed = LevelCatalogue::Parse(c.json, error);
        EXPECT_FALSE(parsed.levels) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CatalogueTest, CurrentAndNextLevelFollowTheIndex) {
    LevelData data;
    for (int i = 0; i < 3; ++i)
        data.levels.push_back(std::make_shared<LevelScores>());
    // A new LevelData points at index 0 before any index is set.
    EXPECT_EQ(data.CurrentLevel(), data[0]);
    EXPECT_EQ(data.NextLevel(), data[1]);
    // With three levels, index 2 is the last, so there is a current level but no next one.
    data.SetCurrentLevelIndex(2);
    EXPECT_EQ(data.CurrentLevel(), data[2]);
    EXPECT_EQ(data.NextLevel(), nullptr);
    // An index past the end is accepted by the setter and shows up as null from both getters, so
    // callers have to check the pointer before using it.
    data.SetCurrentLevelIndex(7);
    EXPECT_EQ(data.CurrentLevel(), nullptr);
    EXPECT_EQ(data.NextLevel(), nullptr);
}

}  // namespace
