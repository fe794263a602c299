// The consent check and form on the house network: what the dialog answer and the stored
// status decide, the form's answers, the failure log lines and the later-frame delivery.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "engine/platform/SystemLanguage.h"
#include "game/Ad/ConsentRegion.h"
#include "game/Ad/HouseAdNetwork.h"

using namespace Quorvale::Ad;

namespace {

// One row of the table: the dialog answer and the stored status go in, the rest is what must be
// seen once the check has run.
struct ConsentCase {
    ConsentShouldShow dialog;
    ConsentStatus stored;
    bool form;            // the consent form is drawn
    bool started;         // the network is started right away
    bool settingsButton;  // ShouldShowConsentUIinSettings
    int updatedRaises;    // ConsentInfoUpdated
    const char* line;
};

// Joins the ad fixture to the row parameter, so each row gets a runtime and services of its own.
class ConsentTable : public AdTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTable, DialogAnswerAndStoredStatusDecide) {
    const ConsentCase c = GetParam();
    // Undetermined is set up by leaving the key unwritten, as for a player who was never asked.
    if (c.stored != ConsentStatus::Undetermined)
        Engine::Preferences::SetInt(HouseAdNetwork::kConsentStatusKey, static_cast<int>(c.stored));
    Services();
    int raised = 0;
    // Must happen before the first Tick: the controller starts the service on that frame, and a
    // later subscriber could miss a raise.
    service().ConsentInfoUpdated.Subscribe(this, [&] { ++raised; });
    service().network().SetDialogAnswerOverride(c.dialog);
    // Without a form, the service starts on the first frame, the answer comes on the second and
    // the ads are loaded on the third, so four frames are enough.
    Tick(4);
    EXPECT_TRUE(Logged(c.line));
    EXPECT_EQ(screen().IsPresenting(), c.form);
    EXPECT_EQ(service().network().initialized(), c.started);
    EXPECT_EQ(service().ShouldShowConsentUIinSettings(), c.settingsButton);
    EXPECT_EQ(raised, c.updatedRaises);
    if (c.stored != ConsentStatus::Undetermined) {
        EXPECT_TRUE(Logged("Data Protection Consent Status: " +
                           std::string(ConsentStatusName(c.stored)) + " forceConsentTrue: False"));
    }
    // The one combination in which the network starts although no choice was ever stored.
    if (c.dialog == ConsentShouldShow::No && c.stored == ConsentStatus::Undetermined) {
        EXPECT_TRUE(Logged("Data Protection Consent Status: no consent object"));
    }
    // Both kinds of ad load only after the network has started, so they share its expectation.
    EXPECT_EQ(service().InterstitialLoaded(), c.started);
    EXPECT_EQ(service().IncentivizedLoaded(), c.started);
}

// One log line per branch of the check: kUnknown goes with drawing the form, kKnown with a stored
// choice, kNotNeeded with a No and nothing stored.
constexpr const char* kUnknown = "Consent UNKNOWN status check consent";
constexpr const char* kKnown = "Consent KNOWN";
constexpr const char* kNotNeeded = "Consent Consent.ShouldShow.FALSE";
using D = ConsentShouldShow;
using S = ConsentStatus;

// With nothing stored the dialog answer decides: No starts the network at once, the other two draw
// the form. With a stored choice the answer no longer matters: no form, an immediate start and a
// settings button. ConsentInfoUpdated is raised twice in the rows that start the network and once
// in those that wait for the form.
INSTANTIATE_TEST_SUITE_P(
    AllAnswers, ConsentTable,
    ::testing::Values(ConsentCase{D::Undetermined, S::Undetermined, true, false, true, 1, kUnknown},
                      ConsentCase{D::Yes, S::Undetermined, true, false, true, 1, kUnknown},
                      ConsentCase{D::No, S::Undetermined, false, true, false, 2, kNotNeeded},
                      ConsentCase{D::Undetermined, S::NonPersonalized, false, true, true, 2,
                                  kKnown},
                      ConsentCase{D::Yes, S::NonPersonalized, false, true, true, 2, kKnown},
                      ConsentCase{D::No, S::NonPersonalized, false, true, true, 2, kKnown},
                      ConsentCase{D::Yes, S::PartlyPersonalized, false, true, true, 2, kKnown},
                      ConsentCase{D::No, S::PartlyPersonalized, false, true, true, 2, kKnown},
                      ConsentCase{D::Undetermined, S::Personalized, false, true, true, 2, kKnown},
                      ConsentCase{D::Yes, S::Personalized, false, true, true, 2, kKnown},
                      ConsentCase{D::No, S::Personalized, false, true, true, 2, kKnown}));

