// The bot plays the street for two minutes: it fights walkers and thugs, wrecks cars, fills
// no error lines, and is still standing at the end; the traffic stays at its limits.
#include "content/Bot/AutoplayBot.h"
#include "content/Content.h"
#include "content/Population/PopulationNames.h"
#include "content/Population/PopulationRecorder.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Population/TrafficController.h"
#include "support/TestRuntime.h"

namespace PopulationTest {
namespace {

using namespace Engine;
namespace Pop = Content::Population;

class StreetBotTest : public TestSupport::RuntimeTest {};

TEST_F(StreetBotTest, FightsWrecksAndSurvivesTwoMinutes) {
    Physics::ResetSettings();
    Content::RegisterAll();
    Random::InitState(4);
    InputSystem::Ensure();
    LogCapture log;
    SceneManager::LoadScene("street");
    runtime->Tick(0);
    runtime->AddSystem<Content::AutoplayBot>();
    RunFor(120);

    auto* pig = FindObjectOfType<Quorvale::Game::Character>();
    auto* rec = FindObjectOfType<Pop::PopulationRecorder>();
    ASSERT_NE(pig, nullptr);
    ASSERT_NE(rec, nullptr);
    EXPECT_FALSE(pig->IsDead());
    EXPECT_GE(rec->carsWrecked, 1);
    EXPECT_GE(rec->killsByKind["Pedestrian"], 1);
    EXPECT_GE(rec->killsByKind["StreetThug"], 1);
    EXPECT_GT(rec->damageTaken, 0.0f);  // it did fight
    for (const char* name : {Pop::kCarTraffic, Pop::kWalkerTraffic}) {
        auto* t = GameObject::Find(name)->GetComponent<Quorvale::Game::TrafficController>();
        EXPECT_EQ(t->stats().peak, t->maxObjectCount) << name;
    }
    for (const auto& [level, line] : log.Lines())
        EXPECT_NE(level, LogLevel::Error) << line;
}

}  // namespace
}  // namespace PopulationTest
