/*
 * Runs the localization service against small tables written to a temporary content folder and
 * checks lookups, the choice of language, fallback and change notifications. SetUp writes the
 * default tables; a test then replaces or removes tables, sets the stored language or the locale
 * variables, and only afterwards starts the service, because starting picks the language and loads
 * its table. StartService runs the first frame at once, while CreateService leaves it to the test,
 * so that a listener can subscribe before the first notification. The stored preference
 * "localization" is both an input to the start and a result that the tests read back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Localization/LocalizationService.h"
#include "localization/LocalizationFixture.h"

using Localization::LocalizationService;

namespace {

namespace fs = std::filesystem;

class LocalizationServiceTest : public TestSupport::LocalizationFixture {
protected:
    void SetUp() override {
        // The base must run first: it creates the content folder that WriteTable writes into. No
        // Portuguese table is written, which the fallback test relies on.
        LocalizationFixture::SetUp();
        WriteTable("English",
                   "key,text\n"
                   "greeting,Hello\n"
                   "twoLines,First\\nSecond\n"
                   "quoted,Say \"\"cheese\"\"\n");
        WriteTable("Russian",
                   "key,text\n"
                   "greeting,Привет\n");
        WriteTable("German",
                   "key,text\n"
                   "greeting,Hallo\n");
    }
};

TEST_F(LocalizationServiceTest, LooksUpTextsAndMarksEmptyAndMissingKeys) {
    LocalizationService* service = StartService();
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hello");
    EXPECT_EQ(service->GetTextByKey("nope"), "[ERROR KEY nope]");
    EXPECT_EQ(service->GetTextByKey(""), "[EMPTY]");
    EXPECT_EQ(service->GetTextByKeyWithLocalize("greeting", ""), "[EMPTY]");
    // The language argument only has to be non-empty: the current table answers.
    EXPECT_EQ(service->GetTextByKeyWithLocalize("greeting", "German"), "Hello");
    // Lookups show the text as the table holds it: backslash-n stays two characters.
    EXPECT_EQ(service->GetTextByKey("twoLines"), "First\\nSecond");
    // The table holds doubled quotes around the word, and the CSV reader collapses each pair to
    // one.
    EXPECT_EQ(service->GetTextByKey("quoted"), "Say \"cheese\"");
}

TEST_F(LocalizationServiceTest, HeaderLineIsNeverAnEntry) {
    WriteTable("English",
               "greeting,From the header\n"
               "greeting,Hello\n"
               "other,Text\n");
    LocalizationService* service = StartService();
    // The first text of a repeated key wins, so a header taken as an entry would show up here as
    // "From the header".
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hello");
    EXPECT_EQ(service->GetLocalizations(), (std::vector<std::string>{"greeting", "other"}));
}

TEST_F(LocalizationServiceTest, DuplicateKeyKeepsFirstTextAndLogsEachRepeat) {
    WriteTable("English",
               "key,text\n"
               "greeting,Hello\n"
               "greeting,Howdy\n"
               "single,One\n");
    Engine::LogCapture log;
    LocalizationService* service = CreateService();
    service->EnsureStarted();
    // Starting the service has already parsed the table, so messages from that pass are dropped
    // and the count below covers only the parse made by GetLocalizationKeys.
    log.Clear();
    // Parsing the table once more logs exactly one error for the one repeat.
    const std::vector<std::string> keys = LocalizationService::GetLocalizationKeys();
    EXPECT_EQ(log.Count("Key greeting already exist"), 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"greeting", "single"}));
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hello");
}

TEST_F(LocalizationServiceTest, StoredLanguageWinsOverTheSystemLanguage) {
    // Overrides the fixture's English locale for this test, so a service that ignored the stored
    // name would show the German text. The fixture's values return when the object is destroyed at
    // the end of the body.
    TestSupport::LocaleEnvironment german("de_DE.UTF-8", nullptr, nullptr);
    Engine::Preferences::SetString("localization", "Russian");
    LocalizationService* service = StartService();
    EXPECT_EQ(service->Localization(), "Russian");
    EXPECT_EQ(service->GetTextByKey("greeting"), "Привет");
    EXPECT_EQ(service->GetFontByLocalization(), "Cyrillic.ttf");
}

TEST_F(LocalizationServiceTest, WithoutStoredLanguageTheSystemLanguageIsUsedAndStored) {
    // LC_ALL and LC_MESSAGES are unset, which leaves LANG as the only source of the language.
    TestSupport::LocaleEnvironment german(nullptr, nullptr, "de_DE.UTF-8");
    LocalizationService* service = CreateService();
    int changes = 0;
    // Subscribing before the first Tick is what lets the test count the notification sent during
    // the start.
    service->OnChangeLocalization.Subscribe(this, [&] { ++changes; });
    Tick();
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hallo");
    EXPECT_EQ(service->GetFontByLocalization(), "Default.ttf");
    EXPECT_EQ(Engine::Preferences::GetString("localization"), "German");
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationServiceTest, LanguageWithoutTableFallsBackToEnglishAndKeepsTheStoredName) {
    TestSupport::LocaleEnvironment portuguese("pt_BR.UTF-8", nullptr, nullptr);
    LocalizationService* service = CreateService();
    std::vector<std::string> seenByListener;
    // The text is looked up inside the callback, so the list records which table is in place at
    // the moment of each notification.
    service->OnChangeLocalization.Subscribe(
        this, [&] { seenByListener.push_back(service->GetTextByKey("greeting")); });
    Tick();
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hello");
    EXPECT_EQ(service->Localization(), "English");
    EXPECT_EQ(service->GetFontByLocalization(), "Default.ttf");
    // The requested name stays stored, so the fallback runs again on the next start.
    EXPECT_EQ(Engine::Preferences::GetString("localization"), "Portuguese");
    // Two notifications: the switch to English inside, the requested language outside. Both
    // listeners find the English table in place.
    EXPECT_EQ(seenByListener, (std::vector<std::string>{"Hello", "Hello"}));
}

TEST_F(LocalizationServiceTest, StoredNamesThatAreNoLanguageNeverReachTheFileSystem) {
    // These decoys sit where a path built from the stored name would lead: "../secret" seen from
    // the Localization folder is this file, and "sub/Dir" is the next one. Their texts would give
    // such a read away.
    WriteFile("secret.txt", "key,text\ngreeting,SECRET\n");
    WriteFile("Localization/sub/Dir.txt", "key,text\ngreeting,NESTED\n");
    for (const char* stored : {"../secret", "sub/Dir", "English.txt", "", " English"}) {
        SCOPED_TRACE(stored);
        // Destroying the old runtime first ensures that two never exist at once; assigning
        // directly would construct the new one while the old one is still alive. The preference is
        // set after that and before the start that reads it.
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>();
        LocalizationService::ResetForTests();
        Engine::Preferences::SetString("localization", stored);
        LocalizationService* service = StartService();
        EXPECT_EQ(service->GetTextByKey("greeting"), "Hello");
        // Falling back to English leaves the rejected name in the preferences unchanged.
        EXPECT_EQ(Engine::Preferences::GetString("localization"), stored);
    }
}

TEST_F(LocalizationServiceTest, MissingEnglishTableMarksEveryTextAndDoesNotLoop) {
    fs::remove(fs::path(contentDir) / "Localization/English.txt");
    Engine::Preferences::SetString("localization", "Klingon");
    Engine::LogCapture log;
    LocalizationService* service = CreateService();
    int changes = 0;
    service->OnChangeLocalization.Subscribe(this, [&] { ++changes; });
    Tick();
    EXPECT_EQ(service->GetTextByKey("greeting"), "[ERROR KEY greeting]");
    EXPECT_TRUE(service->GetLocalizations().empty());
    EXPECT_TRUE(LocalizationService::GetLocalizationKeys().empty());
    EXPECT_TRUE(log.Contains("English table"));
    // One notification comes from the inner switch to English and one from the outer request for
    // Klingon. A further attempt to fall back from the absent English table would raise the count.
    EXPECT_EQ(changes, 2);
}

TEST_F(LocalizationServiceTest, ChangingTheLanguageReloadsStoresAndNotifiesOnce) {
    LocalizationService* service = StartService();
    int changes = 0;
    // Subscribed after the start, so only the explicit switch is counted.
    service->OnChangeLocalization.Subscribe(this, [&] { ++changes; });
    service->Localization("German");
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hallo");
    EXPECT_EQ(Engine::Preferences::GetString("localization"), "German");
    // The path carries no extension, although the table on disk is German.txt. The single key
    // expected below shows that the German table is parsed, since the English one has three.
    EXPECT_EQ(LocalizationService::LocalizationFilePath(), "Localization/German");
    EXPECT_EQ(LocalizationService::GetLocalizationKeys(), (std::vector<std::string>{"greeting"}));
    EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationServiceTest, FirstLookupBeforeTheFirstFrameStartsTheService) {
    Engine::Preferences::SetString("localization", "German");
    LocalizationService* service = CreateService();
    int changes = 0;
    service->OnChangeLocalization.Subscribe(this, [&] { ++changes; });
    // No frame has run yet, so this lookup itself has to load the stored language and send the one
    // notification counted below.
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hallo");
    Tick();  // the first frame does not start it a second time
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(service->GetTextByKey("greeting"), "Hallo");
}

TEST_F(LocalizationServiceTest, ShippedTablesLoadThroughTheResources) {
    // Must come before the start, which loads the table. The small tables from SetUp have no
    // languageName key, so the texts below can only come from the shipped files.
    UseShippedTables();
    Engine::Preferences::SetString("localization", "Russian");
    LocalizationService* service = StartService();
    EXPECT_EQ(service->GetTextByKey("languageName"), "Русский");
    service->Localization("Portuguese");
    EXPECT_EQ(service->GetTextByKey("languageName"), "Português");
    EXPECT_EQ(service->GetTextByKey("Off"), "Desligado");
}

}  // namespace
