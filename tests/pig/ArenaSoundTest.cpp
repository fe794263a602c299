// The arena as built for play carries its sound: the controller with its voices and clips,
// and the listener on the camera that follows the pig.
#include "ArenaFixture.h"
#include "engine/audio/AudioListener.h"
#include "game/Sound/SoundController.h"

namespace {

using PigTest::ArenaFixture;
namespace Actions = PigTest::Actions;
using Quorvale::Sound::SoundController;

TEST_F(ArenaFixture, TheArenaCarriesTheSoundControllerAndListensFromTheCamera) {
    SoundController* sound = SoundController::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->gameObject()->scene(), pig->gameObject()->scene());
    EXPECT_EQ(sound->sources.size(), 8u);
    const Engine::AudioListener* listener = Engine::AudioListener::Active();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->gameObject()->name(), "Main Camera");
    // A jump is heard through it.
    Engine::LogCapture log;
    Seconds(0.5f);
    EXPECT_TRUE(sound->soundDictionary.count(Quorvale::Game::Character::JUMP_SOUND));
    Press(Actions::kJump);
    Seconds(0.2f);
    Release(Actions::kJump);
    bool playing = false;
    for (const auto& voice : sound->sources)
        playing = playing || (voice && voice->isPlaying());
    EXPECT_TRUE(playing);
    EXPECT_FALSE(log.Contains("no sound controller"));
}

}  // namespace
