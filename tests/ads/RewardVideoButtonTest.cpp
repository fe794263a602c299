// Rewarded-video buttons: who gets paid for which video, and when the button can be pressed.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "engine/core/BackgroundFileWriter.h"
#include "game/Ad/ButtonInterractibleAnimation.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Data/GameData.h"
#include "game/Data/SaveData.h"

using namespace Quorvale::Ad;

namespace {

// Replaces the ad network, so that a test decides when a video is ready, watched or closed.
// Showing a video only counts the request; the test then raises the events by hand. The fixture
// puts this network into the controller and builds two buttons, each with its own reward counter,
// which listen to the same two events. The last button to ask is the one a watched event pays, and
// a closed event without it ends the request unpaid.
class FakeNetwork : public IAdNetwork {
public:
    bool loaded = false;
    int shows = 0;
    Engine::Event<> watched;
    Engine::Event<> closed;
    bool IncentivizedLoaded() const override { return loaded; }
    bool InterstitialLoaded() const override { return false; }
    Engine::Event<>& UserWatchedRewardedVideo() override { return watched; }
    Engine::Event<>& RewardedVideoClosed() override { return closed; }
    void Init() override {}
    void ShowInterstitial() override {}
    void ShowIncentivized() override { ++shows; }
};

class RewardButtons : public AdTest {
protected:
    void SetUp() override {
        AdTest::SetUp();
        controller = Engine::GameObject::Create("Ads")->AddComponent<AdController>();
        // Set before the buttons are made, so the controller already has its network whenever they
        // first look for it.
        controller->ad = &network;
        a = Content::MakeRewardVideoButton(canvasObject->transform(), [this] { ++paidA; }, {0, 0},
                                           {300, 200});
        b = Content::MakeRewardVideoButton(canvasObject->transform(), [this] { ++paidB; }, {0, 0},
                                           {900, 200});
        Tick(2);
    }
    FakeNetwork network;
    AdController* controller = nullptr;
    RewardVideoButton* a = nullptr;
    RewardVideoButton* b = nullptr;
    int paidA = 0;
    int paidB = 0;
};

TEST_F(RewardButtons, OnlyTheButtonThatAskedIsPaidOnlyForAWatchedVideoAndOnce) {
    struct Case {
        const char* steps;  // a/b: that button asks; W: watched then closed; w: watched only;
                            // C: closed unwatched
        int paidA, paidB;
    };
    // In "abW" b takes over the request from a, so only b is paid. In "aCW" the close has ended
    // the request, so the late watched event pays nobody. In "aww" the first event uses the
    // request up and the second finds none, which leaves 1. In "W" nobody asked.
    for (Case c : {Case{"aW", 1, 0}, Case{"aC", 0, 0}, Case{"aCW", 0, 0}, Case{"abW", 0, 1},
                   Case{"aWW", 1, 0}, Case{"aww", 1, 0}, Case{"bWaW", 1, 1}, Case{"aCbW", 0, 1},
                   Case{"W", 0, 0}}) {
        SCOPED_TRACE(c.steps);
        paidA = paidB = 0;
        network.closed.Raise();  // nothing left waiting from the previous case
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'a':
                    a->ShowIncentivized();
                    break;
                case 'b':
                    b->ShowIncentivized();
                    break;
                case 'W':
                    // Watched has to come before closed; the other way round this would be the
                    // unpaid "CW" case.
                    network.watched.Raise();
                    network.closed.Raise();
                    break;
                case 'w':
                    network.watched.Raise();
                    break;
                case 'C':
                    network.closed.Raise();
                    break;
            }
        }
        EXPECT_EQ(paidA, c.paidA);
        EXPECT_EQ(paidB, c.paidB);
    }
}

