/*
 * Reads the upgrade list from JSON and checks it field by field, giving either a complete
 * UpgradeData or null with a message. Load gets the text and Parse does the rest, using ReadText
 * and ReadInt for the fields and Icon to pair a name with its picture. The file's order becomes
 * the order of elements.
 */
#include "content/Data/UpgradeCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "content/Common/UiSprites.h"
#include "engine/core/Resources.h"

namespace Content {

using Quorvale::Menu::Upgrades::UpgradeData;
using Quorvale::Menu::Upgrades::UpgradeInfo;

namespace {

constexpr int kMaxLevelLimit = 100;
constexpr int kMaxStartPrice = 1000000;

// Both bounds are inclusive. The value is compared as a long long before it is narrowed, and out
// is written only on success.
bool ReadInt(const nlohmann::json& entry, const char* key, int low, int high, int& out,
             std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_number_integer()) {
        error = std::string("'") + key + "' must be an integer";
        return false;
    }
    const auto value = it->get<long long>();
    if (value < low || value > high) {
        error = std::string("'") + key + "' must be between " + std::to_string(low) + " and " +
                std::to_string(high);
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

// An empty string counts as missing, so a name or description cannot be blank.
bool ReadText(const nlohmann::json& entry, const char* key, std::string& out, std::string& error) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = std::string("'") + key + "' must be a non-empty text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

// The table holds function pointers, so only the sprite of the matching row is requested. Names
// are compared exactly; renaming an upgrade in the JSON without changing this table loses its icon
// but does not fail the load.
Engine::Render::TexturePtr UpgradeCatalogue::Icon(const std::string& name) {
    const std::pair<const char*, Engine::UI::SpritePtr (*)()> icons[] = {
        {"lifeUpgradeName", UiSprites::Heart},    {"greenBottleUpgrName", UiSprites::Bottle},
        {"steelSnoutUpgrName", UiSprites::Snout}, {"timeUpgrName", UiSprites::Fuel},
        {"bazookaUpgrName", UiSprites::Shell},    {"yellowBottleUpgrName", UiSprites::Flask},
    };
    for (const auto& [upgrade, sprite] : icons) {
        if (name == upgrade) {
            return sprite()->texture;
        }
    }
    return nullptr;
}

std::shared_ptr<UpgradeData> UpgradeCatalogue::Parse(const std::string& text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("upgrades") ||
        !doc["upgrades"].is_array()) {
        error = std::string(kPath) + ": expected an object with an 'upgrades' array";
        return nullptr;
    }
    auto data = std::make_shared<UpgradeData>();
    std::set<std::string> names;
    for (const auto& entry : doc["upgrades"]) {
        // Entries are numbered from 0, so the third one is reported as upgrade 2.
        const std::string where =
            std::string(kPath) + ": upgrade " + std::to_string(data->elements.size()) + ": ";
        UpgradeInfo info;
        std::string problem;
        // The checks short-circuit, so problem holds the first failure. It stays empty only when
        // entry is not an object, which is how the message below is chosen.
        if (!entry.is_object() || !ReadText(entry, "name", info.name, problem) ||
            !ReadText(entry, "description", info.description, problem) ||
            !ReadInt(entry, "maxUpgradeLevel", 0, kMaxLevelLimit, info.maxUpgradeLevel, problem) ||
            !ReadInt(entry, "startPrice", 0, kMaxStartPrice, info.startPrice, problem)) {
            error = where + (problem.empty() ? "expected an object" : problem);
            return nullptr;
        }
        // insert reports false in second when the name is already in the set, so a repeat rejects
        // the whole catalogue.
        if (!names.insert(info.name).second) {
            error = where + "name '" + info.name + "' appears twice";
            return nullptr;
        }
        info.elementSprite = Icon(info.name);
        data->elements.push_back(std::move(info));
    }
    return data;
}

std::shared_ptr<UpgradeData> UpgradeCatalogue::Load(std::string& error) {
    const auto text = Engine::Resources::LoadText(kPath);
    if (!text) {
        error = std::string(kPath) + ": not found under " + Engine::Resources::Root();
        return nullptr;
    }
    return Parse(*text, error);
}

}  // namespace Content
