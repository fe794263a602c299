/*
 * Turns the chosen language into a loaded key-to-text table and answers lookups from it. Setting a
 * language records its name in the static _localization, reads and parses the file, stores the
 * name in the preferences and then raises the change event. The name is shared by the whole class
 * while the loaded table belongs to the instance, so the static GetLocalizationKeys has to read
 * the file again. Text lookups go through EnsureStarted, which does the first load.
 */
#include "game/Localization/LocalizationService.h"

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/platform/SystemLanguage.h"
#include "game/Localization/CSVReader.h"

namespace Localization {

const std::string LocalizationService::LocalizationPath = "Localization/";
std::string LocalizationService::_localization = LocalizationService::DefaultLocalizationName;

namespace {
// Language tables are text files; the resource name carries no extension.
constexpr const char* kTableExtension = ".txt";
constexpr size_t kMaxLanguageNameLength = 64;
}  // namespace

std::string LocalizationService::LocalizationFilePath() {
    return LocalizationPath + _localization;
}

bool LocalizationService::IsValidLanguageName(const std::string& name) {
    if (name.empty() || name.size() > kMaxLanguageNameLength) {
        return false;
    }
    // Dots, slashes, digits and spaces are refused, so a name cannot lead out of the Localization
    // folder: "../Other" fails at its first character.
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> LocalizationService::LoadTableText(const std::string& language) {
    if (!IsValidLanguageName(language)) {
        Engine::Log::Warning("Localization: '" + language + "' is no language name");
        return std::nullopt;
    }
    return Engine::Resources::LoadText(LocalizationPath + language + kTableExtension,
                                       Engine::FileLimits::kLanguageTable);
}

// The name is set first because the load reads _localization. For "French" without a table, the
// load calls this method again with "English", which sets, stores and announces English; the outer
// call then stores "French" over it and raises the event a second time. _localization stays
// "English" while the preferences hold "French".
void LocalizationService::Localization(const std::string& value) {
    _localization = value;
    localizationLibrary = LoadLocalizeFileHelper();
    SetLocalization(value);
    OnChangeLocalization.Raise();
}

std::string LocalizationService::ErrorKeyText(const std::string& key) {
    return "[ERROR KEY " + key + "]";
}

std::string LocalizationService::GetTextByKey(const std::string& key) {
    return GetTextByKeyWithLocalize(key, _localization);
}

std::string LocalizationService::GetTextByKeyWithLocalize(const std::string& key,
                                                          const std::string& localize) {
    EnsureStarted();
    if (key.empty() || localize.empty()) {
        return kEmptyText;
    }
    if (localizationLibrary) {
        if (const std::string* text = localizationLibrary->Find(key)) {
            return *text;
        }
    }
    return ErrorKeyText(key);
}

// Goes by the language in use, not the one asked for: when Russian has no table, the fallback has
// set _localization to English and the default font is returned.
const std::string& LocalizationService::GetFontByLocalization() {
    EnsureStarted();
    return _localization == RUSSIAN ? russianFont.font : defaultFont.font;
}

std::vector<std::string> LocalizationService::GetLocalizations() {
    EnsureStarted();
    return localizationLibrary ? localizationLibrary->Keys() : std::vector<std::string>{};
}

std::vector<std::string> LocalizationService::GetLocalizationKeys() {
    const std::optional<std::string> text = LoadTableText(_localization);
    if (!text) {
        return {};
    }
    return ParseLocalizeFile(CSVReader::SplitCsvGrid(*text)).Keys();
}

LocalizationLibrary LocalizationService::ParseLocalizeFile(const CsvGrid& grid) {
    LocalizationLibrary library;
    for (int y = 1; y < grid.Rows(); ++y) {
        const std::string& key = grid.At(0, y);
        if (key.empty()) {
            continue;
        }
        // All columns after the key feed the same key, and the first one with text wins. A row of
        // key, empty, "A", "B" stores "A" and logs an error for "B".
        for (int x = 1; x < grid.Columns(); ++x) {
            const std::string& text = grid.At(x, y);
            if (text.empty()) {
                continue;
            }
            if (!library.Add(key, text)) {
                Engine::Log::Error("Key " + key + " already exist");
            }
        }
    }
    return library;
}

std::optional<LocalizationLibrary> LocalizationService::LoadLocalizeFileHelper() {
    const std::optional<std::string> text = LoadTableText(_localization);
    if (!text) {
        // This test ends the recursion: LoadDefault comes back here with the English name, so a
        // missing English table takes the path below instead of falling back again.
        if (_localization != DefaultLocalizationName) {
            Engine::Log::Warning("Localization: no table for " + _localization +
                                 ", falling back to English");
            // Switches to English, loads its table, stores "English" and tells the listeners.
            LoadDefault();
            // Keep the English table in place for the caller, so listeners of the caller's own
            // change notification read English texts instead of finding no table.
            return localizationLibrary;
        }
        Engine::Log::Error("Localization: the English table " + LocalizationFilePath() +
                           " is missing; every text shows its missing-key marker");
        return std::nullopt;
    }
    return ParseLocalizeFile(CSVReader::SplitCsvGrid(*text));
}

void LocalizationService::LoadDefault() {
    Localization(DefaultLocalizationName);
}

std::string LocalizationService::GetLocalization() const {
    if (Engine::Preferences::HasKey(kPreferencesKey)) {
        return Engine::Preferences::GetString(kPreferencesKey);
    }
    return Engine::Platform::SystemLanguage();
}

void LocalizationService::SetLocalization(const std::string& localize) {
    Engine::Preferences::SetString(kPreferencesKey, localize);
}

void LocalizationService::Start() {
    EnsureStarted();
}

void LocalizationService::EnsureStarted() {
    if (started_) {
        return;
    }
    // Set before loading, because the change event can bring a listener back here through
    // GetTextByKey; with the flag still false that call would start the load again.
    started_ = true;
    Localization(GetLocalization());
    localizationLibrary = LoadLocalizeFileHelper();
}

void LocalizationService::ResetForTests() {
    _localization = DefaultLocalizationName;
}

}  // namespace Localization
