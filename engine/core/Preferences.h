#pragma once
// Key-value preferences (integers and texts) in one file of the config folder, rewritten
// atomically on every change. A damaged file is logged and read as empty; a file that cannot be
// read at all (an input/output error, no regular file, over the size limit) is logged, the
// defaults are used and the file is left untouched: changes then stay in memory until a later
// read succeeds.
//
// Keys may carry a rule (kind and valid values). A stored value that breaks its key's rule is
// logged when the file is read and rewritten with the rule's default, so it is reported once.
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace Engine {

struct PreferenceRule {
    enum class Kind { Int, String };
    using Value = std::variant<int, std::string>;

    Kind kind = Kind::String;
    // Whether a value of the right kind is valid; empty accepts every value of the kind.
    std::function<bool(const Value&)> accepts;
    // What replaces a bad value; none (or an empty function) removes the key, which then
    // reads as absent.
    std::function<std::optional<Value>()> fallback;
    // A good value in words, for the log ("\"On\" or \"Off\"").
    std::string expected;
};

class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Forgets what was read so the next access reads the file again (tests, folder change).
    static void Reload();
    static std::string FilePath();

    // Checks `key` on every read of the file from now on (and at once, if it was read).
    static void SetRule(const std::string& key, PreferenceRule rule);
    static void ClearRules();
};

}  // namespace Engine
