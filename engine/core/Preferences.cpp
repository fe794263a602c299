/*
 * Keeps the preferences as one JSON object in memory, loaded on first access and written back
 * whole on each real change. Getters and setters reach the values through Data, which loads the
 * file, drops values of unsupported types and applies the registered rules; changes go out through
 * Persist. A file that exists but cannot be read is left alone, and changes then last for this run
 * only. Rules are kept apart from the values, so they survive a Reload.
 */
#include "engine/core/Preferences.h"

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace {
struct Store {
    // Empty until the first access and again after Reload; that is what makes Data read the file.
    std::optional<nlohmann::json> data;
    bool writable = true;  // false while the file on disk could not be read
    bool reportedUnsaved = false;
    bool unsaved = false;  // the last write failed: the file lags behind the values
    std::map<std::string, PreferenceRule> rules;
};
Store& State() {
    static Store s;
    return s;
}

// Shortens a value for log messages: longer texts keep 61 bytes plus "...", 64 in total. Invalid
// UTF-8 is replaced, since dump would otherwise throw.
std::string Shown(const nlohmann::json& v) {
    std::string text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 64)
        text = text.substr(0, 61) + "...";
    return text;
}

// Accepts texts and integers in the 32-bit range; 3000000000, 1.5, true, null, arrays and objects
// give nullopt.
std::optional<PreferenceRule::Value> AsValue(const nlohmann::json& v) {
    if (v.is_string())
        return v.get<std::string>();
    if (v.is_number_integer()) {
        const auto n = v.get<long long>();
        if (n >= INT32_MIN && n <= INT32_MAX)
            return static_cast<int>(n);
    }
    return std::nullopt;
}

// Declared early because Data and Persist call each other.
void Persist();

// Applies the key's rule to what was read; true when the stored data changed.
bool Enforce(nlohmann::json& data, const std::string& key, const PreferenceRule& rule) {
    auto it = data.find(key);
    if (it == data.end())
        return false;
    const std::optional<PreferenceRule::Value> value = AsValue(*it);
    // The kind is tested before accepts runs, so a rule's predicate sees only the alternative it
    // was written for.
    const bool kindOk = value && (rule.kind == PreferenceRule::Kind::Int
                                      ? std::holds_alternative<int>(*value)
                                      : std::holds_alternative<std::string>(*value));
    if (kindOk && (!rule.accepts || rule.accepts(*value)))
        return false;
    // Without a fallback, or when it returns nothing, the key is removed and getters return their
    // caller's default.
    const std::optional<PreferenceRule::Value> replacement =
        rule.fallback ? rule.fallback() : std::nullopt;
    std::string message =
        "Preferences: '" + key + "' holds " + Shown(*it) + ", expected " + rule.expected;
    if (replacement) {
        nlohmann::json v =
            std::visit([](const auto& x) { return nlohmann::json(x); }, *replacement);
        message += "; rewritten with " + Shown(v);
        *it = std::move(v);
    } else {
        message += "; removed, so the default applies";
        data.erase(it);
    }
    Log::Warning(message);
    return true;
}

