#pragma once
// The device's language, named in English the way the platform names it ("English",
// "Russian", "German", ...), read from the POSIX locale environment.
#include <string>
#include <string_view>

namespace Engine::Platform {

// The name of the language of the first non-empty of LC_ALL, LC_MESSAGES and LANG.
// "C" and "POSIX" (and no locale at all) are English; a language the platform does not
// know is "Unknown".
std::string SystemLanguage();

// The language name of one locale value ("ru_RU.UTF-8", "pt_BR", "de_DE@euro", "zh_TW").
std::string LanguageNameFromLocale(std::string_view locale);

// The territory of the device's locale as two upper-case letters ("DE" for "de_DE.UTF-8"),
// or empty when the locale names none.
std::string SystemTerritory();
std::string TerritoryFromLocale(std::string_view locale);

}  // namespace Engine::Platform
