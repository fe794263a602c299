// The pig in a level wears what the catalogue says: the skin on its body, the worn parts
// shown and the others hidden, and the worn weapon's zone as its melee damager.
#include "content/Pig/PigModel.h"
#include "content/Pig/PigTemplate.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/CharacterDamager.h"
#include "game/Menu/Customization/DressParts.h"
#include "shops/ShopFixture.h"

namespace ShopTest {
namespace {

class DressedPigTest : public ShopFixture {
protected:
    // Registers the layers and, if it is not there yet, the template, then creates a pig. The pig
    // takes its look from the customization data as it is created, so tests must change that data
    // before calling this.
    Engine::GameObject* SpawnPig() {
        Content::Pig::RegisterLayers();
        if (!Engine::Templates::Has(Content::Pig::kTemplate))
            Content::Pig::RegisterTemplate();
        return Engine::Templates::Instantiate(Content::Pig::kTemplate, {0, 0, 0},
                                              Engine::Quaternion(1, 0, 0, 0));
    }
    static bool Active(Engine::GameObject* pig, const std::string& name) {
        Engine::Transform* t = Menu::Customization::FindDressPart(pig->transform(), name);
        return t != nullptr && t->gameObject()->activeSelf();
    }
};

TEST_F(DressedPigTest, EachWeaponStrikesWithItsOwnZone) {
    const auto& zones = Content::CustomizationCatalogue::Shared().weaponZones;
    // The loop uses one index for both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(zones.size(), Dress().weapons.size());
    for (int weapon = 0; weapon < static_cast<int>(zones.size()); ++weapon) {
        SCOPED_TRACE(weapon);
        // Owned first, because a worn index that points at an unowned item does not count as valid
        // and falls back to the first.
        Dress().weapons[static_cast<std::size_t>(weapon)].bought = true;
        Dress().weaponCurrentIndex = weapon;
        Engine::GameObject* pig = SpawnPig();
        ASSERT_NE(pig, nullptr);
        auto* character = pig->GetComponent<Game::Character>();
        ASSERT_TRUE(character->damager);
        EXPECT_EQ(character->damager->gameObject()->name(),
                  zones[static_cast<std::size_t>(weapon)]);
        // Stays 0 when no entry of kWeapons carries the zone's name, so a failed lookup shows up
        // as a mismatch with any damager that has a real multiplier.
        float multiplier = 0;
        for (const auto& w : Content::Pig::kWeapons)
            if (zones[static_cast<std::size_t>(weapon)] == w.name)
                multiplier = w.multiplier;
        EXPECT_FLOAT_EQ(character->damager->weaponMultiplierDamage, multiplier);
        int activeZones = 0;
        // Inactive zones are included in the search and then sorted out by their own flag. Exactly
        // one may be active, or the pig would strike with a second weapon's zone too.
        for (auto* d : pig->GetComponentsInChildren<Game::CharacterDamager>(true))
            activeZones += d->gameObject()->activeSelf() ? 1 : 0;
        EXPECT_EQ(activeZones, 1);
        const std::string& part = Dress().weapons[static_cast<std::size_t>(weapon)].dressName;
        // A weapon with an empty dressName has no part of its own to look for.
        if (!part.empty()) {
            EXPECT_TRUE(Active(pig, part));
        }
        // Removed at once, so no pig from this pass is left when the next one spawns.
        Engine::Object::DestroyImmediate(pig);
    }
}

TEST_F(DressedPigTest, SkinAndWornPartsShowTheOthersHide) {
    auto& d = Dress();
    // The worn items must be owned before their indexes are set below, for the same reason as with
    // the weapons.
    d.skins[3].bought = d.armor[1].bought = d.helmets[2].bought = true;
    d.skinCurrentIndex = 3;
    d.armorCurrentIndex = 1;
    d.helmetCurrentIndex = 2;
    Engine::GameObject* pig = SpawnPig();
    auto* body =
        pig->transform()->Find("Body")->gameObject()->GetComponent<Engine::Render::MeshRenderer>();
    // The ear is a separate mesh deeper in the model, so this shows that the skin reaches more
    // than the body.
    auto* ear = pig->transform()
                    ->Find("Body/Head/EarL")
                    ->gameObject()
                    ->GetComponent<Engine::Render::MeshRenderer>();
    EXPECT_EQ(body->material, d.skins[3].material);
    EXPECT_EQ(ear->material, d.skins[3].material);
    EXPECT_TRUE(Active(pig, Content::Pig::kArmorPlate));
    EXPECT_FALSE(Active(pig, Content::Pig::kArmorBand));
    EXPECT_FALSE(Active(pig, Content::Pig::kArmorSpikes));
    EXPECT_TRUE(Active(pig, Content::Pig::kHelmetViking));
    EXPECT_FALSE(Active(pig, Content::Pig::kHelmetCap));
    // No helmet: every helmet part hidden.
    d.helmetCurrentIndex = 0;
    // A second pig is spawned to pick up the changed index, and the checks below look at that one.
    Engine::GameObject* bare = SpawnPig();
    for (const char* part :
         {Content::Pig::kHelmetCap, Content::Pig::kHelmetViking, Content::Pig::kHelmetCrown})
        EXPECT_FALSE(Active(bare, part)) << part;
}

TEST_F(DressedPigTest, WithoutGameDataThePigKeepsItsStarterLook) {
    // The game data lives on this object. The assertion below makes sure that it is really gone,
    // since otherwise the pig would still be dressed from the catalogue.
    Engine::Object::DestroyImmediate(holder);
    Tick();
    ASSERT_EQ(Data::GameData::Instance(), nullptr);
    Engine::GameObject* pig = SpawnPig();
    auto* character = pig->GetComponent<Game::Character>();
    ASSERT_TRUE(character->damager);
    // Without data, the first entry of kWeapons supplies the melee zone and the armor band stays
    // visible.
    EXPECT_EQ(character->damager->gameObject()->name(), Content::Pig::kWeapons[0].name);
    EXPECT_TRUE(Active(pig, Content::Pig::kArmorBand));
}

}  // namespace
}  // namespace ShopTest
