// Every localization key that game/ and content/ use must be in every language table.
//
// Keys are collected from the sources by these rules:
//  - C++ (.h, .cpp): the text literal passed to GetTextByKey(...), GetTextByKeyWithLocalize(...)
//    or LocKey(...); the literal passed to GetUpgradeByName(...) (an upgrade's name is the key
//    of its title); and, in files that use UILocalization, the literal passed to SetKey(...) or
//    assigned to _key; the literal (or braced list of literals) assigned to a designer field
//    that holds keys (description, specialNameLocalizationName, and in files about the
//    tutorial its moveJoystickStr ... scoreStrShort); and, in files that set an upgrade's
//    startPrice, the literal assigned to name.
//  - JSON (.json): the string (or array of strings) of every member named "description",
//    "descriptions", "specialNameLocalizationName", "localizationKey", "labelKey", "textKey",
//    "nameKey", or ending in "Str" or "StrShort"; and the "name" of every object that also has
//    a "startPrice" (an upgrade entry).
//  - Keys the runtime supplies: the names of the graphics quality levels and of the sound
//    states.
// Data written in code that holds keys in variables wraps its literals in LocKey.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/Localization/LanguageList.h"
#include "engine/render/Quality.h"
#include "game/Localization/CSVReader.h"

namespace fs = std::filesystem;

namespace {

// key -> first place it was seen ("game/Data/Levels/LevelKill.cpp")
using KeyUses = std::map<std::string, std::string>;

void AddUse(KeyUses& uses, const std::string& key, const std::string& where) {
    uses.try_emplace(key, where);
}

bool IsIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

size_t SkipSpaces(const std::string& s, size_t i) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) {
        ++i;
    }
    return i;
}

// Every text literal that follows `name` and then `opener` ('(' for a call, '=' for an
// assignment), with only spaces between them. After '=' a braced list of literals counts too
// (`description = {"a", "b"}`); '==' is no assignment.
std::vector<std::string> LiteralsAfter(const std::string& source, const std::string& name,
                                       char opener) {
    std::vector<std::string> found;
    for (size_t at = source.find(name); at != std::string::npos;
         at = source.find(name, at + name.size())) {
        if (at > 0 && IsIdentifierChar(source[at - 1])) {
            continue;
        }
        size_t i = at + name.size();
        if (i < source.size() && IsIdentifierChar(source[i])) {
            continue;
        }
        i = SkipSpaces(source, i);
        if (i >= source.size() || source[i] != opener) {
            continue;
        }
        if (opener == '=' && i + 1 < source.size() && source[i + 1] == '=') {
            continue;
        }
        i = SkipSpaces(source, i + 1);
        const bool list = opener == '=' && i < source.size() && source[i] == '{';
        if (list) {
            i = SkipSpaces(source, i + 1);
        }
        while (i < source.size() && source[i] == '"') {
            const size_t close = source.find('"', i + 1);
            if (close == std::string::npos) {
                break;
            }
            found.push_back(source.substr(i + 1, close - i - 1));
            if (!list) {
                break;
            }
            i = SkipSpaces(source, close + 1);
            if (i >= source.size() || source[i] != ',') {
                break;
            }
            i = SkipSpaces(source, i + 1);
        }
    }
    return found;
}

