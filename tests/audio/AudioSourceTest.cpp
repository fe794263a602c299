/*
 * Checks how AudioSource components turn into voices on an audio device. A silent device stands in
 * for the real one, so the tests can read each voice's gain, pitch and position directly. Play,
 * PlayOneShot and Stop act on the device at once, while changes to a source's fields or its
 * object's position reach a playing voice on the next tick. For that reason the tests change
 * something, let time pass with Run or Tick, and then look at the source and the device.
 */
#include <gtest/gtest.h>

#include "AudioTestUtil.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

using namespace Engine;
using AudioTest::Clip;

namespace {

class AudioSourceTest : public AudioTest::SilentRuntime {
protected:
    // The timings in the tests rely on the default clip lasting 0.5 s. Passing nullptr gives a
    // source with no clip of its own.
    AudioSource* MakeSource(AudioClipPtr c = Clip("tone", 0.5f)) {
        GameObject* go = GameObject::Create("speaker");
        AudioSource* s = go->AddComponent<AudioSource>();
        s->clip = std::move(c);
        return s;
    }
    // Looks voices up by id, counting from 1, and returns the first live one, or null. The result
    // is only unambiguous while a single voice is active, so callers get rid of earlier sources
    // first.
    const SilentAudioDevice::Voice* OnlyVoice() const {
        for (VoiceId id = 1; id < 1000; ++id)
            if (auto* v = device->Find(id))
                return v;
        return nullptr;
    }
};

}  // namespace

// The clip lasts 0.5 s: at 0.4 s it is still playing and at 0.55 s it is over. A time scale of 0
// must give the same figures, since sound follows real time.
TEST_F(AudioSourceTest, PlaysForTheClipLengthOnRealTimeEvenWhenTheGameIsPaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        AudioSource* s = MakeSource();
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        Run(0.4f);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_NEAR(s->time(), 0.4f, 1e-3f);
        Run(0.15f);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(device->activeVoices(), 0);
    }
    // The last pass leaves the scale at 0, and it applies to everything that uses Time.
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, PitchChangesTheDurationAndLoopsKeepGoing) {
    AudioSource* fast = MakeSource();
    fast->pitch = 2.0f;
    fast->Play();
    // At pitch 2 the 0.5 s clip takes 0.25 s, so it is playing after 0.2 s and finished after 0.3
    // s.
    Run(0.2f);
    EXPECT_TRUE(fast->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(fast->isPlaying());

    AudioSource* looped = MakeSource();
    looped->loop = true;
    looped->Play();
    // 1.2 s is two full passes of 0.5 s plus 0.2 s, which is the position expected below.
    Run(1.2f);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.2f, 1e-3f);
    // Turning the loop off lets the current pass finish.
    looped->loop = false;
    // The pass stood at 0.2 s, so this brings it to 0.45 s, just short of the end, and the next
    // 0.1 s goes past it.
    Run(0.25f);
    EXPECT_TRUE(looped->isPlaying());
    Run(0.1f);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndSetTimeSeeks) {
    AudioSource* s = MakeSource();
    s->Play();
    Run(0.3f);
    // Playing again restarts the same source from zero and must not leave a second voice sounding.
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    EXPECT_EQ(device->activeVoices(), 1);
    s->SetTime(0.45f);
    EXPECT_NEAR(s->time(), 0.45f, 1e-6f);
    // 0.45 s + 0.1 s is past the 0.5 s end, so the seek moved the actual playback and not just the
    // reported time.
    Run(0.1f);
    EXPECT_FALSE(s->isPlaying());
    // Set before playing: the next Play starts there, the one after from the beginning.
    s->SetTime(0.4f);
    s->Play();
    EXPECT_NEAR(s->time(), 0.4f, 1e-6f);
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
}

