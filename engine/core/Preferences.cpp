#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"

namespace Engine {
namespace {
std::optional<nlohmann::json>& Cache() {
    static std::optional<nlohmann::json> c;
    return c;
}

nlohmann::json& Data() {
    auto& c = Cache();
    if (c)
        return *c;
    c = nlohmann::json::object();
    std::string text;
    const std::string path = Preferences::FilePath();
    if (ReadWholeFile(path, text) && !text.empty()) {
        auto parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            Log::Error("Preferences file " + path + " is damaged; starting with empty preferences");
        } else {
            for (auto it = parsed.begin(); it != parsed.end(); ++it)
                if (it->is_number_integer() || it->is_string())
                    (*c)[it.key()] = *it;
        }
    }
    return *c;
}

void Persist() {
    WriteFileAtomically(Preferences::FilePath(),
                        Data().dump(2, ' ', false, nlohmann::json::error_handler_t::replace));
}
}  // namespace

std::string Preferences::FilePath() {
    return Paths::ConfigDir() + "/preferences.json";
}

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
    Data()[key] = value;
    Persist();
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto& d = Data();
    auto it = d.find(key);
    if (it == d.end() || !it->is_string())
        return defaultValue;
    return it->get<std::string>();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Data()[key] = value;
    Persist();
}

bool Preferences::HasKey(const std::string& key) {
    return Data().contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    if (Data().erase(key) > 0)
        Persist();
}

void Preferences::DeleteAll() {
    Data() = nlohmann::json::object();
    Persist();
}

void Preferences::Reload() {
    Cache().reset();
}

}  // namespace Engine