void CollectFromCpp(const std::string& source, const std::string& where, KeyUses& uses) {
    auto add = [&](const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            AddUse(uses, key, where);
        }
    };
    for (const char* call :
         {"GetTextByKey", "GetTextByKeyWithLocalize", "LocKey", "GetUpgradeByName"}) {
        add(LiteralsAfter(source, call, '('));
    }
    // Designer fields that hold keys.
    for (const char* field : {"description", "specialNameLocalizationName"}) {
        add(LiteralsAfter(source, field, '='));
    }
    // The tutorial's step keys (other classes use some of these names for input buttons).
    if (source.find("Tutorial") != std::string::npos) {
        for (const char* field :
             {"moveJoystickStr", "moveJoystickStrShort", "attackStr", "attackStrShort", "jumpStr",
              "jumpStrShort", "lifeStr", "lifeStrShort", "moneyStr", "moneyStrShort", "upgradeStr",
              "upgradeStrShort", "mapStr", "mapStrShort", "scoreStr", "scoreStrShort"}) {
            add(LiteralsAfter(source, field, '='));
        }
    }
    // An upgrade's name is the key of its title.
    if (source.find("startPrice") != std::string::npos) {
        add(LiteralsAfter(source, "name", '='));
    }
    if (source.find("UILocalization") != std::string::npos) {
        add(LiteralsAfter(source, "SetKey", '('));
        add(LiteralsAfter(source, "_key", '='));
    }
}

bool IsKeyField(const std::string& name) {
    static const std::set<std::string> fields = {
        "description", "descriptions", "specialNameLocalizationName", "localizationKey", "labelKey",
        "textKey",     "nameKey"};
    auto endsWith = [&](std::string_view suffix) {
        return name.size() > suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return fields.count(name) || endsWith("Str") || endsWith("StrShort");
}

void CollectFromJsonValue(const nlohmann::json& value, const std::string& where, KeyUses& uses) {
    if (value.is_array()) {
        for (const auto& item : value) {
            CollectFromJsonValue(item, where, uses);
        }
        return;
    }
    if (!value.is_object()) {
        return;
    }
    for (const auto& [name, member] : value.items()) {
        if (IsKeyField(name)) {
            if (member.is_string()) {
                AddUse(uses, member.get<std::string>(), where);
            } else if (member.is_array()) {
                for (const auto& item : member) {
                    if (item.is_string()) {
                        AddUse(uses, item.get<std::string>(), where);
                    }
                }
            }
        }
        CollectFromJsonValue(member, where, uses);
    }
    if (value.contains("startPrice") && value.contains("name") && value["name"].is_string()) {
        AddUse(uses, value["name"].get<std::string>(), where);
    }
}

void CollectFromJson(const std::string& source, const std::string& where, KeyUses& uses) {
    const nlohmann::json doc = nlohmann::json::parse(source, nullptr, /*allow_exceptions=*/false,
                                                     /*ignore_comments=*/true);
    ASSERT_FALSE(doc.is_discarded()) << where << " is not valid JSON";
    CollectFromJsonValue(doc, where, uses);
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

KeyUses CollectSourceKeys() {
    KeyUses uses;
    const fs::path root = SNOUT_SOURCE_DIR;
    for (const char* dir : {"game", "content"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            const fs::path& path = entry.path();
            const std::string ext = path.extension().string();
            const std::string where = fs::relative(path, root).string();
            if (ext == ".h" || ext == ".cpp") {
                CollectFromCpp(ReadFile(path), where, uses);
            } else if (ext == ".json") {
                CollectFromJson(ReadFile(path), where, uses);
            }
        }
    }
    for (int i = 0; i < Engine::Render::kQualityLevelCount; ++i) {
        AddUse(
            uses,
            std::string(Engine::Render::QualityName(static_cast<Engine::Render::QualityLevel>(i))),
            "graphics quality level");
    }
    for (const char* state : {"On", "Off"}) {
        AddUse(uses, state, "sound state");
    }
    return uses;
}

std::set<std::string> TableKeys(std::string_view language) {
    const fs::path path =
        fs::path(SNOUT_SOURCE_DIR) / "content/Localization" / (std::string(language) + ".txt");
    const Localization::CsvGrid grid = Localization::CSVReader::SplitCsvGrid(ReadFile(path));
    std::set<std::string> keys;
    for (int y = 1; y < grid.Rows(); ++y) {
        if (!grid.At(0, y).empty() && !grid.At(1, y).empty()) {
            keys.insert(grid.At(0, y));
        }
    }
    return keys;
}

TEST(LocalizationKeysTest, CollectorFindsEveryKindOfUse) {
    KeyUses uses;
    CollectFromCpp(R"(
        text = service->GetTextByKey("scores") + service->GetTextByKey(variable);
        other = GetTextByKeyWithLocalize( "cars", language);
        const Level level{.description = {LocKey("levelDescCars")}};
        upgrades.GetUpgradeByName("lifeUpgradeName");
        prefs.SetKey("notALabel");
        level->description = {"levelDescScores", "tipPolice"};
        kill.specialNameLocalizationName = "killNamePolice";
        Tutorial* tutorial = nullptr;
        tutorial->scoreStrShort = "tutorialScoreShort";
        if (description == "notAKey") {}
        go->name = "NotAKeyEither";
    )",
                   "a.cpp", uses);
    CollectFromCpp(R"(
        auto* label = go->AddComponent<Localization::UILocalization>();
        label->SetKey("play");
        other->_key = "back";
    )",
                   "b.cpp", uses);
    CollectFromCpp(R"(
        static constexpr const char* jumpStr = "Jump";  // an input button, not a key
    )",
                   "e.cpp", uses);
    CollectFromCpp(R"(
        UpgradeInfo info;
        info.name = "timeUpgrName";
        info.startPrice = 150;
    )",
                   "d.cpp", uses);
    CollectFromJson(R"({
        "levels": [{"description": ["levelDescWelcome", "tipCombo"], "reward": 100,
                    "specialNameLocalizationName": "killNameBoss"}],
        "tutorial": {"moveJoystickStr": "tutorialMoveJoystick",
                     "moveJoystickStrShort": "tutorialMoveJoystickShort"},
        "elements": [{"name": "steelSnoutUpgrName", "description": "steelSnoutUpgrDesc",
                      "startPrice": 100}],
        "sounds": [{"name": "GET_HIT_SOUND"}]
    })",
                    "c.json", uses);
    std::set<std::string> keys;
    for (const auto& [key, where] : uses) {
        keys.insert(key);
    }
    const std::set<std::string> expected = {"scores",
                                            "levelDescScores",
                                            "tipPolice",
                                            "killNamePolice",
                                            "tutorialScoreShort",
                                            "timeUpgrName",
                                            "cars",
                                            "levelDescCars",
                                            "lifeUpgradeName",
                                            "play",
                                            "back",
                                            "levelDescWelcome",
                                            "tipCombo",
                                            "killNameBoss",
                                            "tutorialMoveJoystick",
                                            "tutorialMoveJoystickShort",
                                            "steelSnoutUpgrName",
                                            "steelSnoutUpgrDesc"};
    EXPECT_EQ(keys, expected);
}

