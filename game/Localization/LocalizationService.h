#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/Foundation/Utils/Singleton.h"
#include "game/Localization/CsvGrid.h"
#include "game/Localization/LocalizationLibrary.h"

namespace Localization {

// Looks up every text the player reads by key in the table of the current language.
//
// The language is chosen once on the first frame: the stored choice ("localization" in the
// preferences), else the device's language. A language without a table falls back to
// English; the requested name stays stored, so the fallback repeats on every start.
class LocalizationService : public Quorvale::Utils::Singleton<LocalizationService> {
public:
    // A font for the texts of some languages; `material` is carried for the designers only.
    struct LocalizationFont {
        std::string font;  // font file (a TrueType path)
        std::string material;
    };

    // Designer-set: the font of every language but Russian, and the font of Russian.
    LocalizationFont defaultFont;
    LocalizationFont russianFont;

    // Raised after the language has been set.
    Engine::Event<> OnChangeLocalization;

    static const std::string LocalizationPath;  // "Localization/"
    static constexpr const char* kPreferencesKey = "localization";
    static constexpr const char* kEmptyText = "[EMPTY]";

    // The resource name of the current language's table ("Localization/English").
    static std::string LocalizationFilePath();

    // The current language ("English" until the service has started).
    const std::string& Localization() const { return _localization; }
    // Switches the language: loads its table, stores the name, raises OnChangeLocalization.
    void Localization(const std::string& value);

    // Text lookups start the service first when its first frame has not come yet, so a
    // component that asks on its own first frame never sees an unloaded table.
    std::string GetTextByKey(const std::string& key);
    // "[EMPTY]" for an empty key or language name, the current table's text, else
    // "[ERROR KEY <key>]". The lookup always uses the current table.
    std::string GetTextByKeyWithLocalize(const std::string& key, const std::string& localize);
    // The missing-key text for a key, as GetTextByKey gives it.
    static std::string ErrorKeyText(const std::string& key);

    const std::string& GetFontByLocalization();

    // Keys of the current table, in table order.
    std::vector<std::string> GetLocalizations();
    // Reads the current language's table again; its keys, or none when it is missing.
    static std::vector<std::string> GetLocalizationKeys();

    // Key -> text of a table cut by the CSV reader: row 0 (the header) is skipped, the first
    // text of a key wins and every later one logs "Key <key> already exist".
    static LocalizationLibrary ParseLocalizeFile(const CsvGrid& grid);
    // The current language's table; for a language without one, switches to English first and
    // gives the English table. None when even the English table is missing.
    std::optional<LocalizationLibrary> LoadLocalizeFileHelper();

    void LoadDefault();
    // The stored language, or the system language when none is stored.
    std::string GetLocalization() const;
    // Stores the language name under "localization".
    void SetLocalization(const std::string& localize);

    // True when a name can name a table: ASCII letters only. Language names come from the
    // preferences file and the environment and become part of a resource path.
    static bool IsValidLanguageName(const std::string& name);

    // The first-frame work: picks the language and loads its table. Runs once; the first
    // frame and the first text lookup call it, whichever comes first.
    void EnsureStarted();
    bool HasStarted() const { return started_; }

    // Forgets the static language (back to "English"); for tests that start services anew.
    static void ResetForTests();

    void Start() override;

private:
    static std::optional<std::string> LoadTableText(const std::string& language);

    bool started_ = false;

    std::optional<LocalizationLibrary> localizationLibrary;
    static std::string _localization;
    static constexpr const char* RUSSIAN = "Russian";
    static constexpr const char* DefaultLocalizationName = "English";
};

}  // namespace Localization
