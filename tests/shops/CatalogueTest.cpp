// The shipped customization catalogue and the faults its loading catches.
#include <algorithm>

#include "content/Pig/PigModel.h"
#include "content/Pig/PigTemplate.h"
#include "game/Menu/Customization/DressParts.h"
#include "shops/ShopFixture.h"

namespace ShopTest {
namespace {

using Content::CustomizationCatalogue;

TEST(CustomizationCatalogue, ShippedFileHasEveryCategoryAndItsPartsExistOnThePig) {
    std::string error;
    const auto loaded = CustomizationCatalogue::Load(error);
    ASSERT_TRUE(loaded.data) << error;
    const auto& d = *loaded.data;
    EXPECT_GE(d.skins.size(), 4u);
    EXPECT_GE(d.armor.size(), 3u);
    EXPECT_EQ(d.weapons.size(), 3u);
    EXPECT_GE(d.helmets.size(), 4u);
    EXPECT_TRUE(std::any_of(d.helmets.begin(), d.helmets.end(), [](const auto& h) {
        return h.dressName.empty();
    })) << "one helmet stands for wearing none";
    // One weapon per melee zone of the pig.
    std::vector<std::string> zones = loaded.weaponZones;
    // std::unique finds only neighbouring duplicates, so the names are sorted first. It returns
    // the end when no zone is used twice.
    std::sort(zones.begin(), zones.end());
    EXPECT_EQ(std::unique(zones.begin(), zones.end()), zones.end());
    EXPECT_EQ(zones.size(), std::size(Content::Pig::kWeapons));

    // The runtime has to exist before the model's objects are created.
    Engine::Runtime runtime;
    auto* model = Engine::GameObject::Create("Model");
    Content::Pig::BuildModel(*model);
    Engine::LogCapture log;
    for (const auto* list : {&d.armor, &d.weapons, &d.helmets})
        for (const auto& item : *list)
            if (!item.dressName.empty()) {
                // Items with an empty dressName stand for wearing nothing and are skipped. A name
                // the pig's model lacks would leave an item that can be bought but never seen.
                EXPECT_NE(Quorvale::Menu::Customization::FindDressPart(model->transform(),
                                                                       item.dressName),
                          nullptr)
                    << item.dressName;
            }
    // Starter items are free and owned; the next ones are priced like the upgrades, so a
    // few level rewards buy them.
    auto check = [](const auto& items, const char* what) {
        EXPECT_EQ(items[0].price, 0) << what;
        EXPECT_TRUE(items[0].bought) << what;
        EXPECT_LE(items[1].price, 300) << what;
        // Starts at 1, so the first item alone may be free.
        for (std::size_t i = 1; i < items.size(); ++i)
            EXPECT_GT(items[i].price, 0) << what << " " << i;
    };
    check(d.skins, "skins");
    check(d.armor, "armor");
    check(d.weapons, "weapons");
    check(d.helmets, "helmets");
    for (const auto& skin : d.skins)
        EXPECT_TRUE(skin.material) << skin.nameKey;
}

TEST(CustomizationCatalogue, EmptyCategoryGetsOneFreeItem) {
    Engine::LogCapture log;
    std::string error;
    const auto loaded = CustomizationCatalogue::Parse(
        R"({"skins": [{"nameKey": "a", "price": 0, "color": "#ff0000"}], "armor": [],
            "weapons": [{"nameKey": "w", "price": 0, "dressName": "", "zone": "Zone_Snout"}],
            "helmets": []})",
        error);
    ASSERT_TRUE(loaded.data) << error;
    EXPECT_EQ(loaded.data->armor.size(), 1u);
    // The item put into an empty category is already owned and has no dress part, so index 0 is a
    // valid choice that shows nothing.
    EXPECT_TRUE(loaded.data->armor[0].bought);
    EXPECT_TRUE(loaded.data->armor[0].dressName.empty());
    EXPECT_EQ(loaded.data->helmets.size(), 1u);
    EXPECT_TRUE(log.Contains("the armor category is empty"));
    EXPECT_TRUE(log.Contains("the helmet category is empty"));
    // An empty weapon list gets a zone for its free item too.
    const auto noWeapons = CustomizationCatalogue::Parse(
        R"({"skins": [], "armor": [], "weapons": [], "helmets": []})", error);
    ASSERT_TRUE(noWeapons.data);
    // weaponZones runs parallel to weapons: the zone at an index belongs to the weapon at that
    // index. An item added without its zone would break that pairing.
    EXPECT_EQ(noWeapons.weaponZones.size(), noWeapons.data->weapons.size());
}

TEST(CustomizationCatalogue, RejectsInvalidFiles) {
    // In order: text that is no JSON, a missing helmets list, a negative price, a colour that is
    // not in hex form, armor without dressName, a zone the pig does not have, and a helmet without
    // nameKey.
    const char* cases[] = {
        "not json",
        R"({"skins": [], "armor": [], "weapons": []})",
        R"({"skins": [{"nameKey": "a", "price": -1, "color": "#ff0000"}], "armor": [], "weapons": [], "helmets": []})",
        R"({"skins": [{"nameKey": "a", "price": 1, "color": "red"}], "armor": [], "weapons": [], "helmets": []})",
        R"({"skins": [], "armor": [{"nameKey": "a", "price": 1}], "weapons": [], "helmets": []})",
        R"({"skins": [], "armor": [], "weapons": [{"nameKey": "a", "price": 1, "dressName": "", "zone": "Zone_Nose"}], "helmets": []})",
        R"({"skins": [], "armor": [], "weapons": [], "helmets": [{"price": 1, "dressName": ""}]})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(CustomizationCatalogue::Parse(text, error).data) << text;
        // A refused file must also give a reason, since the error text is what a caller can
        // report.
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(CustomizationData, WornIndexesFallBackToTheFirstItem) {
    Quorvale::Menu::Customization::CustomizationData d;
    d.skins.resize(2);
    d.armor.resize(2);
    d.weapons.resize(3);
    d.helmets.resize(1);
    // The first item of each list is owned, which makes index 0 a valid place to fall back to.
    for (auto* list : {&d.armor, &d.weapons, &d.helmets})
        (*list)[0].bought = true;
    d.skins[0].bought = d.skins[1].bought = true;
    d.weapons[2].bought = true;
    d.skinCurrentIndex = 1;    // owned: kept
    d.armorCurrentIndex = 1;   // not owned
    d.weaponCurrentIndex = 3;  // outside
    d.helmetCurrentIndex = -2;
    Engine::LogCapture log;
    // Armor 1 is inside its list of two but not owned, so it becomes 0. Weapon 3 is one past a
    // list of three and also becomes 0, although weapon 2 is owned: the fallback is the first
    // item, not the nearest owned one. Helmet -2 is below the range and ends at 0 too.
    d.EnsureValid("test");
    EXPECT_EQ(d.skinCurrentIndex, 1);
    EXPECT_EQ(d.armorCurrentIndex, 0);
    EXPECT_EQ(d.weaponCurrentIndex, 0);
    EXPECT_EQ(d.helmetCurrentIndex, 0);
    EXPECT_TRUE(log.Contains("worn armor 1 is not owned"));
    EXPECT_TRUE(log.Contains("worn weapon 3 is outside the catalogue"));
}

}  // namespace
}  // namespace ShopTest
