// The HUD: money, health (which reports the player's death), the objective line, the level
// countdown and the wanted stars, with the guards for missing or odd data.
#include "content/LevelRun/LevelRunHud.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Data/Levels/Level.h"
#include "game/Data/Levels/LevelData.h"
#include "game/Game/LevelRun/HUDController.h"
#include "game/Game/LevelRun/PoliceStars.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Police/PoliceController.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace Engine;
using namespace Quorvale::Game;

namespace GameplayTest {
namespace {

// Drives the HUD from its real sources and reads back what its widgets show. HudTest::Build
// creates the money, the optional level, the player's stats and the police before it adds the HUD,
// then runs one tick. Each test then changes a source and checks texts, fill amounts, active flags
// or scales. An empty health bar and an expired countdown both raise the hub's Lose event, so both
// are counted in the one losses field.
class FakePolice : public PoliceController {
public:
    void SetStars(int stars) override { SetStarCount(stars); }
};

class ScoreLevel : public Quorvale::Data::Levels::Level {
public:
    int score = 0;
    bool RefreshGameInfo() const override { return true; }
    // Keeps the latest amount and does not add amounts up, so SetScores(40) makes the info line
    // read "Score 40/100".
    void Listen(GameState* s) override {
        s->LevelScoresChanged.Subscribe(this, [this](int v) { score = v; });
    }
    void Unlisten() override {}
    std::string GetLevelInfo() override { return "Score " + std::to_string(score) + "/100"; }
};

class HudTest : public GameplayFixture {
protected:
    // MakeMoney has to run first, because it creates the GameData that Instance() is then used to
    // reach. With withLevel false, levelData is left unset, which is the missing-level case.
    void Build(bool withLevel = true) {
        money = MakeMoney(7);
        if (withLevel) {
            auto* data = Quorvale::Data::GameData::Instance();
            data->levelData = std::make_shared<Quorvale::Data::Levels::LevelData>();
            data->levelData->levels.push_back(std::make_shared<ScoreLevel>());
        }
        stats = GameObject::Create("Pig")->AddComponent<CharacterStats>();
        police = GameObject::Create("Police")->AddComponent<FakePolice>();
        hub->Lose.Subscribe(this, [this] { ++losses; });
        hud = Content::LevelRun::AddLevelRunHud(*scene, *stats, police);
        hub->hud = hud.hud;
        Tick();
    }
    std::string Text(const Ref<UI::Text>& t) const { return t ? t->text() : "<none>"; }

    std::shared_ptr<Quorvale::Data::MoneyData> money;
    CharacterStats* stats = nullptr;
    FakePolice* police = nullptr;
    Content::LevelRun::LevelRunHud hud;
    int losses = 0;
};

TEST_F(HudTest, MoneyAndTheObjectiveLineFollowTheRun) {
    Build();
    EXPECT_EQ(Text(hud.hud->coinsText), "7");
    money->SetMoney(8);
    EXPECT_EQ(Text(hud.hud->coinsText), "8") << "at once";
    hub->SetScores(40);
    // Money is redrawn inside SetMoney, but the objective line still has its old text here and
    // needs a tick.
    EXPECT_NE(Text(hud.hud->levelStateText), "Score 40/100");
    Tick();
    EXPECT_EQ(Text(hud.hud->levelStateText), "Score 40/100") << "one frame later";
    EXPECT_FALSE(hud.hud->levelTimerText->gameObject()->activeSelf());
}

TEST_F(HudTest, EmptyHealthReportsTheDeathOnEveryRedraw) {
    Build();
    // The maximum is 100, so 50 fills half the bar.
    stats->SetHealth(50);
    EXPECT_FLOAT_EQ(hud.hud->healthImage->fillAmount(), 0.5f);
    EXPECT_EQ(losses, 0);
    stats->SetHealth(0);
    EXPECT_FLOAT_EQ(hud.hud->healthImage->fillAmount(), 0.0f);
    // A second redraw with no health left raises Lose again, so 0 and then -5 give two losses.
    // Listeners must cope with repeats.
    stats->SetHealth(-5);
    EXPECT_EQ(losses, 2);
}

TEST_F(HudTest, MissingLevelAndZeroMaxHealthAreGuarded) {
    Build(false);
    LogCapture log;
    stats->SetMaxHealth(0);  // health stays at its 100
    // Health 100 over a maximum of 0 has no finite ratio; the bar is expected to be full and the
    // log to name MaxHealth.
    hud.hud->ChangeHealthBar();
    EXPECT_FLOAT_EQ(hud.hud->healthImage->fillAmount(), 1.0f);
    EXPECT_TRUE(log.Contains("MaxHealth"));
    hub->SetScores(10);
    Tick(2);
    EXPECT_EQ(Text(hud.hud->levelStateText), "");
    EXPECT_TRUE(log.Contains("no current level"));
}

TEST_F(HudTest, TheCountdownShowsWholeSecondsAndEndsTheLevel) {
    Build();
    struct Case {
        float time;
        std::vector<std::string> shown;
    };
    // Seconds are rounded down: about 2.5, 1.5 and 0.5 left show 0:02, 0:01 and 0:00, and the
    // third one-second step passes zero. A timer of 0 is already up at the first tick.
    const Case cases[] = {{2.5f, {"0:02", "0:01", "0:00", "0:00"}}, {0.0f, {"0:00"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Both cases share one fixture, so the count from the first must not reach the second.
        losses = 0;
        hub->StartTimer(c.time, false);
        Tick();
        UI::Text* timer = hud.hud->levelTimerText.get();
        ASSERT_TRUE(timer->gameObject()->activeSelf());
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            const bool last = i + 1 == c.shown.size();
            EXPECT_EQ(timer->text(), c.shown[i]) << i;
            EXPECT_EQ(losses, last ? 1 : 0) << "time is up with the last 0:00 shown";
            if (!last)
                RunFor(1.0f);
        }
        // Running on after the end must not report the same loss again.
        RunFor(2.0f);
        EXPECT_EQ(losses, 1);
    }
}

TEST_F(HudTest, StarsOnlyRisePulseTheNewestAndNeverOverrunTheIcons) {
    Build();
    auto lit = [this] {
        int n = 0;
        for (auto& s : hud.stars->stars)
            n += s->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    police->SetStars(2);
    police->SetStars(3);
    EXPECT_EQ(lit(), 3);
    RunFor(0.3f);
    EXPECT_GT(hud.stars->stars[2]->transform()->localScale().x, 1.02f) << "the third pulses";
    EXPECT_FLOAT_EQ(hud.stars->stars[0]->transform()->localScale().x, 1.0f);
    // A lower count leaves the stars already shown lit, so three remain.
    police->SetStars(1);
    EXPECT_EQ(lit(), 3);
    LogCapture log;
    // Two more stars than there are icons: the count stops at the last icon, and the excess is
    // logged instead of indexing past the list.
    police->SetStars(Content::LevelRun::kStarIcons + 2);
    EXPECT_EQ(lit(), Content::LevelRun::kStarIcons);
    EXPECT_TRUE(log.Contains("icons"));
    RunFor(7.0f);  // three elastic loops and the way back
    EXPECT_FLOAT_EQ(hud.stars->stars[4]->transform()->localScale().x, 1.0f);
}

}  // namespace
}  // namespace GameplayTest
