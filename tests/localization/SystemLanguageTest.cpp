#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/SystemLanguage.h"

using Engine::Platform::LanguageNameFromLocale;
using Engine::Platform::SystemLanguage;

namespace {

TEST(SystemLanguageTest, LocaleValuesNameTheLanguage) {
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

// Sets the three locale variables for one test and puts the old values back afterwards.
class LocaleEnvironment {
public:
    LocaleEnvironment(const char* all, const char* messages, const char* lang) {
        Apply("LC_ALL", all);
        Apply("LC_MESSAGES", messages);
        Apply("LANG", lang);
    }
    ~LocaleEnvironment() {
        for (auto& [name, value] : saved_) {
            if (value) {
                setenv(name, value->c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

private:
    void Apply(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SystemLanguageTest, FirstSetVariableWinsInPosixOrder) {
    {
        LocaleEnvironment env("de_DE.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8");
        EXPECT_EQ(SystemLanguage(), "German");
    }
    {
        LocaleEnvironment env(nullptr, "ru_RU.UTF-8", "fr_FR.UTF-8");
        EXPECT_EQ(SystemLanguage(), "Russian");
    }
    {
        // An empty variable counts as unset.
        LocaleEnvironment env("", "", "es_ES.UTF-8");
        EXPECT_EQ(SystemLanguage(), "Spanish");
    }
    {
        LocaleEnvironment env(nullptr, nullptr, nullptr);
        EXPECT_EQ(SystemLanguage(), "English");
    }
}

}  // namespace
