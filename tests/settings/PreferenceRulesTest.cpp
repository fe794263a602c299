// The game's preference keys on reading the file: a value of the wrong kind or out of range is
// logged once and rewritten with the key's default; good values stay as they are.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "game/Data/PreferenceRules.h"
#include "game/Localization/LocalizationService.h"
#include "game/Menu/Settings/QualityLevels.h"
#include "support/TestRuntime.h"

using Quorvale::Data::PreferenceRules;

namespace {

// Puts JSON straight into the preferences file, reloads, and checks what the next lookup returns,
// what it logs and what it leaves on disk. The rules are installed once the base runtime is up and
// cleared before it goes down, so they do not reach other tests. WriteFile bypasses the
// Preferences setters, which lets a test store values of any kind, and ReadFile looks at the file
// itself and not at the values in memory.
class PreferenceRulesTest : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        PreferenceRules::Install();
    }
    void TearDown() override {
        Engine::Preferences::ClearRules();
        RuntimeTest::TearDown();
    }
    void WriteFile(const nlohmann::json& content) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before Reload.
        std::ofstream(Engine::Preferences::FilePath()) << content.dump();
        Engine::Preferences::Reload();
    }
    nlohmann::json ReadFile() {
        std::ifstream in(Engine::Preferences::FilePath());
        // With exceptions off, a broken file gives a discarded value and the comparison fails
        // instead of the parser throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(PreferenceRulesTest, BadValuesAreLoggedOnceAndRewrittenWithTheDefault) {
    using Quorvale::Menu::Settings::QualityLevels;
    // Three levels make 0 to 2 the valid indexes, so the stored 3 below is the first one too high.
    const int levels = static_cast<int>(QualityLevels::Current().GetNames().size());
    ASSERT_EQ(levels, 3);
    const nlohmann::json current = QualityLevels::Current().GetQualityLevel();
    const nlohmann::json absent;  // the key is removed
    struct Case {
        const char* key;
        nlohmann::json stored;
        nlohmann::json rewritten;
    };
    // 4294967296 is 2^32 and would turn into a valid 0 if it were cut to 32 bits before the range
    // check. The sound state is matched by exact case, so "on" and "OFF" are bad. Dates are month
    // first: 13/01 fails on the month, 02/30 on the day and 25:00:00 on the hour.
    const std::vector<Case> cases = {
        {"indQual", "1", current},
        {"indQual", 1.5, current},
        {"indQual", true, current},
        {"indQual", nullptr, current},
        {"indQual", nlohmann::json::array({1}), current},
        {"indQual", nlohmann::json::object(), current},
        {"indQual", 3, current},
        {"indQual", -1, current},
        {"indQual", 4294967296LL, current},
        {"sndState", 1, "On"},
        {"sndState", "on", "On"},
        {"sndState", "", "On"},
        {"sndState", "OFF", "On"},
        {"sndState", false, "On"},
        {"localization", 5, absent},
        {"localization", "../secret", absent},
        {"localization", "", absent},
        {"localization", "English.txt", absent},
        {"localization", std::string(65, 'a'), absent},
        {"freePrize", 5, absent},
        {"freePrize", "yesterday", absent},
        {"freePrize", "13/01/2026 10:00:00", absent},
        {"freePrize", "02/30/2026 10:00:00", absent},
        {"freePrize", "12/23/2026 25:00:00", absent},
        {"freePrize", "2026-12-23 10:00:00", absent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
        WriteFile({{c.key, c.stored}, {"keep", 4}});
        // The capture starts after WriteFile has reloaded, so the one message must come from the
        // lookup that follows. That lookup asks for another key, which shows that the whole file
        // is checked and not just the key asked for.
        Engine::LogCapture log;
        EXPECT_EQ(Engine::Preferences::GetInt("keep"), 4);
        EXPECT_EQ(log.Count(std::string("'") + c.key + "' holds"), 1);
        const nlohmann::json file = ReadFile();
        if (c.rewritten.is_null()) {
            EXPECT_FALSE(file.contains(c.key)) << file.dump();
        } else {
            EXPECT_EQ(file[c.key], c.rewritten) << file.dump();
        }
        EXPECT_EQ(file["keep"], 4);
        // The next start reads a good file and says nothing.
        Engine::Preferences::Reload();
        log.Clear();
        // This lookup is needed because the rules run on the first access after a reload; without
        // it the empty log would prove nothing.
        Engine::Preferences::HasKey("keep");
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(PreferenceRulesTest, GoodValuesStayAsTheyAre) {
    const nlohmann::json good = {{"indQual", 2},
                                 {"sndState", "Off"},
                                 {"localization", "German"},
                                 {"freePrize", "02/29/2024 23:59:59"}};
    WriteFile(good);
    Engine::LogCapture log;
    EXPECT_EQ(Engine::Preferences::GetInt("indQual"), 2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(ReadFile(), good);
    // 2000 is a leap year because it divides by 400, while 1900 below divides only by 100 and has
    // no 29 February. The rejected texts also show that hour 24 and fields without leading zeros
    // do not pass.
    for (const char* text : {"12/23/2026 17:48:27", "01/01/0001 00:00:00", "02/29/2000 12:00:00"})
        EXPECT_TRUE(PreferenceRules::IsStoredDateTime(text)) << text;
    for (const char* text : {"02/29/1900 12:00:00", "12/31/2026 24:00:00", "1/2/2026 1:02:03"})
        EXPECT_FALSE(PreferenceRules::IsStoredDateTime(text)) << text;
}

// A stored name that can be no language is dropped on the first start, so the service falls
// back to the system language and later starts are quiet.
TEST_F(PreferenceRulesTest, ABadLanguageNameIsNotWarnedAboutOnEveryStart) {
    WriteFile({{"localization", "../../etc/passwd"}});
    Engine::LogCapture log;
    // The bad name is already gone for the very first lookup, not just after the next reload.
    EXPECT_FALSE(Engine::Preferences::HasKey("localization"));
    EXPECT_TRUE(log.Contains("'localization' holds \"../../etc/passwd\""));
    log.Clear();
    Engine::Preferences::Reload();
    EXPECT_FALSE(Engine::Preferences::HasKey("localization"));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