TEST_F(RewardButtons, ThePressedButtonAsksAndIsInteractableOnlyWithAVideoReady) {
    auto* button = a->gameObject()->GetComponent<Engine::UI::Button>();
    // The button follows the network's state from frame to frame, so a tick stands between each
    // change and its check.
    Tick();
    EXPECT_FALSE(button->interactable());
    network.loaded = true;
    Tick();
    EXPECT_TRUE(button->interactable());
    Click(button);
    EXPECT_EQ(network.shows, 1);
    // Both buttons hear the network's events; this flag is what sets apart the one that asked.
    EXPECT_TRUE(a->activated());
    EXPECT_FALSE(b->activated());
    network.loaded = false;
    // A development build makes the button pressable although no video is loaded.
    Engine::BuildInfo::SetDevelopmentBuildOverride(1);
    Tick();
    EXPECT_TRUE(button->interactable());
}

TEST_F(RewardButtons, ADisabledButtonIsNotPaidAndSubscribesOnceWhenEnabledAgain) {
    a->ShowIncentivized();
    // Switched off while its request is open, the button must miss both events and stay unpaid.
    a->gameObject()->SetActive(false);
    network.watched.Raise();
    network.closed.Raise();
    EXPECT_EQ(paidA, 0);
    // Going on, off and on again would leave extra subscriptions if switching off did not remove
    // the old one, and the count below would pass 2.
    a->gameObject()->SetActive(true);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(network.watched.Count(), 2u);  // a and b, once each
    a->ShowIncentivized();
    network.watched.Raise();
    EXPECT_EQ(paidA, 1);
}

TEST_F(RewardButtons, AButtonPulsesWhenItBecomesReadyAndWhenItsPanelOpensReady) {
    auto* pulse = a->gameObject()->GetComponent<ButtonInterractibleAnimation>();
    ASSERT_TRUE(pulse);
    // A button that is not ready must not pulse merely because it was created.
    Tick(3);
    EXPECT_EQ(pulse->Pulses(), 0);
    Engine::Time::SetTimeScale(0);  // a paused screen: the pulse runs in real time
    network.loaded = true;
    // The button is ready during several frames but pulses once, so it is the change that starts a
    // pulse, not the state.
    Tick(3);
    EXPECT_EQ(pulse->Pulses(), 1);
    // At 0.3 s the button is enlarged to more than 1.15; by 0.7 s it must be back at 1.
    RunFor(0.3f);
    EXPECT_GT(a->transform()->localScale().x, 1.15f);
    RunFor(0.4f);
    EXPECT_NEAR(a->transform()->localScale().x, 1.0f, 1e-3f);
    // The video stays loaded here, so readiness does not change; being switched on while ready is
    // enough for the second pulse.
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    Tick(3);
    EXPECT_EQ(pulse->Pulses(), 2);
}

TEST_F(RewardButtons, APayoutIsSaved) {
    auto* holder = Engine::GameObject::Create("GameData");
    auto* data = holder->AddComponent<Quorvale::Data::GameData>();
    // Saving and loading run on this object, so its data parts are filled in, though only the
    // money is checked.
    data->upgradeData = std::make_shared<Quorvale::Menu::Upgrades::UpgradeData>();
    data->customiztionData = std::make_shared<Quorvale::Menu::Customization::CustomizationData>();
    data->moneyData = std::make_shared<Quorvale::Data::MoneyData>();
    data->levelData = std::make_shared<Quorvale::Data::Levels::LevelData>();
    data->saveData = holder->AddComponent<Quorvale::Data::SaveData>();
    // Takes the place of the counting reward that the fixture gave this button.
    a->SetReward([data] { data->moneyData->SetMoney(data->moneyData->Money() + 250); });
    const std::string path = Quorvale::Data::SaveData::FullPath();
    // The file must be absent at first, or finding it later would prove nothing.
    ASSERT_FALSE(std::filesystem::exists(path));
    a->ShowIncentivized();
    network.closed.Raise();
    EXPECT_FALSE(std::filesystem::exists(path));  // nothing paid, nothing written
    a->ShowIncentivized();
    network.watched.Raise();
    // Saves are written in the background, so the queue is emptied before looking for the file.
    Engine::FlushAllFileWrites();
    ASSERT_TRUE(std::filesystem::exists(path));
    // With the money in memory set to 0, the 250 can only come from the file, which shows that the
    // save was made after the reward had run.
    data->moneyData->SetMoney(0);
    data->saveData->Load();
    EXPECT_EQ(data->moneyData->Money(), 250);
}

}  // namespace
