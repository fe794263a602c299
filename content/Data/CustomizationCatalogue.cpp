/*
 * Turns the catalogue JSON into skins, armor, weapons and helmets, all or nothing: one bad entry
 * stops Parse, which describes it in error and returns a Loaded whose data is null. Load fetches
 * the text for Parse, and Shared calls Load once and keeps either its result or a built-in set.
 * NewData copies that shared data. Weapon zones are stored beside the items, not in them, so
 * weaponZones must keep the length and order of the weapons list.
 */
#include "content/Data/CustomizationCatalogue.h"

#include <nlohmann/json.hpp>

#include "content/Pig/PigModel.h"
#include "content/Pig/PigTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"

namespace Content {

using Quorvale::Menu::Customization::CustomizationData;
using Quorvale::Menu::Customization::Dress;
using Quorvale::Menu::Customization::Skin;

namespace {

constexpr int kMaxPrice = 1000000;

// Accepts exactly '#' and six hex digits in either case, and leaves out untouched on failure. Each
// new digit moves the earlier ones up one hex place: "#ff8000" builds 0xff8000, whose bytes 255,
// 128 and 0 become 1.0, about 0.502 and 0.0. Alpha is fixed at 1.
bool ParseHex(const nlohmann::json& value, Engine::Color& out) {
    if (!value.is_string()) {
        return false;
    }
    const std::string s = value.get<std::string>();
    if (s.size() != 7 || s[0] != '#') {
        return false;
    }
    unsigned rgb = 0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<unsigned>(c - 'A' + 10);
        } else {
            return false;
        }
        rgb = rgb * 16 + digit;
    }
    out = Engine::Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                        static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                        static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
    return true;
}

// Checks the fields that skins and dress items share. problem is written only on failure, and
// Parse relies on that to tell a failure here from a bad colour. The item may be half filled on
// failure, because nameKey is stored before the price is checked, so callers must drop it.
bool ReadCommon(const nlohmann::json& entry, Quorvale::Menu::Customization::CustomizationItem& item,
                std::string& problem) {
    if (!entry.is_object()) {
        problem = "expected an object";
        return false;
    }
    auto name = entry.find("nameKey");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
        problem = "'nameKey' must be a non-empty text";
        return false;
    }
    item.nameKey = name->get<std::string>();
    auto price = entry.find("price");
    // The range is tested on the long long, before the cast, so 3000000000 is refused instead of
    // being squeezed into an int. A price written as 10.0 fails too, because JSON parses it as a
    // floating-point number.
    if (price == entry.end() || !price->is_number_integer() || price->get<long long>() < 0 ||
        price->get<long long>() > kMaxPrice) {
        problem = "'price' must be an integer from 0 to " + std::to_string(kMaxPrice);
        return false;
    }
    item.price = static_cast<int>(price->get<long long>());
    return true;
}

bool ReadDress(const nlohmann::json& entry, Dress& dress, std::string& problem) {
    if (!ReadCommon(entry, dress, problem)) {
        return false;
    }
    auto part = entry.find("dressName");
    if (part == entry.end() || !part->is_string()) {
        problem = "'dressName' must be a text (empty: shows nothing)";
        return false;
    }
    dress.dressName = part->get<std::string>();
    return true;
}

// The match is exact and case-sensitive. A zone added to Pig::kWeapons is accepted here without
// another edit.
bool KnownZone(const std::string& zone) {
    for (const auto& w : Pig::kWeapons) {
        if (zone == w.name) {
            return true;
        }
    }
    return false;
}

// An empty list is skipped, as it has no items[0] to mark.
template <class Item>
void OwnFirst(std::vector<Item>& items) {
    if (!items.empty()) {
        items[0].bought = true;
    }
}

}  // namespace

