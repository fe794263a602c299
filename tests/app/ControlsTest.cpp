// The game's controls as a player gets them at start: the shipped defaults, and a
// bindings.json in the config folder that moves actions to other keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/InputUiSetup.h"
#include "content/Arena/TargetDummy.h"
#include "content/Content.h"
#include "content/Input/GameBindings.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "game/Game/Player/Character.h"
#include "game/Game/Player/PlayerActions.h"
#include "support/TestRuntime.h"

namespace {

using Engine::KeyCode;
namespace Actions = Quorvale::Game::PlayerActions;

// Checks the shipped key bindings as data, then plays the arena to see which keys really attack.
// The fixture points the config folder at a temporary directory, and a test may write a bindings
// file there before calling Start, because input setup reads the file. Tap then presses a key
// through the keyboard device and returns the health the dummy lost, so a binding is judged by its
// effect in the game.
TEST(GameBindings, TheShippedDefaultsAreCleanAndBindEveryAction) {
    Engine::LogCapture log;
    const Engine::InputMap map = Content::Input::DefaultBindings();
    for (const auto& [level, line] : log.Lines())
        EXPECT_NE(level, Engine::LogLevel::Error) << line;
    EXPECT_FALSE(log.Contains(Content::Input::kDefaultsFile)) << "no problem in the file";
    for (const char* name : Actions::kButtons) {
        const Engine::ButtonBinding* b = map.FindButton(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->keys.empty()) << name;
        EXPECT_FALSE(b->padButtons.empty()) << name;
    }
    for (const char* name : Actions::kAxes) {
        const Engine::AxisBinding* a = map.FindAxis(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->positiveKeys.empty() || a->negativeKeys.empty()) << name;
        EXPECT_TRUE(a->usePadAxis) << name;
    }
    EXPECT_EQ(map.FindButton(Actions::kAttack)->keys.front(), KeyCode::J);
    EXPECT_EQ(map.FindButton(Actions::kAttack)->mouseButtons, std::vector<int>{0});
}

// The arena as the game starts it: input set up by the app, so the player's bindings file
// in the config folder is read; keys pressed through the keyboard device.
class PlayerBindingsTest : public ::testing::Test {
protected:
    // The folder override has to be in place before Start sets up input. The fixed random seed
    // keeps the fights repeatable.
    void SetUp() override {
        Engine::Physics::ResetSettings();
        Content::RegisterAll();
        Engine::Random::InitState(12345);
        configDir = TestSupport::MakeTempDir("controls") + "/config";
        std::filesystem::create_directories(configDir);
        Engine::Paths::SetConfigDirOverride(configDir);
    }
    void TearDown() override {
        // The runtime goes first, while the folder override is still set; input, pig and dummy
        // must not be used after this.
        rt.reset();
        Engine::Paths::SetConfigDirOverride("");
    }

    // Has an effect only before Start; a test that skips it runs on the defaults alone.
    void WriteBindings(const std::string& json) {
        std::ofstream(configDir + "/" + Content::Input::kPlayerFileName) << json;
    }
    void Start() {
        rt = std::make_unique<Engine::Runtime>();
        ASSERT_TRUE(App::SetUpInputAndUi(*rt, App::RunOptions{}));
        input = rt->GetSystem<Engine::InputSystem>();
        ASSERT_TRUE(Engine::SceneManager::LoadScene("arena"));
        rt->Tick(0.0f);
        pig = Engine::FindObjectOfType<Quorvale::Game::Character>();
        ASSERT_NE(pig, nullptr);
        Engine::GameObject* go = Engine::GameObject::Find("Dummy0");
        ASSERT_NE(go, nullptr);
        dummy = go->GetComponent<Content::Arena::TargetDummy>();
        // 36 frames at 1/60 s are 0.6 s.
        Frames(36);  // the pig lands and stands still
        ASSERT_TRUE(pig->grounded);
        // Far more than the few hits of 10 a test lands, so the dummy survives and each tap shows
        // its full damage.
        dummy->health = dummy->maxHealth = 1000;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->Tick(1.0f / 60.0f);
    }
    // Taps the key through the keyboard device; returns the damage the dummy took.
    float Tap(KeyCode key) {
        const float before = dummy->health;
        // Held for exactly one frame, then released, so that each call is a fresh press.
        input->Devices().keyboard.Set(key, true);
        Frames(1);
        input->Devices().keyboard.Set(key, false);
        Frames(36);  // past the attack's cooldown
        return before - dummy->health;
    }

