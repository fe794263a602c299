/*
 * Registers one rule per preference key with Engine::Preferences: a value kind, a test, a wording
 * of what is accepted and, for two of the keys, a fallback value. The tests draw on the quality
 * levels, the sound state parser, the localization service and the date check written here. Each
 * rule is built in its own block and moved into the preferences.
 */
#include "game/Data/PreferenceRules.h"

#include "engine/core/Preferences.h"
#include "game/Localization/LocalizationService.h"
#include "game/Menu/Settings/GraphicSettingsController.h"
#include "game/Menu/Settings/QualityLevels.h"
#include "game/Menu/Settings/SoundState.h"

namespace Quorvale::Data {

namespace {

using Engine::PreferenceRule;
using Value = PreferenceRule::Value;

// Null when the value holds no string. The rules that dereference the result declare Kind::String
// and count on being handed one.
const std::string* Text(const Value& v) {
    return std::get_if<std::string>(&v);
}

int QualityCount() {
    return static_cast<int>(Menu::Settings::QualityLevels::Current().GetNames().size());
}

// Digits at text[at, at + n) as a number; -1 when any is no digit.
int Digits(const std::string& text, std::size_t at, std::size_t n) {
    // Builds the number from the left: "07" gives 0, then 0 * 10 + 7 = 7. The caller must ensure
    // that at + n lies within the text.
    int value = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool PreferenceRules::IsStoredDateTime(const std::string& text) {
    // MM/dd/yyyy HH:mm:ss
    if (text.size() != 19 || text[2] != '/' || text[5] != '/' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':') {
        return false;
    }
    // The length test above makes these offsets valid: in "02/29/2024 13:05:09" the day starts at
    // 3, the year at 6 and the hour at 11.
    const int month = Digits(text, 0, 2), day = Digits(text, 3, 2), year = Digits(text, 6, 4);
    const int hour = Digits(text, 11, 2), minute = Digits(text, 14, 2),
              second = Digits(text, 17, 2);
    // A field with a non-digit arrives as -1, so the lower bounds reject it too.
    if (month < 1 || month > 12 || year < 1 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59) {
        return false;
    }
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2024 and 2000 are leap years, 1900 is not, so February 29 of 1900 fails on 29 > 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int days = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= days;
}

void PreferenceRules::Install() {
    using Menu::Settings::GraphicSettingsController;
    using Menu::Settings::QualityLevels;
    {
        PreferenceRule r;
        r.kind = PreferenceRule::Kind::Int;
        // The count is asked for anew at each check, while the number in the expected text is
        // fixed when Install runs.
        r.accepts = [](const Value& v) {
            const int index = std::get<int>(v);
            return index >= 0 && index < QualityCount();
        };
        r.fallback = [] { return Value(QualityLevels::Current().GetQualityLevel()); };
        r.expected = "an index of the " + std::to_string(QualityCount()) + " quality levels";
        Engine::Preferences::SetRule(GraphicSettingsController::kQualityIndexKey, std::move(r));
    }
    {
        PreferenceRule r;
        r.kind = PreferenceRule::Kind::String;
        r.accepts = [](const Value& v) {
            return Menu::Settings::ParseSoundState(*Text(v)).has_value();
        };
        r.fallback = [] {
            return Value(std::string(ToString(Menu::Settings::kDefaultSoundState)));
        };
        r.expected = "\"On\" or \"Off\"";
        Engine::Preferences::SetRule(Menu::Settings::kSoundStateKey, std::move(r));
    }
    {
        PreferenceRule r;
        r.kind = PreferenceRule::Kind::String;
        r.accepts = [](const Value& v) {
            return Localization::LocalizationService::IsValidLanguageName(*Text(v));
        };
        r.expected = "a language name";
        Engine::Preferences::SetRule(Localization::LocalizationService::kPreferencesKey,
                                     std::move(r));
    }
    {
        PreferenceRule r;
        r.kind = PreferenceRule::Kind::String;
        r.accepts = [](const Value& v) { return IsStoredDateTime(*Text(v)); };
        r.expected = std::string("a date and time as ") + kFreePrizeFormat;
        Engine::Preferences::SetRule(kFreePrizeKey, std::move(r));
    }
}

}  // namespace Quorvale::Data
