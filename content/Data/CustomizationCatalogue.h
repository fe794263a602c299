#pragma once
// Loads the customization catalogue from Data/CustomizationCatalogue.json under the content
// folder: skins (colour and glow of the pig's skin parts), armor, weapons (each with the
// melee zone it strikes with) and helmets.
#include <memory>
#include <string>
#include <vector>

#include "game/Menu/Customization/CustomizationData.h"

namespace Content {

class CustomizationCatalogue {
public:
    static constexpr const char* kPath = "Data/CustomizationCatalogue.json";

    struct Loaded {
        std::shared_ptr<Quorvale::Menu::Customization::CustomizationData> data;
        // The pig's melee zone of every weapon, by weapon index.
        std::vector<std::string> weaponZones;
    };

    // The catalogue, or an empty result with a message in `error` when the file is not
    // valid (every item an object with a name key and a price of 0 or more, skins with a
    // colour, dress items with a part name, weapons with a zone of the pig). An empty
    // category is logged and gets one free item that shows nothing. Item 0 of every
    // category is owned until a save file says otherwise.
    static Loaded Parse(const std::string& text, std::string& error);
    static Loaded Load(std::string& error);
    // Loaded once per run; a missing or invalid file is logged and replaced by the built-in
    // starter set (one free item per category), so the shop and the pig always work.
    static const Loaded& Shared();
    // A fresh copy of the shared catalogue for a new game data holder.
    static std::shared_ptr<Quorvale::Menu::Customization::CustomizationData> NewData();
};

}  // namespace Content