CustomizationCatalogue::Loaded CustomizationCatalogue::Parse(const std::string& text,
                                                             std::string& error) {
    // The last argument turns exceptions off, so malformed text gives a discarded value that the
    // next test catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = std::string(kPath) + ": expected a JSON object";
        return {};
    }
    auto data = std::make_shared<CustomizationData>();
    Loaded out;
    // Points items into doc instead of copying the array, so the pointers hold only while doc
    // lives. The key must be present, but an empty array passes.
    auto list = [&](const char* key, const nlohmann::json*& items) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) {
            error = std::string(kPath) + ": '" + key + "' must be an array";
            return false;
        }
        items = &*it;
        return true;
    };
    const nlohmann::json* skins = nullptr;
    const nlohmann::json* armor = nullptr;
    const nlohmann::json* weapons = nullptr;
    const nlohmann::json* helmets = nullptr;
    if (!list("skins", skins) || !list("armor", armor) || !list("weapons", weapons) ||
        !list("helmets", helmets)) {
        return {};
    }
    std::string problem;
    for (const auto& entry : *skins) {
        Skin skin;
        Engine::Color color;
        // The order matters: ReadCommon proves that entry is an object, and contains must succeed
        // before entry["color"], because the const operator[] must not be used with an absent key.
        if (!ReadCommon(entry, skin, problem) || !entry.contains("color") ||
            !ParseHex(entry["color"], color)) {
            error = std::string(kPath) + ": skin " + std::to_string(data->skins.size()) + ": " +
                    (problem.empty() ? "'color' must be \"#rrggbb\"" : problem);
            return {};
        }
        auto material = Engine::Render::MakeMaterial(color, "Skin_" + skin.nameKey);
        // The glow is optional. Without the key the material keeps the emissive value it was made
        // with, but a key with a bad colour still rejects the catalogue.
        if (entry.contains("emissive")) {
            Engine::Color glow;
            if (!ParseHex(entry["emissive"], glow)) {
                error = std::string(kPath) + ": skin " + std::to_string(data->skins.size()) +
                        ": 'emissive' must be \"#rrggbb\"";
                return {};
            }
            material->emissive = glow;
        }
        skin.material = material;
        data->skins.push_back(std::move(skin));
    }
    // into.size() serves as the index in the message: the first failure ends the load, so the
    // items stored so far equal the position of the failing entry, counted from 0.
    auto dresses = [&](const nlohmann::json& items, std::vector<Dress>& into, const char* what) {
        for (const auto& entry : items) {
            Dress dress;
            if (!ReadDress(entry, dress, problem)) {
                error = std::string(kPath) + ": " + what + " " + std::to_string(into.size()) +
                        ": " + problem;
                return false;
            }
            into.push_back(std::move(dress));
        }
        return true;
    };
    if (!dresses(*armor, data->armor, "armor") || !dresses(*weapons, data->weapons, "weapon") ||
        !dresses(*helmets, data->helmets, "helmet")) {
        return {};
    }
    // A second pass over the weapons, since Dress gets no zone. ReadDress has already accepted
    // each entry as an object, and pushing one zone per entry keeps the two lists aligned.
    for (std::size_t i = 0; i < weapons->size(); ++i) {
        const auto& entry = (*weapons)[i];
        auto zone = entry.find("zone");
        if (zone == entry.end() || !zone->is_string() || !KnownZone(zone->get<std::string>())) {
            error = std::string(kPath) + ": weapon " + std::to_string(i) +
                    ": 'zone' must name a melee zone of the pig";
            return {};
        }
        out.weaponZones.push_back(zone->get<std::string>());
    }
    OwnFirst(data->skins);
    OwnFirst(data->armor);
    OwnFirst(data->weapons);
    OwnFirst(data->helmets);
    // EnsureValid can add an item to an empty category. With no weapons in the file the count goes
    // from 0 to 1, and the new weapon needs a zone of its own or weaponZones would be one short.
    const std::size_t weaponsBefore = data->weapons.size();
    data->EnsureValid(kPath);
    if (data->weapons.size() > weaponsBefore) {
        out.weaponZones.push_back(Pig::kWeapons[0].name);
    }
    out.data = data;
    return out;
}

CustomizationCatalogue::Loaded CustomizationCatalogue::Load(std::string& error) {
    const auto text = Engine::Resources::LoadText(kPath);
    if (!text) {
        error = std::string(kPath) + ": not found under " + Engine::Resources::Root();
        return {};
    }
    return Parse(*text, error);
}

// The static local runs the lambda on the first call only, and later calls return the same object.
// A null data is the sign of failure, so the fallback always leaves data set. It adds just a skin,
// with its material, and leaves the other lists for EnsureValid, then names one zone for the one
// weapon that this gives.
const CustomizationCatalogue::Loaded& CustomizationCatalogue::Shared() {
    static const Loaded loaded = [] {
        std::string error;
        Loaded l = Load(error);
        if (!l.data) {
            Engine::Log::Error("Customization catalogue: " + error +
                               "; only the starter items this run");
            l.data = std::make_shared<CustomizationData>();
            Skin classic;
            classic.nameKey = "skinClassic";
            classic.material = Pig::ClassicSkin();
            classic.bought = true;
            l.data->skins.push_back(classic);
            l.data->EnsureValid(kPath);
            l.weaponZones = {Pig::kWeapons[0].name};
        }
        return l;
    }();
    return loaded;
}

// Works on a copy so that changes to a holder's item lists, such as bought flags, do not reach the
// shared catalogue.
std::shared_ptr<CustomizationData> CustomizationCatalogue::NewData() {
    return std::make_shared<CustomizationData>(*Shared().data);
}

}  // namespace Content
