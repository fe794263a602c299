/*
 * Carries item ownership and worn indexes between the live customization catalogue in GameData and
 * the fields of this save object. Save copies from the catalogue into the fields, Load copies back
 * and repairs what does not fit, and LoadDefault resets both sides. All three leave everything
 * unchanged when there is no catalogue.
 */
#include "game/Data/CustomizationSaveData.h"

#include <string>

#include "engine/core/Log.h"
#include "game/Data/GameData.h"

namespace Quorvale::Data {

namespace {

// Flags are matched to items by position alone, so reordering a catalogue would hand ownership to
// different items in existing saves.
template <class Item>
std::vector<std::uint8_t> BoughtFlags(const std::vector<Item>& items) {
    std::vector<std::uint8_t> flags(items.size(), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        flags[i] = items[i].bought ? 1 : 0;
    }
    return flags;
}

// Copes with a catalogue whose size differs from the save. Flags {1, 1} on four items give owned,
// owned, not owned, not owned; an empty list gives only item 0; surplus flags are ignored.
template <class Item>
void PushBought(std::vector<Item>& items, const std::vector<std::uint8_t>& flags) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].bought = i < flags.size() ? flags[i] != 0 : i == 0;
    }
}

template <class Item>
std::vector<std::uint8_t> FirstOwned(const std::vector<Item>& items) {
    std::vector<std::uint8_t> flags(items.size(), 0);
    if (!flags.empty()) {
        flags[0] = 1;
    }
    return flags;
}

// With three items, index 2 is kept, while 3 or -1 gives 0 and a warning. An empty catalogue also
// gives 0, so the result is not always a usable position.
template <class Item>
int IndexInside(int index, const std::vector<Item>& items, const char* what) {
    if (index >= 0 && static_cast<std::size_t>(index) < items.size()) {
        return index;
    }
    Engine::Log::Warning(std::string("Save file: worn ") + what + " index " +
                         std::to_string(index) + " is outside the catalogue, using 0");
    return 0;
}

}  // namespace

Menu::Customization::CustomizationData* CustomizationSaveData::Data() const {
    GameData* game = GameData::Instance();
    if (game == nullptr || !game->customiztionData) {
        Engine::Log::Error("CustomizationSaveData: no customization catalogue in GameData");
        return nullptr;
    }
    return game->customiztionData.get();
}

void CustomizationSaveData::Save() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    boughtSkins = BoughtFlags(data->skins);
    boughtArmor = BoughtFlags(data->armor);
    boughtWeapon = BoughtFlags(data->weapons);
    boughtHelmet = BoughtFlags(data->helmets);
    skinCurrentIndex = data->skinCurrentIndex;
    armorCurrentIndex = data->armorCurrentIndex;
    weaponCurrentIndex = data->weaponCurrentIndex;
    helmetCurrentIndex = data->helmetCurrentIndex;
}

void CustomizationSaveData::Load() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    // Ownership goes in before the worn indexes are validated, because EnsureValid at the end
    // judges them against the bought flags just set.
    PushBought(data->skins, boughtSkins);
    PushBought(data->armor, boughtArmor);
    PushBought(data->weapons, boughtWeapon);
    PushBought(data->helmets, boughtHelmet);
    data->skinCurrentIndex = IndexInside(skinCurrentIndex, data->skins, "skin");
    data->armorCurrentIndex = IndexInside(armorCurrentIndex, data->armor, "armor");
    data->weaponCurrentIndex = IndexInside(weaponCurrentIndex, data->weapons, "weapon");
    data->helmetCurrentIndex = IndexInside(helmetCurrentIndex, data->helmets, "helmet");
    // A worn item that is not owned (an edited or foreign file) falls back to item 0.
    data->EnsureValid("Save file");
}

// Makes item 0 of each kind owned and worn, so three skins become {1, 0, 0}. The fields and the
// catalogue are both written, which keeps them in agreement without a separate Load.
void CustomizationSaveData::LoadDefault() {
    auto* data = Data();
    if (data == nullptr) {
        return;
    }
    boughtSkins = FirstOwned(data->skins);
    boughtArmor = FirstOwned(data->armor);
    boughtWeapon = FirstOwned(data->weapons);
    boughtHelmet = FirstOwned(data->helmets);
    PushBought(data->skins, boughtSkins);
    PushBought(data->armor, boughtArmor);
    PushBought(data->weapons, boughtWeapon);
    PushBought(data->helmets, boughtHelmet);
    data->skinCurrentIndex = 0;
    data->armorCurrentIndex = 0;
    data->weaponCurrentIndex = 0;
    data->helmetCurrentIndex = 0;
}

// Changes only the fields here: the catalogue follows at the next Load, and a Save before that
// overwrites these values. Helmet comes before weapon in the parameters, unlike the order used
// elsewhere in this code, and since all are ints a swapped call would still compile.
void CustomizationSaveData::SaveCustomizationIndexes(int skin, int armor, int helmet, int weapon) {
    skinCurrentIndex = skin;
    armorCurrentIndex = armor;
    helmetCurrentIndex = helmet;
    weaponCurrentIndex = weapon;
}

}  // namespace Quorvale::Data
