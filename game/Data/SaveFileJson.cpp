/*
 * Converts the save records to a JSON array and back. ToJson picks the fields by each record's
 * dynamic type. FromJson goes the other way with one FieldReader per array entry, which looks up
 * keys, checks types and ranges and keeps the first error. Both directions must use the same key
 * names: a key that is written but not read fails the import as unknown, and one that is read but
 * not written fails it as missing.
 */
#include "game/Data/SaveFileJson.h"

#include <cstdint>
#include <limits>
#include <set>

#include "game/Data/CustomizationSaveData.h"
#include "game/Data/Levels/LevelSaveData.h"
#include "game/Data/MoneySaveData.h"
#include "game/Data/UpgradeSaveData.h"

namespace Quorvale::Data {

using Levels::LevelSaveData;
using nlohmann::json;

namespace {

// The records keep flags as bytes, while BoolArray accepts JSON booleans only, so each byte is
// turned into true or false here. Bytes 0, 1, 2 become false, true, true and come back as 0, 1, 1.
json Bools(const std::vector<std::uint8_t>& flags) {
    json out = json::array();
    for (std::uint8_t f : flags) {
        out.push_back(f != 0);
    }
    return out;
}

// Reads the fields of one record object, remembering the first problem.
class FieldReader {
public:
    // The object is held by reference and must outlive the reader; `where` is put in front of
    // every error message.
    FieldReader(const json& object, std::string where)
        : object_(object), where_(std::move(where)) {}

    bool Int(const char* key, std::int32_t& out) {
        const json* v = Find(key);
        if (v == nullptr) {
            return false;
        }
        // The type test has to come first, because FitsInt32 calls get, which throws on a string.
        // A number written as 1.0 is a float to the JSON library and is refused.
        if (!v->is_number_integer() || !FitsInt32(*v)) {
            return Fail(std::string("'") + key + "' must be a 32-bit integer");
        }
        out = static_cast<std::int32_t>(v->get<long long>());
        return true;
    }

    bool IntArray(const char* key, std::vector<std::int32_t>& out) {
        const json* v = Find(key);
        if (v == nullptr) {
            return false;
        }
        if (!v->is_array()) {
            return Fail(std::string("'") + key + "' must be an array of integers");
        }
        // Old contents are dropped only once the value is known to be an array. A bad element
        // further on leaves `out` partly filled, which is harmless because FromJson then discards
        // the record.
        out.clear();
        for (const json& e : *v) {
            if (!e.is_number_integer() || !FitsInt32(e)) {
                return Fail(std::string("'") + key + "' must hold 32-bit integers only");
            }
            out.push_back(static_cast<std::int32_t>(e.get<long long>()));
        }
        return true;
    }

    bool BoolArray(const char* key, std::vector<std::uint8_t>& out) {
        const json* v = Find(key);
        if (v == nullptr) {
            return false;
        }
        if (!v->is_array()) {
            return Fail(std::string("'") + key + "' must be an array of true/false");
        }
        out.clear();
        for (const json& e : *v) {
            // The numbers 0 and 1 are refused here; only true and false count.
            if (!e.is_boolean()) {
                return Fail(std::string("'") + key + "' must hold true/false only");
            }
            out.push_back(e.get<bool>() ? 1 : 0);
        }
        return true;
    }

    // After reading: no keys other than "type" and the ones read.
    bool NoOtherKeys() {
        for (const auto& [key, value] : object_.items()) {
            // read_ holds the keys Find has found, so calling this before the last field is read
            // would report that field as unknown.
            if (key != "type" && !read_.contains(key)) {
                return Fail("unknown field '" + key + "'");
            }
        }
        return true;
    }

    const std::string& error() const { return error_; }

private:
    static bool FitsInt32(const json& v) {
        // Unsigned values get their own comparison because a large one would wrap when read as
        // long long: 18446744073709551615 would turn into -1 and pass the signed test. 3000000000
        // fails here, being above 2147483647.
        if (v.is_number_unsigned()) {
            return v.get<unsigned long long>() <=
                   static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max());
        }
        const auto n = v.get<long long>();
        return n >= std::numeric_limits<std::int32_t>::min() &&
               n <= std::numeric_limits<std::int32_t>::max();
    }

    // Once an error is set, this finds nothing more, so later reads fail without replacing the
    // message. The returned pointer points into the caller's JSON object.
    const json* Find(const char* key) {
        if (!error_.empty()) {
            return nullptr;
        }
        auto it = object_.find(key);
        if (it == object_.end()) {
            Fail(std::string("missing field '") + key + "'");
            return nullptr;
        }
        read_.insert(key);
        return &*it;
    }

    // Returns false in every case, so that a reading method can report and leave in one statement.
    bool Fail(const std::string& message) {
        if (error_.empty()) {
            error_ = where_ + ": " + message;
        }
        return false;
    }