TEST_F(AdTest, TheFormPausesMutesAndItsAnswerStartsTheNetworkAndIsStored) {
    struct Case {
        bool personalised;
        ConsentStatus status;
        const char* name;
    };
    for (Case c : {Case{true, ConsentStatus::Personalized, "PERSONALIZED"},
                   Case{false, ConsentStatus::NonPersonalized, "NON_PERSONALIZED"}}) {
        SCOPED_TRACE(c.name);
        // Removes the answer stored by the first case, so the check below can only pass on one
        // written by the second.
        Engine::Preferences::DeleteKey(HouseAdNetwork::kConsentStatusKey);
        lines.clear();
        // The first case gets the form from the start-up check; the second finds the services
        // already running and reopens it.
        if (!services.service) {
            // Neither silent nor full, so the last check can tell a restored volume from one reset
            // to 1. The second case does not set it again and still expects 0.6.
            Engine::AudioListener::SetVolume(0.6f);
            StartWith(ConsentShouldShow::Yes);
        } else {
            service().ShowConsentForm();  // again from the settings
            Tick(3);
        }
        ASSERT_TRUE(screen().IsPresenting());
        EXPECT_TRUE(Logged("ConsentFormListener - onConsentFormLoaded"));
        EXPECT_TRUE(Logged("ConsentFormListener - onConsentFormOpened"));
        EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(Engine::AudioListener::volume(), 0.0f);
        // Compared as a difference, because in the second case the network has already been
        // started once.
        const int startsBefore = service().network().initializeCount();
        Click(c.personalised ? screen().personalisedButton.get()
                             : screen().nonPersonalisedButton.get());
        EXPECT_FALSE(screen().IsPresenting());
        // The form disappears with the click, but its answer is delivered on a later frame; the
        // log, the start and the stored status can only be checked after that.
        Tick(2);
        EXPECT_TRUE(Logged(
            std::string("ConsentFormListener - onConsentFormClosed, consentStatus - ") + c.name));
        EXPECT_EQ(service().network().initializeCount(), startsBefore + 1);
        // The default of -1 makes a key that was not written fail the comparison.
        EXPECT_EQ(Engine::Preferences::GetInt(HouseAdNetwork::kConsentStatusKey, -1),
                  static_cast<int>(c.status));
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        EXPECT_FLOAT_EQ(Engine::AudioListener::volume(), 0.6f);
    }
}

TEST_F(AdTest, AnswersArriveOnALaterFrameThanTheCall) {
    Services();
    service().network().SetDialogAnswerOverride(ConsentShouldShow::No);
    Tick(1);  // the controller's first frame starts the service
    // The answer already waits in the network but has not been handed over, so no caller is called
    // back from inside its own request.
    EXPECT_TRUE(service().network().hasPendingAnswers());
    EXPECT_FALSE(Logged(kNotNeeded));
    EXPECT_FALSE(Logged("WRITE_EXTERNAL_STORAGE permission granted"));
    Tick(1);
    EXPECT_TRUE(Logged(kNotNeeded));
    EXPECT_TRUE(Logged("WRITE_EXTERNAL_STORAGE permission granted"));
    EXPECT_TRUE(Logged("ACCESS_COARSE_LOCATION permission granted"));
    EXPECT_FALSE(service().network().locationCheckEnabled());
    EXPECT_FALSE(service().InterstitialLoaded());  // started this frame, loaded the next
    Tick(1);
    EXPECT_TRUE(service().InterstitialLoaded());
}