TEST(LocalizationKeysTest, EveryUsedKeyIsInEveryTable) {
    const KeyUses uses = CollectSourceKeys();
    ASSERT_FALSE(uses.empty());
    for (std::string_view language : Content::ShippedLanguages()) {
        SCOPED_TRACE(std::string(language));
        const std::set<std::string> keys = TableKeys(language);
        for (const auto& [key, where] : uses) {
            EXPECT_TRUE(keys.count(key))
                << "key '" << key << "' used in " << where << " is missing from the table";
        }
    }
}

TEST(LocalizationKeysTest, UsedKeysCanBeWrittenInATable) {
    // A table line is a key, separators (comma or space) and the text: a key holding a
    // separator, or an empty one, can never be found.
    for (const auto& [key, where] : CollectSourceKeys()) {
        EXPECT_FALSE(key.empty()) << "empty key in " << where;
        EXPECT_EQ(key.find_first_of(", \t\r\n\""), std::string::npos)
            << "key '" << key << "' in " << where;
    }
}

TEST(LocalizationKeysTest, TablesShareOneKeySet) {
    const std::set<std::string> english = TableKeys("English");
    for (std::string_view language : Content::ShippedLanguages()) {
        EXPECT_EQ(TableKeys(language), english) << language;
    }
}

}  // namespace
