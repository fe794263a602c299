/*
 * Checks how a locale string becomes a language name, and which of three environment values
 * decides when several are set. The first test calls the conversion directly; the second goes
 * through the environment, with a separate LocaleEnvironment block for each case.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/platform/SystemLanguage.h"
#include "localization/LocaleEnvironment.h"

using Engine::Platform::LanguageNameFromLocale;
using Engine::Platform::SystemLanguage;

namespace {

TEST(SystemLanguageTest, LocaleValuesNameTheLanguage) {
    // The encoding after a dot, the modifier after @ and letter case make no difference: PT_pt
    // still gives Portuguese. For Chinese the region matters, and a bare zh stays Chinese. A whole
    // word such as russian must not match by its first two letters.
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"de_DE@euro", "German"},
        {"fr_CA", "French"},
        {"es", "Spanish"},
        {"pt_BR.utf8", "Portuguese"},
        {"PT_pt", "Portuguese"},
        {"uk_UA.KOI8-U", "Ukrainian"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh", "Chinese"},
        {"fil_PH", "Filipino"},
        {"C", "English"},
        {"C.UTF-8", "English"},
        {"POSIX", "English"},
        {"", "English"},
        {"xx_XX.UTF-8", "Unknown"},
        {"russian", "Unknown"},
        {"r", "Unknown"},
        {"../../etc", "Unknown"},
    };
    for (const auto& [locale, name] : cases) {
        EXPECT_EQ(LanguageNameFromLocale(locale), name) << locale;
    }
}

TEST(SystemLanguageTest, FirstSetVariableWinsInPosixOrder) {
    {
        TestSupport::LocaleEnvironment env("de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8");
        EXPECT_EQ(SystemLanguage(), "German");
    }
    {
        TestSupport::LocaleEnvironment env(nullptr, "ru_RU.UTF-8", "fr_FR.UTF-8");
        EXPECT_EQ(SystemLanguage(), "Russian");
    }
    {
        // An empty variable counts as unset.
        TestSupport::LocaleEnvironment env("", "", "es_ES.UTF-8");
        EXPECT_EQ(SystemLanguage(), "Spanish");
    }
    {
        // With nothing set, the result equals that of an empty locale string.
        TestSupport::LocaleEnvironment env(nullptr, nullptr, nullptr);
        EXPECT_EQ(SystemLanguage(), "English");
    }
}

}  // namespace
