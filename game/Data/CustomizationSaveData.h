#pragma once
// Save record of the customization catalogue: the bought flag of every item and the worn
// item of each category.
#include <cstdint>
#include <vector>

#include "game/Data/ISavable.h"
#include "game/Menu/Customization/CustomizationData.h"

namespace Quorvale::Data {

class CustomizationSaveData : public ISavable {
public:
    static constexpr const char* kClassName = "Quorvale.Data.CustomizationSaveData";

    void Save() override;
    // Items without an entry (the catalogue grew since the save) load as on a first start:
    // the first item of a category owned, the others not. A worn index outside its
    // catalogue loads as 0.
    void Load() override;
    // The first skin, armor, weapon and helmet owned and worn, nothing else.
    void LoadDefault() override;
    bool HasCatalogue() const override;

    // Stores the four indexes in the record (note the order of the arguments).
    void SaveCustomizationIndexes(int skin, int armor, int helmet, int weapon);

    Menu::Customization::CustomizationData* Data() const;

    // The format stores bools as single bytes; a byte vector avoids vector<bool>.
    std::vector<std::uint8_t> boughtSkins;
    std::vector<std::uint8_t> boughtArmor;
    std::vector<std::uint8_t> boughtWeapon;
    std::vector<std::uint8_t> boughtHelmet;
    std::int32_t skinCurrentIndex = 0;
    std::int32_t armorCurrentIndex = 0;
    std::int32_t weaponCurrentIndex = 0;
    std::int32_t helmetCurrentIndex = 0;
};

}  // namespace Quorvale::Data
