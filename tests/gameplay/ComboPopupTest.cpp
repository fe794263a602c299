// The combo counter turns score reports into the run's total; floating texts rise, fade and
// go back to their pool, and a text that cannot be shown never stops its caller.
#include <limits>

#include "content/LevelRun/Popups.h"
#include "engine/render/TextMesh.h"
#include "game/Game/LevelRun/GUIComboCounter.h"
#include "game/Game/LevelRun/Popup.h"
#include "game/Game/LevelRun/PopupController.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace Engine;
using namespace Quorvale::Game;

namespace GameplayTest {
namespace {

// Runs the counter against the fixture's hub with a cooldown of 2 s; the gaps and waits in these
// tests are chosen around that value.
class ComboTest : public GameplayFixture {
protected:
    GUIComboCounter* combo = nullptr;
    void SetUp() override {
        GameplayFixture::SetUp();
        combo = GameObject::Create("Combo")->AddComponent<GUIComboCounter>();
        combo->comboCooldown = 2.0f;
        Tick();
    }
    // Game time moves on by exactly `seconds` (frames of a quarter second).
    void Wait(float seconds) { Tick(static_cast<int>(seconds / 0.25f + 0.5f), 0.25f); }
};

TEST_F(ComboTest, ReportsWithinTheCooldownMultiplyAndALongerGapStartsAgain) {
    struct Step {
        float gap;
        int added;
        int combo;
    };
    // The third gap equals the cooldown exactly and still continues the combo.
    const Step steps[] = {{0.0f, 10, 1}, {0.5f, 20, 2}, {1.5f, 30, 3},
                          {2.0f, 40, 4}, {2.5f, 10, 1}, {0.25f, 20, 2}};
    for (const Step& s : steps) {
        // The first step has no earlier report to measure from, so 2.5 s, more than the cooldown,
        // makes sure that it starts at 1.
        Wait(s.gap + (s.gap == 0 ? 2.5f : 0.0f));  // the first report follows a long quiet
        const int before = hub->Scores();
        hub->AddScores(10);
        // Each report is 10 times the combo it reaches, so the fourth adds 40. The difference is
        // checked because the total keeps growing from step to step.
        EXPECT_EQ(hub->Scores() - before, s.added) << "after a gap of " << s.gap;
        EXPECT_EQ(combo->ComboCount(), s.combo);
    }
    // The best run is kept after the combo has started again: the last step stands at 2, the
    // highest remains 4.
    EXPECT_EQ(combo->HighestCombo(), 4);
}

TEST_F(ComboTest, TheBadgeShowsTheCountAndHidesOnceTheCooldownHasPassed) {
    GameObject* badge = GameObject::Create("Badge");
    combo->comboHitGameobject = badge;
    badge->SetActive(false);
    hub->AddScores(5);
    EXPECT_TRUE(badge->activeSelf());
    RunFor(1.0f);
    EXPECT_TRUE(badge->activeSelf());
    // Brings the quiet time to 2.2 s, just past the cooldown of 2.
    RunFor(1.2f);
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(ComboTest, APauseNeitherBreaksNorExpiresACombo) {
    hub->AddScores(10);
    Time::SetTimeScale(0);
    // The gap is measured in game time, which stands still here, so the second report follows
    // after 0 s and makes the combo 2.
    Tick(600);  // ten real seconds
    Time::SetTimeScale(1);
    hub->AddScores(10);
    EXPECT_EQ(combo->ComboCount(), 2);
}

TEST_F(ComboTest, TheTotalSaturatesInsteadOfOverflowing) {
    // Only 5 below the limit, so adding 10 would overflow a signed int, which is undefined
    // behaviour in C++; the total has to stop at the maximum.
    hub->SetScores(std::numeric_limits<int>::max() - 5);
    hub->AddScores(10);
    EXPECT_EQ(hub->Scores(), std::numeric_limits<int>::max());
    // 1000 x 1e12 is 1e15, far outside int, and converting such a float without a range check is
    // undefined too.
    hub->scoresMultilplier = 1e12f;  // the hub's own product saturates too
    hub->AddScores(1000);
    EXPECT_EQ(hub->Scores(), std::numeric_limits<int>::max());
}

class PopupTest : public GameplayFixture {
protected:
    PopupController* controller = nullptr;
    // Pools a test needs are made before this call, and the Tick gives the controller its first
    // frame before anything is shown.
    void MakeController() {
        controller = Content::LevelRun::AddPopupController(*scene, nullptr);
        Tick();
    }
    // Returns null when fewer texts are showing, so a test can stop at its ASSERT instead of
    // indexing past the end.
    GameObject* Shown(std::size_t i = 0) const {
        return i < controller->popups.size() ? controller->popups[i].get() : nullptr;
    }
    static float Alpha(GameObject* go) { return go->GetComponent<Popup>()->textMesh->color.a; }
};

TEST_F(PopupTest, RisesAtOnceIsHalfFadedAfterASecondAndGoesBackAfterTwo) {
    MakePools([](Hushwell::PoolLibrary& l) { Content::LevelRun::AddPopupPool(l, 3); });
    MakeController();
    controller->Show({0, 1, 0}, "+5", Color::White(), 2.0f, 0.0f);
    GameObject* go = Shown();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Popup>()->textMesh->text, "+5");
    // With no freeze the alpha runs from 1 to 0 over the 2 s given to Show, so halfway it is 0.5
    // and the text has risen for one second.
    RunFor(1.0f);
    EXPECT_NEAR(Alpha(go), 0.5f, 0.03f);
    EXPECT_NEAR(go->transform()->position().y, 1 + Content::LevelRun::kPopupRiseSpeed, 0.05f);
    // 2.05 s in all, just over the lifetime, so the text must be inactive, off the controller's
    // list and back under the pool's object.
    RunFor(1.05f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(controller->popups.empty());
    EXPECT_EQ(go->transform()->parent()->name(), PopupController::kPoolName);
}

TEST_F(PopupTest, AFreezeHoldsTheTextStillAtFullColourFirst) {
    MakePools([](Hushwell::PoolLibrary& l) { Content::LevelRun::AddPopupPool(l, 3); });
    MakeController();
    controller->Show({2, 1, 0}, "+15", Color::Red(), 2.0f, 1.0f);
    GameObject* go = Shown();
    ASSERT_NE(go, nullptr);
    RunFor(0.9f);
    EXPECT_FLOAT_EQ(go->transform()->position().y, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(go), 1.0f);
    RunFor(0.6f);  // 1.5 s: rising from alpha 0.5 at the end of the freeze
    EXPECT_NEAR(Alpha(go), 0.25f, 0.03f);
    // Height counts from the end of the freeze: at 1.5 s the text has risen for only 0.5 s, half
    // of what one second gives.
    EXPECT_NEAR(go->transform()->position().y, 1 + 0.5f * Content::LevelRun::kPopupRiseSpeed,
                0.05f);
    // The freeze of 1 s comes on top of the 2 s: at 2.85 s the object is still active, at 3.05 s
    // it is gone.
    RunFor(1.35f);
    EXPECT_TRUE(go->activeSelf());
    RunFor(0.2f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(PopupTest, AnOverflowCopyIsDestroyedWhenItHasFaded) {
    MakePools([](Hushwell::PoolLibrary& l) { Content::LevelRun::AddPopupPool(l, 1); });
    MakeController();
    controller->Show({0, 1, 0}, "a", Color::White(), 2.0f, 0.0f);
    // The pool holds one text and "a" is using it, so "b" gets a copy made beyond the pool.
    controller->Show({0, 1, 0}, "b", Color::White(), 2.0f, 0.0f);
    ASSERT_EQ(controller->popups.size(), 2u);
    // Held as Ref because the copy is destroyed below: a Ref then tests false, while a raw pointer
    // could not be examined any more.
    Ref<GameObject> pooled = Shown(0);
    Ref<GameObject> copy = Shown(1);
    EXPECT_NE(copy->transform()->parent() ? copy->transform()->parent()->name() : "",
              PopupController::kPoolName);
    RunFor(2.2f);
    EXPECT_TRUE(controller->popups.empty());
    ASSERT_TRUE(pooled);
    EXPECT_FALSE(pooled->activeSelf());
    EXPECT_FALSE(copy) << "the copy made beyond the pool stays in the scene";
}

TEST_F(PopupTest, ATextThatCannotBeShownIsLoggedAndSkipped) {
    struct Case {
        const char* name;
        bool manager;
        bool popupPool;
        bool enforce;
        // Counts the calls to Show, while the next field counts the texts that really appear; 3
        // calls with 1 shown must leave SkippedCount at 2.
        int shows;
        std::size_t shown;
    };
    const Case cases[] = {
        {"no pool manager", false, false, false, 1, 0},
        {"no Popup pool", true, false, false, 1, 0},
        {"an exhausted enforced pool", true, true, true, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh fixture within the one test body, so pools and skip counts do not
        // carry over. The framework's own SetUp and TearDown pair up with the first and last call
        // here.
        TearDown();
        SetUp();
        if (c.manager)
            MakePools(
                [&c](Hushwell::PoolLibrary& l) {
                    // Without this pool the library still has the pickup pools, so a manager
                    // exists and only the lookup of the text's pool can miss.
                    if (c.popupPool)
                        Content::LevelRun::AddPopupPool(l, 1);
                    Content::Pickups::AddPickupPools(l);
                },
                c.enforce);
        MakeController();
        LogCapture log;
        // No frame passes between the calls, so the first text still occupies the single pooled
        // object when the second and third ask for one.
        for (int i = 0; i < c.shows; ++i)
            EXPECT_NO_THROW(controller->Show({0, 0, 0}, "+1", Color::Yellow(), 2.0f, 0.0f));
        EXPECT_EQ(controller->popups.size(), c.shown);
        EXPECT_EQ(controller->SkippedCount(), c.shows - static_cast<int>(c.shown));
        EXPECT_TRUE(log.Contains("floating text skipped"));
        RunFor(2.5f);  // the shown ones still finish
        EXPECT_TRUE(controller->popups.empty());
    }
}

}  // namespace
}  // namespace GameplayTest