nlohmann::json& Data() {
    Store& s = State();
    if (s.data)
        return *s.data;
    // Must be set before anything else: Persist, called further down, calls Data again, and the
    // filled value makes that call return at once instead of loading twice. It is also the result
    // for each early return below.
    s.data = nlohmann::json::object();
    s.writable = true;
    s.reportedUnsaved = false;
    const std::string path = Preferences::FilePath();
    if (path.empty())
        return *s.data;
    ReadFileOptions options;
    options.maxBytes = FileLimits::kPreferences;
    options.followLinks = false;
    FileReadResult read = ReadFile(path, options);
    if (read.status == ReadStatus::Missing)
        return *s.data;
    if (!read.ok()) {
        // Blocks Persist, so that defaults do not replace a file whose contents are unknown.
        s.writable = false;
        Log::Error("Preferences: " + read.error +
                   "; using the defaults and leaving the file untouched");
        return *s.data;
    }
    if (read.bytes.empty())
        return *s.data;
    auto parsed = nlohmann::json::parse(read.bytes, nullptr, false);
    // Unlike an unreadable file, a damaged one leaves writable true, so the next change replaces
    // it.
    if (parsed.is_discarded() || !parsed.is_object()) {
        Log::Error("Preferences file " + path + " is damaged; starting with empty preferences");
        return *s.data;
    }
    bool changed = false;
    for (auto it = parsed.begin(); it != parsed.end(); ++it) {
        // A value of an unsupported type is kept when its key has a rule, so that Enforce can
        // repair it and report it once.
        if (AsValue(*it) || s.rules.count(it.key()))
            (*s.data)[it.key()] = *it;
        else {
            Log::Warning("Preferences: '" + it.key() + "' holds " + Shown(*it) +
                         ", which is neither a 32-bit integer nor a text; dropped");
            changed = true;
        }
    }
    // Enforce stands left of the ||, so it runs for each rule even after an earlier one changed
    // something.
    for (const auto& [key, rule] : s.rules)
        changed = Enforce(*s.data, key, rule) || changed;
    if (changed)
        Persist();
    return *s.data;
}

void Persist() {
    Store& s = State();
    const std::string path = Preferences::FilePath();
    if (path.empty())
        return;  // no usable folder; already reported
    if (!s.writable) {
        if (!s.reportedUnsaved) {
            s.reportedUnsaved = true;
            Log::Warning(
                "Preferences not written: the file on disk could not be read, and "
                "writing would replace it; changes are kept for this run only");
        }
        return;
    }
    // Writes the whole object, not just the changed key. A failure is remembered so that Set tries
    // again even when the value is unchanged.
    s.unsaved = !WriteFileAtomically(
        path, Data().dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Setting a key to the value it holds writes nothing (unless the file lags behind).
template <typename T>
void Set(const std::string& key, const T& value) {
    auto& d = Data();
    const nlohmann::json wanted = value;
    if (auto it = d.find(key); it != d.end() && *it == wanted && !State().unsaved)
        return;
    d[key] = wanted;
    Persist();
}
}  // namespace

// Worked out on each call, so a changed config folder applies to the next write, while the loaded
// values stay until Reload.
std::string Preferences::FilePath() {
    const std::string dir = Paths::ConfigDir();
    return dir.empty() ? std::string() : dir + "/preferences.json";
}

// A value of another type is not converted: a stored text "5" gives the default.
int Preferences::GetInt(const std::string& key, int defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_number_integer())
        return defaultValue;
    const auto v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX)
        return defaultValue;
    return static_cast<int>(v);
}

void Preferences::SetInt(const std::string& key, int value) {
    Set(key, value);
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_string())
        return defaultValue;
    return it->get<std::string>();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    return Data().contains(key);
}

// Deleting an absent key writes nothing.
void Preferences::DeleteKey(const std::string& key) {
    if (Data().erase(key) > 0)
        Persist();
}

void Preferences::DeleteAll() {
    // Going through Data loads the file first if needed, which settles writable before Persist
    // looks at it.
    Data() = nlohmann::json::object();
    Persist();
}

// Forgets the values in memory, including changes that were not written; the next access reads the
// file again.
void Preferences::Reload() {
    State().data.reset();
}

void Preferences::SetRule(const std::string& key, PreferenceRule rule) {
    Store& s = State();
    s.rules[key] = std::move(rule);
    // With values already loaded the rule applies at once; otherwise Data applies it when it loads
    // them.
    if (s.data && Enforce(*s.data, key, s.rules[key]))
        Persist();
}

// Values that a rule has already rewritten or removed stay as they are.
void Preferences::ClearRules() {
    State().rules.clear();
}

}  // namespace Engine
