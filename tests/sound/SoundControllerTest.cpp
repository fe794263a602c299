#include <gtest/gtest.h>

#include "audio/AudioTestUtil.h"
#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "game/Sound/SoundController.h"

using namespace Engine;
using AudioTest::Clip;
using Quorvale::Sound::SoundController;

namespace {

// A controller with three voices and the clips "short" (0.2 s), "long" (1 s) and "mid"
// (0.5 s), past its first frame.
class SoundControllerTest : public AudioTest::SilentRuntime {
protected:
    void SetUp() override {
        SilentRuntime::SetUp();
        GameObject* go = GameObject::Create("Sound");
        controller = go->AddComponent<SoundController>();
        for (int i = 0; i < 3; ++i) {
            GameObject* v = GameObject::Create("voice" + std::to_string(i));
            v->transform()->SetParent(go->transform());
            voices.push_back(v->AddComponent<AudioSource>());
            controller->sources.emplace_back(voices.back());
        }
        controller->sounds = {Clip("short", 0.2f), Clip("long", 1.0f), Clip("mid", 0.5f)};
        rt->Tick(0.01f);
    }
    int Busy() const {
        int n = 0;
        for (AudioSource* v : voices)
            n += v->isPlaying() ? 1 : 0;
        return n;
    }

    SoundController* controller = nullptr;
    std::vector<AudioSource*> voices;
};

}  // namespace

TEST_F(SoundControllerTest, AFourthSoundIsDroppedUntilAVoiceFinishes) {
    controller->Play("short", 1, 1);
    controller->Play("long", 1, 1);
    controller->Play("long", 1, 1);
    EXPECT_EQ(Busy(), 3);
    controller->Play("mid", 1, 1);
    EXPECT_EQ(device->activeVoices(), 3) << "the fourth request is silent";
    // Once the short sound ends its voice takes the next request.
    Run(0.25f);
    EXPECT_FALSE(voices[0]->isPlaying());
    controller->Play("mid", 1, 1);
    EXPECT_TRUE(voices[0]->isPlaying());
    EXPECT_EQ(device->activeVoices(), 3);
    ASSERT_TRUE(device->Find(4));
    EXPECT_EQ(device->Find(4)->clip->name(), "mid");
}

TEST_F(SoundControllerTest, TakesTheFirstIdleVoiceInOrder) {
    controller->Play("long", 1, 1);
    controller->Play("short", 1, 1);
    EXPECT_TRUE(voices[0]->isPlaying());
    EXPECT_TRUE(voices[1]->isPlaying());
    EXPECT_FALSE(voices[2]->isPlaying());
    Run(0.25f);  // voice 1 is free again, voice 0 still busy
    controller->Play("short", 1, 1);
    EXPECT_TRUE(voices[1]->isPlaying());
    EXPECT_FALSE(voices[2]->isPlaying());
}

TEST_F(SoundControllerTest, AnUnknownNamePlaysNothingAndLeavesTheVoiceFree) {
    LogCapture log;
    controller->Play("nope", 1, 1);
    controller->Play("nope", 1, 1);
    EXPECT_EQ(Busy(), 0);
    EXPECT_EQ(log.Count("no sound named 'nope'"), 1);
    controller->Play("short", 1, 1);
    EXPECT_TRUE(voices[0]->isPlaying());
    // Names are exact.
    controller->Play("Short", 1, 1);
    controller->Play("", 1, 1);
    EXPECT_EQ(Busy(), 1);
}

TEST_F(SoundControllerTest, VolumeAndPitchGoToTheVoiceWithoutTouchingItsClip) {
    const AudioClipPtr own = Clip("own", 3.0f);
    voices[0]->clip = own;
    voices[0]->volume = 0.5f;
    controller->Play("mid", 1.2f, 0.8f);
    EXPECT_EQ(voices[0]->clip, own);
    EXPECT_FLOAT_EQ(voices[0]->pitch, 0.8f);
    const auto* v = device->Find(1);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->clip->name(), "mid");
    EXPECT_FLOAT_EQ(v->params.gain, 0.6f);
    EXPECT_FLOAT_EQ(v->params.pitch, 0.8f);
    EXPECT_FALSE(v->params.loop);
    // The pitch stays on the voice and slows the clip: 0.5 s at 0.8 lasts 0.625 s.
    Run(0.6f);
    EXPECT_TRUE(voices[0]->isPlaying());
    Run(0.05f);
    EXPECT_FALSE(voices[0]->isPlaying());
}