    const json& object_;
    std::string where_;
    std::string error_;
    std::set<std::string> read_;
};

}  // namespace

// Keeps the list order. A null slot, as Decode gives for a missing record, matches no branch and
// is left out; the array is then shorter than four and FromJson will not take it back.
json SaveFileJson::ToJson(const SaveFileFormat::Records& records) {
    json out = json::array();
    for (const auto& record : records) {
        if (auto* r = dynamic_cast<const UpgradeSaveData*>(record.get())) {
            out.push_back({{"type", UpgradeSaveData::kClassName},
                           {"currentUpgradeLevel", r->currentUpgradeLevel}});
        } else if (auto* c = dynamic_cast<const CustomizationSaveData*>(record.get())) {
            out.push_back({{"type", CustomizationSaveData::kClassName},
                           {"boughtSkins", Bools(c->boughtSkins)},
                           {"boughtArmor", Bools(c->boughtArmor)},
                           {"boughtWeapon", Bools(c->boughtWeapon)},
                           {"boughtHelmet", Bools(c->boughtHelmet)},
                           {"skinCurrentIndex", c->skinCurrentIndex},
                           {"armorCurrentIndex", c->armorCurrentIndex},
                           {"weaponCurrentIndex", c->weaponCurrentIndex},
                           {"helmetCurrentIndex", c->helmetCurrentIndex}});
        } else if (auto* l = dynamic_cast<const LevelSaveData*>(record.get())) {
            out.push_back({{"type", LevelSaveData::kClassName},
                           {"openedLevels", Bools(l->openedLevels)},
                           {"completedLevels", Bools(l->completedLevels)},
                           {"collectedWeaponFragments", l->collectedWeaponFragments}});
        } else if (auto* m = dynamic_cast<const MoneySaveData*>(record.get())) {
            out.push_back({{"type", MoneySaveData::kClassName}, {"gold", m->gold}});
        }
    }
    return out;
}

// `error` is written only on failure and not cleared on success, so pass in an empty string or
// judge by whether the returned list is empty.
SaveFileFormat::Records SaveFileJson::FromJson(const json& input, std::string& error) {
    SaveFileFormat::Records records;
    // The positions here must match the branches on i below, which choose the class to build.
    const char* order[] = {UpgradeSaveData::kClassName, CustomizationSaveData::kClassName,
                           LevelSaveData::kClassName, MoneySaveData::kClassName};
    if (!input.is_array() || input.size() != 4) {
        error = "expected an array of the four save records";
        return {};
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const json& entry = input[i];
        const std::string where = "record " + std::to_string(i);
        // The order of these tests matters: a key may be looked up on a const object only when it
        // is present, and get<std::string> throws on a value that is not a string.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string() ||
            entry["type"].get<std::string>() != order[i]) {
            error = where + ": expected an object with \"type\": \"" + order[i] + "\"";
            return {};
        }
        FieldReader reader(entry, where);
        bool ok = false;
        if (i == 0) {
            auto r = std::make_unique<UpgradeSaveData>();
            ok = reader.IntArray("currentUpgradeLevel", r->currentUpgradeLevel);
            records.push_back(std::move(r));
        } else if (i == 1) {
            auto r = std::make_unique<CustomizationSaveData>();
            // The chain stops at the first field that fails, and that field's message is the one
            // reported.
            ok = reader.BoolArray("boughtSkins", r->boughtSkins) &&
                 reader.BoolArray("boughtArmor", r->boughtArmor) &&
                 reader.BoolArray("boughtWeapon", r->boughtWeapon) &&
                 reader.BoolArray("boughtHelmet", r->boughtHelmet) &&
                 reader.Int("skinCurrentIndex", r->skinCurrentIndex) &&
                 reader.Int("armorCurrentIndex", r->armorCurrentIndex) &&
                 reader.Int("weaponCurrentIndex", r->weaponCurrentIndex) &&
                 reader.Int("helmetCurrentIndex", r->helmetCurrentIndex);
            records.push_back(std::move(r));
        } else if (i == 2) {
            auto r = std::make_unique<LevelSaveData>();
            ok = reader.BoolArray("openedLevels", r->openedLevels) &&
                 reader.BoolArray("completedLevels", r->completedLevels) &&
                 reader.IntArray("collectedWeaponFragments", r->collectedWeaponFragments);
            records.push_back(std::move(r));
        } else {
            auto r = std::make_unique<MoneySaveData>();
            ok = reader.Int("gold", r->gold);
            records.push_back(std::move(r));
        }
        // Leftover keys are looked for only after all fields were read. Returning an empty list
        // also drops the records built in earlier rounds, so a bad "gold" in the last entry means
        // nothing is imported.
        if (!ok || !reader.NoOtherKeys()) {
            error = reader.error();
            return {};
        }
    }
    return records;
}

}  // namespace Quorvale::Data