    std::string configDir;
    std::unique_ptr<Engine::Runtime> rt;
    Engine::InputSystem* input = nullptr;
    Quorvale::Game::Character* pig = nullptr;
    Content::Arena::TargetDummy* dummy = nullptr;
};

TEST_F(PlayerBindingsTest, WithoutAFileTheDefaultKeyAttacks) {
    Start();
    EXPECT_FLOAT_EQ(Tap(KeyCode::J), 10);
    EXPECT_FLOAT_EQ(Tap(KeyCode::K), 0);
}

TEST_F(PlayerBindingsTest, AFileThatMovesAttackToKMakesKAttackAndJNot) {
    // The listed keys replace the default list and are not added to it, which is why J stops
    // working.
    WriteBindings(R"({"buttons": {"Fire1": {"keys": ["K"]}}})");
    Start();
    EXPECT_FLOAT_EQ(Tap(KeyCode::K), 10);
    EXPECT_FLOAT_EQ(Tap(KeyCode::J), 0) << "the old key no longer attacks";
    EXPECT_FLOAT_EQ(Tap(KeyCode::K), 10);
}

TEST_F(PlayerBindingsTest, AKeptOldKeyStillAttacksBesideTheNewOne) {
    // Keeping the old key takes naming it again beside the new one.
    WriteBindings(R"({"buttons": {"Fire1": {"keys": ["K", "J"]}}})");
    Start();
    EXPECT_FLOAT_EQ(Tap(KeyCode::K), 10);
    EXPECT_FLOAT_EQ(Tap(KeyCode::J), 10);
}

TEST_F(PlayerBindingsTest, BadEntriesAreLoggedAndTheirActionsKeepTheDefaults) {
    // One valid entry among three bad ones: Jump must still move to K, which shows that errors are
    // handled per entry and do not reject the whole file.
    WriteBindings(R"({"buttons": {"Fire1": {"keys": ["Kay"]},
                                  "Jump": {"keys": ["K"]},
                                  "Flying": {"keys": ["J"]},
                                  "Punch": {"keys": ["P"]}}})");
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("unknown key name 'Kay'"));
    EXPECT_TRUE(log.Contains("unknown action: button 'Punch'"));
    // Fire1 lost its only listed key to the bad name and fell back to J, so Flying's claim on J
    // collides with that default and Flying keeps F.
    EXPECT_TRUE(log.Contains("button 'Flying': key J is already bound to 'Fire1'"));
    const Engine::InputMap& map = input->State().Map();
    EXPECT_EQ(map.FindButton(Actions::kJump)->keys, std::vector<KeyCode>{KeyCode::K});
    EXPECT_EQ(map.FindButton(Actions::kFly)->keys.front(), KeyCode::F);
    EXPECT_FLOAT_EQ(Tap(KeyCode::J), 10) << "attack keeps its default key";
    EXPECT_FLOAT_EQ(Tap(KeyCode::P), 0);
}

TEST_F(PlayerBindingsTest, ADamagedFileKeepsEveryDefault) {
    // The JSON breaks off in the middle of an entry, so nothing can be taken from it and the
    // defaults stay in force.
    WriteBindings(R"({"buttons": {"Fire1": )");
    Engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("cannot read the bindings"));
    EXPECT_FLOAT_EQ(Tap(KeyCode::J), 10);
}

}  // namespace
