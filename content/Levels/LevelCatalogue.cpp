/*
 * Turns the level catalogue's JSON text into typed level objects, with start points and extras
 * beside them. Shared loads once through Load, which reads the file and passes it to Parse; Parse
 * gives each entry a Reader, lets MakeKind build the level for its kind, and then reads the fields
 * common to all kinds. Helpers report problems into one shared error string, and Parse checks it
 * at the end of each entry. A single bad entry rejects the whole catalogue, which is returned with
 * null levels.
 */
#include "content/Levels/LevelCatalogue.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Data/Levels/LevelBazooka.h"
#include "game/Data/Levels/LevelCarDestruction.h"
#include "game/Data/Levels/LevelCollectCoins.h"
#include "game/Data/Levels/LevelFly.h"
#include "game/Data/Levels/LevelFlyTime.h"
#include "game/Data/Levels/LevelKill.h"
#include "game/Data/Levels/LevelPoliceTime.h"
#include "game/Data/Levels/LevelScores.h"
#include "game/Data/Levels/LevelScoresTime.h"
#include "game/Data/Levels/LevelTutorial.h"

namespace Content::Levels {
namespace {

using nlohmann::json;
using namespace Quorvale::Data::Levels;

// Reads the fields of one entry, checking type and range. `entry` and `error` are references, so a
// Reader must not outlive the document or the caller's string. `used` collects the names that were
// asked for, present or not, and Parse later refuses the names that are not in it.
struct Reader {
    const json& entry;
    std::string where;
    std::string& error;
    std::set<std::string> used;