TEST_F(AudioSourceTest, OneShotsLayerOnTopAndLeaveTheClipAlone) {
    AudioSource* s = MakeSource(nullptr);
    const AudioClipPtr shot = Clip("shot", 0.2f);
    s->volume = 0.5f;
    // The gain is the source's volume times the shot's own scale: 0.5 * 1.2 = 0.6 and 0.5 * 0.5 =
    // 0.25.
    s->PlayOneShot(shot, 1.2f);
    s->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(s->clip, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playingOneShots(), 2);
    ASSERT_TRUE(device->Find(1) && device->Find(2));
    EXPECT_FLOAT_EQ(device->Find(1)->params.gain, 0.6f);
    EXPECT_FLOAT_EQ(device->Find(2)->params.gain, 0.25f);
    // Volume and pitch changes reach the one-shots on the next frame, keeping their scale.
    s->volume = 1.0f;
    s->pitch = 0.5f;
    rt->Tick(0.01f);
    // The scale is remembered for each shot, and the product may exceed 1: 1.0 * 1.2 = 1.2.
    EXPECT_FLOAT_EQ(device->Find(1)->params.gain, 1.2f);
    EXPECT_FLOAT_EQ(device->Find(2)->params.pitch, 0.5f);
    // A one-shot does not stop the main clip or the reverse.
    s->clip = Clip("main", 1.0f);
    s->Play();
    EXPECT_EQ(s->playingOneShots(), 2);
    // Stop ends the one-shots along with the main clip.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->activeVoices(), 0);
    // Finished one-shots are forgotten.
    s->pitch = 1.0f;
    s->PlayOneShot(shot);
    // The pitch was put back to 1 first; at 0.5 the 0.2 s shot would last 0.4 s and still be
    // playing here.
    Run(0.25f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->playingOneShots(), 0);
}

TEST_F(AudioSourceTest, DisabledInactiveOrDestroyedSourcesAreSilent) {
    AudioSource* s = MakeSource();
    {
        LogCapture log;
        s->SetEnabled(false);
        s->Play();
        s->PlayOneShot(s->clip);
        EXPECT_FALSE(s->isPlaying());
        // One message from Play and one from PlayOneShot.
        EXPECT_EQ(log.Count("is disabled"), 2);
        // The source is still disabled, so a missing clip is reported even then.
        s->PlayOneShot(nullptr);
        EXPECT_TRUE(log.Contains("was given no clip"));
    }
    s->SetEnabled(true);
    s->Play();
    s->PlayOneShot(s->clip);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device->activeVoices(), 0);
    // Coming back to life does not resume what was cut off.
    s->gameObject()->SetActive(true);
    EXPECT_FALSE(s->isPlaying());

    s->playOnAwake = true;
    // With playOnAwake set, being enabled again is enough to start the clip, without a call to
    // Play.
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(s->clip);
    Object::Destroy(s->gameObject());
    // Destroy is checked only after a tick, unlike DestroyImmediate, which is used where the voice
    // has to be gone straight away.
    rt->Tick(0.01f);
    EXPECT_EQ(device->activeVoices(), 0);
    EXPECT_TRUE(AudioSource::All().empty());
}