TEST_F(SoundControllerTest, InstanceIsTheLatestControllerAndTheTableIsBuiltOnTheFirstFrame) {
    EXPECT_EQ(SoundController::Instance(), controller);
    LogCapture log;
    auto* second = GameObject::Create("Sound2")->AddComponent<SoundController>();
    EXPECT_EQ(SoundController::Instance(), second);
    second->sources = {Ref<AudioSource>(voices[2])};
    second->sounds = {Clip("a", 0.2f), nullptr, Clip("a", 0.9f), Clip("b", 0.2f)};
    // Before its first frame the table is empty: nothing plays.
    second->Play("a", 1, 1);
    EXPECT_FALSE(voices[2]->isPlaying());
    rt->Tick(0.01f);
    EXPECT_EQ(second->soundDictionary.size(), 2u);
    EXPECT_TRUE(log.Contains("duplicate sound name 'a'"));
    EXPECT_TRUE(log.Contains("empty entry"));
    // The first clip of a name is the one kept.
    EXPECT_FLOAT_EQ(second->soundDictionary.at("a")->length(), 0.2f);
    Object::Destroy(second->gameObject());
    rt->Tick(0.01f);
    EXPECT_EQ(SoundController::Instance(), nullptr);
}

TEST_F(SoundControllerTest, DestroyedVoicesAreSkipped) {
    Object::Destroy(voices[0]->gameObject());
    rt->Tick(0.01f);
    controller->Play("long", 1, 1);
    EXPECT_TRUE(voices[1]->isPlaying());
    controller->sources.clear();
    controller->Play("long", 1, 1);
    EXPECT_EQ(device->activeVoices(), 1);
}

// The shipped sound player: every sound the game names can be played through it.
TEST_F(SoundControllerTest, ShippedTemplatePlaysTheGameSounds) {
    Content::RegisterAll();
    GameObject* go = Templates::Instantiate("SoundController", Vec3::zero, Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(go);
    rt->Tick(0.01f);
    SoundController* shipped = SoundController::Instance();
    ASSERT_EQ(shipped, go->GetComponent<SoundController>());
    ASSERT_EQ(shipped->sources.size(), 8u);
    LogCapture log;
    int played = 0;
    for (const char* name :
         {"coin", "carHit", "get_hit", "jump", "robotAttack", "pigJump", "Attack_snd", "hit1",
          "hit2", "hit3", "hit4", "explosion", "gunshot"}) {
        const int before = device->activeVoices();
        shipped->Play(name, Random::Range(0.8f, 1.2f), Random::Range(0.8f, 1.2f));
        played += device->activeVoices() - before;
        Run(5.0f, 0.5f);  // let every voice finish
    }
    EXPECT_EQ(played, 13);
    EXPECT_FALSE(log.Contains("no sound named"));
}

// A scene built without a controller is silent: the first caller finds none and that is
// logged once, and again only after a controller came and went.
TEST_F(SoundControllerTest, AMissingControllerIsLoggedOnceUntilOneComesBack) {
    Object::Destroy(controller->gameObject());
    rt->Tick(0.01f);
    LogCapture log;
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_EQ(log.Count("the scene has no sound controller"), 1);
    auto* next = GameObject::Create("Sound2")->AddComponent<SoundController>();
    EXPECT_EQ(SoundController::Instance(), next);
    Object::Destroy(next->gameObject());
    rt->Tick(0.01f);
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_EQ(log.Count("the scene has no sound controller"), 2);
}