TEST_F(AdTest, EachFailureCodeLogsItsLines) {
    Services();
    struct Case {
        int code;
        std::vector<std::string> expected;
    };
    const std::string reason = "onFailedToUpdateConsentInfo Reason: timed out";
    // Codes 0 to 3 each add a line of their own after the heading and the reason. 7 has no such
    // line, so only the first two are logged.
    const std::vector<Case> cases = {
        {0, {"onFailedToUpdateConsentInfo", reason, "onFailedToUpdateConsentInfo - UNKNOWN"}},
        {1,
         {"onFailedToUpdateConsentInfo", reason,
          "onFailedToUpdateConsentInfo - INTERNAL - Error on SDK side. Includes JS-bridge or "
          "encoding/decoding errors"}},
        {2,
         {"onFailedToUpdateConsentInfo", reason,
          "onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response "}},
        {3,
         {"onFailedToUpdateConsentInfo", reason,
          "onFailedToUpdateConsentInfo - INCONSISTENT - Incorrect SDK API usage"}},
        {7, {"onFailedToUpdateConsentInfo", reason}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        lines.clear();
        const ConsentError error{c.code, "timed out"};
        service().onFailedToUpdateConsentInfo(&error);
        // Comparing the whole list also checks the order and that nothing else was logged.
        EXPECT_EQ(lines, c.expected);
    }
    lines.clear();
    // A null error is accepted: the heading is logged, with no reason or code.
    service().onFailedToUpdateConsentInfo(nullptr);
    EXPECT_EQ(lines, std::vector<std::string>{"onFailedToUpdateConsentInfo"});
}

TEST_F(AdTest, AFailedUpdateLeavesTheGameWithoutAdsAndWithoutTheSettingsButton) {
    // Set before the services start, because they ask for the update as soon as they run.
    SetAdScript(AdScript::Fail);  // as --ads fail
    Services();
    Tick(6);
    // Heading, reason and code line make three; other lines may follow them.
    EXPECT_EQ(LinesFrom("onFailedToUpdateConsentInfo").size() >= 3, true);
    EXPECT_TRUE(
        Logged("onFailedToUpdateConsentInfo - NETWORKING - HTTP errors, parse request/response "));
    EXPECT_FALSE(service().network().initialized());
    EXPECT_FALSE(service().InterstitialLoaded());
    EXPECT_FALSE(service().IncentivizedLoaded());
    EXPECT_FALSE(service().ShouldShowConsentUIinSettings());
}

TEST_F(AdTest, TheFormFailingWithoutAStoredConsentLeavesTheNetworkStopped) {
    StartWith(ConsentShouldShow::No);
    // The No answer has started the network without storing a status, so this count is the
    // baseline for both errors below.
    const int starts = service().network().initializeCount();
    lines.clear();
    service().onConsentFormError(ConsentError{1, "broken"});
    EXPECT_TRUE(Logged("ConsentFormListener - onConsentFormError, reason - broken"));
    EXPECT_EQ(service().network().initializeCount(), starts);
    // With a status stored, the same error starts the network once more: the handler goes by the
    // preference as it stands when the error arrives.
    Engine::Preferences::SetInt(HouseAdNetwork::kConsentStatusKey, 1);
    service().onConsentFormError(ConsentError{1, "broken"});
    EXPECT_EQ(service().network().initializeCount(), starts + 1);
}

TEST_F(AdTest, KeysAndStoredConsentNeverReachTheLog) {
    // Puts the player inside the region, so the form appears whatever the locale of the machine
    // running the test.
    Engine::Preferences::SetString(kConsentRegionKey, "inside");
    Services();
    Tick(4);
    ASSERT_TRUE(screen().IsPresenting());
    Click(screen().personalisedButton.get());
    Tick(4);
    // Opens the test screen and asks for an interstitial, so that their log lines are searched
    // too.
    service().ShowTestscreen();
    service().ShowInterstitial();
    Tick(2);
    // An empty key would be found at position 0 of every line, so the search below needs a real
    // one.
    ASSERT_FALSE(service().APP_KEY_ANDROID.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(service().APP_KEY_ANDROID), std::string::npos) << line;
        EXPECT_EQ(line.find(HouseAdNetwork::kConsentStatusKey), std::string::npos) << line;
    }
}

TEST_F(AdTest, TheRegionComesFromTheLocaleUnlessThePreferenceSaysOtherwise) {
    struct Territory {
        const char* locale;
        const char* territory;
        bool inRegion;
    };
    // Covers a codeset after the dot, a dash as separator, a script name between language and
    // country, and a modifier after @. Names without a country give an empty territory, which
    // counts as outside; GB and CH count as inside.
    for (Territory t : {Territory{"de_DE.UTF-8", "DE", true}, Territory{"en_GB", "GB", true},
                        Territory{"fr-CH", "CH", true}, Territory{"en_US.UTF-8", "US", false},
                        Territory{"zh_Hant_TW", "TW", false}, Territory{"pt_BR@x", "BR", false},
                        Territory{"C", "", false}, Territory{"fr", "", false}}) {
        SCOPED_TRACE(t.locale);
        const std::string territory = Engine::Platform::TerritoryFromLocale(t.locale);
        EXPECT_EQ(territory, t.territory);
        EXPECT_EQ(TerritoryInConsentRegion(territory), t.inRegion);
    }
    // Taken while no preference is set; its value depends on the machine, so it is remembered and
    // not assumed.
    const bool fromLocale = ConsentFormApplies();
    Engine::Preferences::SetString(kConsentRegionKey, "inside");
    EXPECT_TRUE(ConsentFormApplies());
    Engine::Preferences::SetString(kConsentRegionKey, "outside");
    EXPECT_FALSE(ConsentFormApplies());
    Engine::Preferences::SetString(kConsentRegionKey, "moon");
    // An unknown word is ignored, and the locale decides again.
    EXPECT_EQ(ConsentFormApplies(), fromLocale);
}

}  // namespace