    // Keeps only the first message, because later ones often follow from it. The result is always
    // false, so a check can report and return in one statement, as in: level 2: no "reward".
    bool Fail(const std::string& message) {
        if (error.empty())
            error = where + ": " + message;
        return false;
    }
    bool Int(const char* name, int& out, int lo = 0, int hi = 1000000) {
        used.insert(name);
        // Indexing a const json object with a missing key is not allowed, so each reader tests
        // contains first.
        if (!entry.contains(name))
            return Fail(std::string("no \"") + name + "\"");
        const json& v = entry[name];
        // The range is tested as long long, before narrowing to int; a value such as 3000000000 is
        // refused instead of wrapping. 5.0 is refused too, as it is stored as a float.
        if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi)
            return Fail(std::string("\"") + name + "\" must be a whole number from " +
                        std::to_string(lo) + " to " + std::to_string(hi));
        out = v.get<int>();
        return true;
    }
    bool Seconds(const char* name, float& out) {
        used.insert(name);
        // Zero is refused and 3600 is accepted. The tests run left to right, so the value is only
        // fetched once it is known to exist and be a number.
        if (!entry.contains(name) || !entry[name].is_number() || entry[name].get<double>() <= 0 ||
            entry[name].get<double>() > 3600)
            return Fail(std::string("\"") + name + "\" must be seconds above 0, at most 3600");
        out = entry[name].get<float>();
        return true;
    }
    // A required text must be present and non-empty. An optional one may be missing, which leaves
    // `out` as it was, or empty, but still has to be a string.
    bool Text(const char* name, std::string& out, bool required = true) {
        used.insert(name);
        if (!entry.contains(name))
            return required ? Fail(std::string("no \"") + name + "\"") : true;
        if (!entry[name].is_string() || (required && entry[name].get<std::string>().empty()))
            return Fail(std::string("\"") + name + "\" must be a text");
        out = entry[name].get<std::string>();
        return true;
    }
    // Optional by design: a missing flag keeps the default already in `out`.
    bool Bool(const char* name, bool& out) {
        used.insert(name);
        if (!entry.contains(name))
            return true;
        if (!entry[name].is_boolean())
            return Fail(std::string("\"") + name + "\" must be true or false");
        out = entry[name].get<bool>();
        return true;
    }
};

// Builds the level for `kind` and reads the fields only that kind has. The results of the reads
// are ignored here: a level with a bad field is still returned, and Parse drops it when it finds
// the error set. Null means the kind is unknown.
std::shared_ptr<Level> MakeKind(const std::string& kind, Reader& r) {
    if (kind == "LevelKill") {
        auto l = std::make_shared<LevelKill>();
        r.Int("needKills", l->needKills, 1);
        // Must be read before specialName, since the flag decides whether that name is required.
        r.Bool("needToKillSpecialName", l->needToKillSpecialName);
        r.Text("specialName", l->specialName, l->needToKillSpecialName);
        r.Text("specialNameLocalizationName", l->specialNameLocalizationName);
        return l;
    }
    if (kind == "LevelScores") {
        auto l = std::make_shared<LevelScores>();
        r.Int("needScores", l->needScores, 1);
        return l;
    }
    if (kind == "LevelScoresTime") {
        auto l = std::make_shared<LevelScoresTime>();
        r.Int("needScores", l->needScores, 1);
        r.Seconds("time", l->time);
        return l;
    }
    if (kind == "LevelCarDestruction") {
        auto l = std::make_shared<LevelCarDestruction>();
        r.Int("needDestroyedCars", l->needDestroyedCars, 1);
        return l;
    }
    if (kind == "LevelCollectCoins") {
        auto l = std::make_shared<LevelCollectCoins>();
        r.Int("needCoins", l->needCoins, 1);
        return l;
    }
    if (kind == "LevelFly")
        return std::make_shared<LevelFly>();
    if (kind == "LevelFlyTime") {
        auto l = std::make_shared<LevelFlyTime>();
        r.Seconds("time", l->time);
        return l;
    }
    if (kind == "LevelPoliceTime") {
        auto l = std::make_shared<LevelPoliceTime>();
        r.Seconds("time", l->time);
        // Zero to five, where zero is a valid value, unlike the goals above that start at 1.
        r.Int("stars", l->stars, 0, 5);
        return l;
    }
    if (kind == "LevelBazooka") {
        auto l = std::make_shared<LevelBazooka>();
        r.Int("needScores", l->needScores, 1);
        return l;
    }
    if (kind == "LevelTutorial")
        return std::make_shared<LevelTutorial>();
    r.Fail("unknown kind \"" + kind + "\"");
    return nullptr;
}

// "position" is required; "yaw" is optional and becomes 0 when it is missing or not a number.
bool ReadStart(Reader& r, StartPoint& start) {
    r.used.insert("start");
    if (!r.entry.contains("start"))
        return r.Fail("no \"start\"");
    const json& s = r.entry["start"];
    if (!s.is_object() || !s.contains("position") || !s["position"].is_array() ||
        s["position"].size() != 3)
        return r.Fail("\"start\" needs a \"position\" of three numbers");
    for (std::size_t i = 0; i < 3; ++i) {
        if (!s["position"][i].is_number())
            return r.Fail("\"start\" position must be numbers");
    }
    start.position = {s["position"][0].get<float>(), s["position"][1].get<float>(),
                      s["position"][2].get<float>()};
    start.yaw = s.contains("yaw") && s["yaw"].is_number() ? s["yaw"].get<float>() : 0.0f;
    return true;
}

// Writes `out` only when all three numbers are valid. `what` names the value in the message, so
// rings and targets can share the check.
bool ReadPosition(Reader& r, const json& v, const std::string& what, Engine::Vector3& out) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        return r.Fail(what + " must be three numbers");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool ReadExtras(Reader& r, LevelExtras& extras) {
    // Both lists are optional for every kind of level, so their names are marked as known even
    // when the entry has neither.
    r.used.insert("rings");
    r.used.insert("targets");
    if (r.entry.contains("rings")) {
        const json& rings = r.entry["rings"];
        // If "rings" is given it must hold at least one position, whereas "targets" may be an
        // empty list.
        if (!rings.is_array() || rings.empty())
            return r.Fail("\"rings\" must list at least one position");
        for (const json& ring : rings) {
            Engine::Vector3 at{0};
            if (!ReadPosition(r, ring, "a ring", at))
                return false;
            extras.rings.push_back(at);
        }
    }
    if (r.entry.contains("targets")) {
        const json& targets = r.entry["targets"];
        if (!targets.is_array())
            return r.Fail("\"targets\" must be a list");
        for (const json& t : targets) {
            LevelTargetSpec target;
            if (!t.is_object() || !t.contains("kind") || !t["kind"].is_string())
                return r.Fail("a target needs a \"kind\" (officer or boss)");
            const std::string kind = t["kind"].get<std::string>();
            if (kind == "officer")
                target.kind = LevelTargetSpec::Kind::Officer;
            else if (kind == "boss")
                target.kind = LevelTargetSpec::Kind::Boss;
            else
                return r.Fail("unknown target kind \"" + kind + "\" (officer or boss)");
            // When the position is present but malformed, ReadPosition has already recorded its
            // own message and this one is dropped, as Fail keeps the first.
            if (!t.contains("position") ||
                !ReadPosition(r, t["position"], "a target's position", target.position))
                return r.Fail("a target needs a \"position\" of three numbers");
            target.yaw = t.contains("yaw") && t["yaw"].is_number() ? t["yaw"].get<float>() : 0.0f;
            extras.targets.push_back(target);
        }
    }
    return true;
}

}  // namespace