TEST_F(AudioSourceTest, SpatialBlendPlacesTheVoiceBetweenListenerAndObject) {
    GameObject* ear = GameObject::Create("camera");
    ear->AddComponent<AudioListener>();
    ear->transform()->SetPosition({0, 0, 2});
    struct Case {
        float blend;
        bool spatial;
        Vector3 at;
    };
    // The voice lies on the line from the listener at x = 0 to the object at x = 10: a blend of
    // 0.5 puts it at x = 5. A blend of 3 is clamped to 1, and 0 means not spatial at all.
    for (const Case c : {Case{0.0f, false, {0, 0, 0}},
                         {0.5f, true, {5, 0, 2}},
                         {1.0f, true, {10, 0, 2}},
                         {3.0f, true, {10, 0, 2}}}) {
        AudioSource* s = MakeSource();
        s->transform()->SetPosition({10, 0, 2});
        s->spatialBlend = c.blend;
        s->Play();
        rt->Tick(0.01f);
        const SilentAudioDevice::Voice* v = OnlyVoice();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->params.spatial, c.spatial) << c.blend;
        EXPECT_NEAR(glm::distance(v->params.position, c.at), 0.0f, 1e-4f) << c.blend;
        // Removed at once so that OnlyVoice finds the next case's voice and not this one.
        Object::DestroyImmediate(s->gameObject());
    }
    // The voice follows the object while it plays.
    AudioSource* moving = MakeSource();
    moving->spatialBlend = 1;
    moving->Play();
    moving->transform()->SetPosition({-3, 1, 0});
    rt->Tick(0.01f);
    EXPECT_NEAR(glm::distance(OnlyVoice()->params.position, Vector3(-3, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(device->listener().position, Vector3(0, 0, 2)), 0.0f, 1e-4f);
}

TEST_F(AudioSourceTest, MasterVolumeReachesTheDeviceAndBadValuesAreRefused) {
    // This test creates no source, so the audio system is brought up explicitly to pass the volume
    // on to the device.
    AudioSystem::Ensure();
    struct Case {
        float set, expect;
    };
    LogCapture log;
    // The order matters: finite values are clamped to 0..1, while NaN and infinity are refused and
    // leave the 0.7 set just before them.
    for (const Case c : {Case{0.3f, 0.3f},
                         {0.0f, 0.0f},
                         {2.0f, 1.0f},
                         {-1.0f, 0.0f},
                         {0.7f, 0.7f},
                         {std::nanf(""), 0.7f},
                         {INFINITY, 0.7f}}) {
        AudioListener::SetVolume(c.set);
        rt->Tick(0.01f);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expect) << c.set;
        EXPECT_FLOAT_EQ(device->listener().gain, c.expect) << c.set;
    }
    // Only the two refused values are logged; clamping 2 and -1 adds no such message.
    EXPECT_EQ(log.Count("master volume"), 2);
}

TEST_F(AudioSourceTest, BadNumbersNeverReachTheDevice) {
    AudioSource* s = MakeSource();
    s->volume = std::nanf("");
    s->pitch = 0.0f;
    s->transform()->SetPosition({1, 2, 3});
    s->spatialBlend = std::nanf("");
    s->Play();
    const SilentAudioDevice::Voice* v = OnlyVoice();
    ASSERT_TRUE(v);
    // A NaN volume plays at full gain, and a NaN blend counts as not spatial.
    EXPECT_FLOAT_EQ(v->params.gain, 1.0f);
    EXPECT_GT(v->params.pitch, 0.0f);
    EXPECT_FALSE(v->params.spatial);
    // A pitch of zero or below plays very slowly, never backwards or stalled.
    s->pitch = -3.0f;
    // At normal pitch one second is twice the clip's length, so still playing shows how slow the
    // substituted pitch is.
    Run(1.0f);
    EXPECT_TRUE(s->isPlaying());
    s->PlayOneShot(s->clip, std::nanf(""));
    EXPECT_EQ(s->playingOneShots(), 1);
    s->SetTime(std::nanf(""));
    // A comparison with NaN is false, so this also fails if the bad time was stored.
    EXPECT_GE(s->time(), 0.0f);
}

// Two voices are few enough for a third source to find none free.
class LimitedVoicesTest : public AudioSourceTest {
protected:
    int maxVoices() const override { return 2; }
};

TEST_F(LimitedVoicesTest, NoFreeVoiceMeansNothingPlays) {
    AudioSource* a = MakeSource();
    AudioSource* b = MakeSource();
    AudioSource* c = MakeSource();
    a->Play();
    b->Play();
    c->Play();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    // The newcomer is the one refused; the sources already playing keep their voices.
    EXPECT_FALSE(c->isPlaying());
    a->Stop();
    c->Play();
    EXPECT_TRUE(c->isPlaying());
    // Empty clips take no voice.
    a->clip = AudioClip::Create("empty", {}, 1, 1000);
    // Frees a voice, so that the empty clip is the only reason left for a not to play. The one
    // voice counted at the end is c's.
    b->Stop();
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(device->activeVoices(), 1);
}
