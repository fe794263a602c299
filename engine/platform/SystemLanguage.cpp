/*
 * Turns the locale environment into a language name and a two-letter territory. The two
 * environment readers use the same search order and hand the value they find to a parser that
 * works on the text alone, so the parsers can be called with any locale string. The language
 * parser takes the leading letters as a code and looks it up in a table; Chinese is the exception,
 * because its name depends on the script or territory after the code.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace Engine::Platform {

namespace {

constexpr std::string_view kUnknown = "Unknown";
constexpr std::string_view kEnglish = "English";

// ISO 639 codes (two-letter, plus the few three-letter and retired codes that locales still
// use) and the platform's name of each language.
constexpr std::array<std::pair<std::string_view, std::string_view>, 50> kLanguages = {{
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},
    {"be", "Belarusian"},    {"bg", "Bulgarian"},     {"ca", "Catalan"},
    {"cs", "Czech"},         {"da", "Danish"},        {"nl", "Dutch"},
    {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
    {"el", "Greek"},         {"he", "Hebrew"},        {"iw", "Hebrew"},
    {"hu", "Hungarian"},     {"is", "Icelandic"},     {"id", "Indonesian"},
    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"no", "Norwegian"},
    {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
    {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},
    {"sl", "Slovenian"},     {"es", "Spanish"},       {"sv", "Swedish"},
    {"th", "Thai"},          {"tr", "Turkish"},       {"uk", "Ukrainian"},
    {"vi", "Vietnamese"},    {"hi", "Hindi"},         {"fil", "Filipino"},
    {"tl", "Filipino"},      {"ms", "Malay"},
}};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string ChineseName(std::string_view rest) {
    // rest is what follows the language code: "_TW.UTF-8", "_Hant_HK", "_CN", "".
    const std::string r = Lower(rest);
    // The search runs on lower-cased text, so "_Hant_HK" matches by its script and "_TW.UTF-8" by
    // its territory. An empty rest, from a bare "zh", matches neither group and stays plain
    // "Chinese".
    if (r.find("hant") != std::string::npos || r.find("_tw") != std::string::npos ||
        r.find("_hk") != std::string::npos || r.find("_mo") != std::string::npos) {
        return "ChineseTraditional";
    }
    if (r.find("hans") != std::string::npos || r.find("_cn") != std::string::npos ||
        r.find("_sg") != std::string::npos) {
        return "ChineseSimplified";
    }
    return "Chinese";
}

}  // namespace

std::string LanguageNameFromLocale(std::string_view locale) {
    // rfind with position 0 tests only the start of the text, so "C.UTF-8" is caught here as a
    // form of "C".
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) {
        return std::string(kEnglish);
    }
    size_t end = 0;
    // The cast keeps bytes above 0x7F from reaching isalpha as negative values, which would be
    // undefined behaviour.
    while (end < locale.size() && std::isalpha(static_cast<unsigned char>(locale[end]))) {
        ++end;
    }
    // A language code is two or three letters, ended by the territory, codeset or modifier.
    if (end < 2 || end > 3 ||
        (end < locale.size() && locale[end] != '_' && locale[end] != '-' && locale[end] != '.' &&
         locale[end] != '@')) {
        return std::string(kUnknown);
    }
    // The table holds lower-case codes, so "RU_ru" has to become "ru" before the comparison.
    const std::string code = Lower(locale.substr(0, end));
    if (code == "zh") {
        return ChineseName(locale.substr(end));
    }
    for (const auto& [iso, name] : kLanguages) {
        if (iso == code) {
            return std::string(name);
        }
    }
    return std::string(kUnknown);
}

std::string SystemLanguage() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // An empty variable counts as unset and the search goes on. The first non-empty one
        // decides alone: if it gives "Unknown", the later variables are not tried.
        if (value && *value) {
            return LanguageNameFromLocale(value);
        }
    }
    return std::string(kEnglish);
}

std::string TerritoryFromLocale(std::string_view locale) {
    const size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos)
        return {};
    // For "de_DE.UTF-8" this leaves "DE.UTF-8", whose two leading letters are the territory.
    std::string_view rest = locale.substr(sep + 1);
    // A script comes first in some forms ("zh_Hant_TW"); the territory is two letters.
    while (true) {
        size_t end = 0;
        while (end < rest.size() && std::isalpha(static_cast<unsigned char>(rest[end])))
            ++end;
        // "zh_Hant_TW" first leaves "Hant_TW": four letters and a separator, so the loop goes on
        // with "TW" and returns it.
        if (end == 2) {
            std::string out(rest.substr(0, 2));
            for (char& c : out)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return out;
        }
        // Gives up when no letters lead the rest or no separator follows them: "es_419" stops at a
        // digit, "zh_Hant" at the end of the text, and "C.UTF-8", split at its hyphen, at "8".
        // Otherwise the rest gets shorter on each pass, so the loop ends.
        if (end == 0 || end >= rest.size() || (rest[end] != '_' && rest[end] != '-'))
            return {};
        rest = rest.substr(end + 1);
    }
}

std::string SystemTerritory() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return TerritoryFromLocale(value);
    }
    return {};
}

}  // namespace Engine::Platform