// Must name the same kinds as the chain in MakeKind; Parse doesn't consult this list, so a new
// kind has to be added in both places.
const std::vector<std::string>& LevelCatalogue::Kinds() {
    static const std::vector<std::string> kinds = {
        "LevelKill", "LevelScores",  "LevelScoresTime", "LevelCarDestruction", "LevelCollectCoins",
        "LevelFly",  "LevelFlyTime", "LevelPoliceTime", "LevelBazooka",        "LevelTutorial"};
    return kinds;
}

// Clears `error` first, as the checks below take an empty string to mean no failure so far. On
// success levels, starts, extras and kinds have equal length, and index i refers to the same level
// in each.
Catalogue LevelCatalogue::Parse(const std::string& text, std::string& error) {
    error.clear();
    // The last argument turns exceptions off: broken JSON gives a discarded value, which the next
    // test catches.
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("levels") ||
        !doc["levels"].is_array() || doc["levels"].empty()) {
        error = "the catalogue needs a non-empty \"levels\" list";
        return {};
    }
    Catalogue out;
    out.levels = std::make_shared<LevelData>();
    if (doc.contains("currentLevelIndex") && doc["currentLevelIndex"].is_number_integer())
        out.levels->currentLevelIndex = doc["currentLevelIndex"].get<int>();
    int index = 0;
    for (const json& entry : doc["levels"]) {
        // Levels are numbered from 0 in messages, so the second entry is "level 1".
        Reader r{entry, "level " + std::to_string(index), error, {}};
        if (!entry.is_object()) {
            r.Fail("must be an object");
            return {};
        }
        std::string kind;
        r.Text("kind", kind);
        // If "kind" itself could not be read, MakeKind is skipped and the missing-kind message
        // stands.
        std::shared_ptr<Level> level = error.empty() ? MakeKind(kind, r) : nullptr;
        if (!level)
            return {};
        // From here on failures don't stop the entry; they are collected in `error`, which is
        // tested once after the last field.
        r.Text("sceneName", level->sceneName);
        r.used.insert("description");
        if (!entry.contains("description") || !entry["description"].is_array() ||
            entry["description"].empty()) {
            r.Fail("\"description\" needs at least one key");
        } else {
            for (const json& key : entry["description"]) {
                if (!key.is_string() || key.get<std::string>().empty()) {
                    r.Fail("\"description\" keys must be texts");
                    break;
                }
                level->description.push_back(key.get<std::string>());
            }
        }
        r.Int("reward", level->reward);
        r.Int("xpReward", level->xpReward);
        r.Bool("night", level->night);
        StartPoint start;
        ReadStart(r, start);
        LevelExtras extras;
        ReadExtras(r, extras);
        // An entry may carry a free "comment", which is accepted and not stored.
        r.used.insert("comment");
        // Runs after all reads, when `used` is complete. It catches misspelt names, and also
        // fields of another kind: "time" in a LevelKill entry gives unknown field "time" for
        // LevelKill.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!r.used.count(it.key()))
                r.Fail("unknown field \"" + it.key() + "\" for " + kind);
        }
        if (!error.empty())
            return {};
        // The four lists are extended together and only for a fully valid entry, which keeps them
        // in step.
        out.levels->levels.push_back(std::move(level));
        out.starts.push_back(start);
        out.extras.push_back(std::move(extras));
        out.kinds.push_back(kind);
        ++index;
    }
    return out;
}

Catalogue LevelCatalogue::Load(std::string& error) {
    std::optional<std::string> text = Engine::Resources::LoadText(kPath);
    if (!text) {
        error = std::string("cannot read ") + kPath;
        return {};
    }
    return Parse(*text, error);
}

// The file is read on the first call only, and later calls return the same object. A failed load
// is remembered as well: it is logged once and gives an empty, non-null level list.
const Catalogue& LevelCatalogue::Shared() {
    static const Catalogue shared = [] {
        std::string error;
        Catalogue c = Load(error);
        if (!c.levels) {
            Engine::Log::Error("LevelCatalogue: " + error + "; the game has no levels");
            c.levels = std::make_shared<LevelData>();
        }
        return c;
    }();
    return shared;
}

}  // namespace Content::Levels
