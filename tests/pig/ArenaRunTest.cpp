// The arena played from the tour input script the way the headless runner plays it (60
// frames a second, the script from the first frame), checked from the summary it prints:
// the strike on the dummy in front, the quarter turn, 2 s of full forward and the jump.
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/Arena/ArenaSummary.h"
#include "content/Pig/PigTemplate.h"
#include "tests/pig/ArenaFixture.h"

namespace PigTest {
namespace {

// The pose sample nearest to a time.
const nlohmann::json& SampleAt(const nlohmann::json& track, float t) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < track.size(); ++i)
        if (std::fabs(track[i]["t"].get<float>() - t) <
            std::fabs(track[best]["t"].get<float>() - t))
            best = i;
    return track[best];
}

Engine::Vector3 Position(const nlohmann::json& sample) {
    const auto& p = sample["position"];
    return {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
}

}  // namespace

class ArenaRun : public ArenaFixture {
protected:
    // The script the runner is given with --input-script, from the content folder.
    nlohmann::json RunTour(float seconds) {
        const auto text = Engine::Resources::LoadText("Arena/scripts/pig-tour.txt");
        EXPECT_TRUE(text.has_value());
        const Engine::InputScript script = Engine::InputScript::Parse(text.value_or(""));
        EXPECT_EQ(script.skippedLines, 0);
        input->PlayScript(script);
        Seconds(seconds);
        nlohmann::json out;
        Content::Arena::AddSummary(out);
        return out;
    }
};

TEST_F(ArenaRun, TourSummaryShowsTheStrikeTheDriveAndTheJump) {
    const nlohmann::json out = RunTour(8);
    ASSERT_TRUE(out.contains("pig"));
    ASSERT_TRUE(out.contains("dummies"));

    // The strike at 0.5 s hits the dummy in front once, for the pig's damage times the
    // snout zone's multiplier; the others are untouched.
    const float damage = Content::Pig::kDamage * Content::Pig::kWeapons[0].multiplier;
    const auto& dummies = out["dummies"];
    ASSERT_EQ(dummies.size(), 3u);
    EXPECT_EQ(dummies[0]["name"], "Dummy0");
    EXPECT_FLOAT_EQ(dummies[0]["health"].get<float>(), 30 - damage);
    EXPECT_EQ(dummies[0]["hits"], 1);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FLOAT_EQ(dummies[i]["health"].get<float>(), 30) << i;
        EXPECT_EQ(dummies[i]["hits"], 0) << i;
    }

    // A second of full right stick turns the pig a quarter turn on the spot; the 2 s of full
    // forward that follow move it about speed x 2 along that facing (+X).
    const auto& track = out["pig"]["track"];
    ASSERT_GT(track.size(), 30u);
    const auto& before = SampleAt(track, 2.5f);
    const auto& after = SampleAt(track, 4.5f);
    EXPECT_NEAR(before["yaw"].get<float>(), 90, 2);
    EXPECT_LT(Engine::Magnitude(Position(before) - Engine::Vector3(0, 0, 0)), 0.15f)
        << "turning on the spot does not move the pig";
    const Engine::Vector3 moved = Position(after) - Position(before);
    EXPECT_NEAR(Engine::Magnitude(moved), Content::Pig::kSpeed * 2, 0.5f);
    const float yaw = before["yaw"].get<float>() * Engine::Mathf::Deg2Rad;
    const Engine::Vector3 facing(std::sin(yaw), 0, std::cos(yaw));
    EXPECT_GT(glm::dot(Engine::Normalized(moved), facing), 0.995f);

    // The jump at 5.0 s leaves the ground and lands again.
    const auto& air = out["pig"]["airborne"];
    ASSERT_EQ(air.size(), 1u) << air.dump();
    EXPECT_NEAR(air[0]["from"].get<float>(), 5.05f, 0.1f);
    ASSERT_FALSE(air[0]["to"].is_null()) << "the pig is still in the air";
    EXPECT_GT(air[0]["to"].get<float>(), air[0]["from"].get<float>() + 0.3f);
    EXPECT_GT(air[0]["peak"].get<float>(), 0.5f);
    EXPECT_TRUE(out["pig"]["grounded"].get<bool>());
    EXPECT_FLOAT_EQ(out["pig"]["health"].get<float>(), Content::Pig::kHealth);
}

TEST_F(ArenaRun, StillInTheAirIsReportedAsAnOpenSpan) {
    const nlohmann::json out = RunTour(5.3f);
    const auto& air = out["pig"]["airborne"];
    ASSERT_EQ(air.size(), 1u) << air.dump();
    EXPECT_TRUE(air[0]["to"].is_null());
    EXPECT_FALSE(out["pig"]["grounded"].get<bool>());
}

}  // namespace PigTest
