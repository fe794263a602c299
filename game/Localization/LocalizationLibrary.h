#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Localization {

// The texts of one language by key. Keys keep the order in which they were added, which is
// the order of the language table.
class LocalizationLibrary {
public:
    // False (and nothing changes) when the key is already present: the first text wins.
    bool Add(const std::string& key, const std::string& text);
    // The text of a key, or nullptr when the key is absent.
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    size_t Count() const { return keys_.size(); }
    const std::vector<std::string>& Keys() const { return keys_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
    std::vector<std::string> keys_;
};

}  // namespace Localization
