// The web portal's pause, resume and error events and the master volume.
#include <gtest/gtest.h>

#include "AdFixture.h"
#include "engine/platform/WebPortal.h"
#include "game/Ad/Portal/PortalCallbacksHandler.h"
#include "game/Menu/Settings/SoundState.h"

using Engine::AudioListener;
using Engine::Platform::WebPortal;
using Quorvale::Ad::Portal::PortalCallbacksHandler;
using Quorvale::Menu::Settings::SoundState;

namespace {

// Raises the web portal's events against a handler component and reads the master volume after
// each. Handler() stores the sound setting, if one is given, before it creates the component, so
// the setting is there from the start. A pause mutes and the resume after it brings the earlier
// volume back, while an error, or a resume that no pause came before, applies the stored setting.
class Portal : public AdTest {
protected:
    PortalCallbacksHandler* Handler(std::optional<SoundState> stored) {
        if (stored)
            Quorvale::Menu::Settings::StoreSoundState(*stored);
        holder = Engine::GameObject::Create("Portal");
        return holder->AddComponent<PortalCallbacksHandler>();
    }
    Engine::GameObject* holder = nullptr;
};

TEST_F(Portal, PauseMutesAndResumeRestoresTheVolumeWithoutTouchingTime) {
    Handler(SoundState::On);
    // The 0 round matters: a remembered volume of 0 must not be taken for nothing remembered,
    // which would bring back full sound from the stored On.
    for (float volume : {0.7f, 0.0f, 1.0f}) {
        SCOPED_TRACE(volume);
        AudioListener::SetVolume(volume);
        WebPortal::RaisePause();
        EXPECT_EQ(AudioListener::volume(), 0.0f);
        EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
        WebPortal::RaiseResume();
        EXPECT_FLOAT_EQ(AudioListener::volume(), volume);
    }
}

TEST_F(Portal, TwoPausesAndOneResumeRestoreTheVolume) {
    Handler(SoundState::On);
    AudioListener::SetVolume(0.8f);
    WebPortal::RaisePause();
    // The volume is already 0 here. If this pause recorded it again, the resume would restore 0
    // and not 0.8.
    WebPortal::RaisePause();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    WebPortal::RaiseResume();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
    WebPortal::RaiseResume();  // a stray second resume changes nothing
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.8f);
}

TEST_F(Portal, AResumeWithoutAPauseAndAnErrorApplyTheStoredSetting) {
    struct Case {
        std::optional<SoundState> stored;
        float expected;
    };
    // With nothing stored, the sound counts as on.
    for (Case c :
         {Case{std::nullopt, 1.0f}, Case{SoundState::On, 1.0f}, Case{SoundState::Off, 0.0f}}) {
        SCOPED_TRACE(c.expected);
        // The old handler has to go first, because a second one beside it would be removed.
        if (holder) {
            Engine::Object::DestroyImmediate(holder);
            holder = nullptr;
        }
        // Preferences outlast the handler, so the key is deleted to keep one case's setting out of
        // the next.
        Engine::Preferences::DeleteKey(Quorvale::Menu::Settings::kSoundStateKey);
        Handler(c.stored);
        // 0.5 matches neither expected volume, so a handler that did nothing would fail.
        AudioListener::SetVolume(0.5f);
        WebPortal::RaiseResume();
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
        AudioListener::SetVolume(0.5f);
        // The pause gives the handler 0.5 to remember; the error must apply the stored setting
        // instead. Clearing the log makes sure that the message found comes from this error.
        WebPortal::RaisePause();
        lines.clear();
        WebPortal::RaiseError();
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected);
        EXPECT_TRUE(Logged("PortalCallbacksHandler: the web portal reported an error"));
    }
}

TEST_F(Portal, ARemovedHandlerNoLongerListens) {
    Handler(SoundState::On);
    Engine::Object::DestroyImmediate(holder);
    // A subscription left behind would let the next event call into a destroyed component.
    EXPECT_EQ(WebPortal::PauseGameEvent().Count(), 0u);
    AudioListener::SetVolume(0.9f);
    WebPortal::RaisePause();
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.9f);
}

TEST_F(Portal, ASecondHandlerIsRemovedAndDoesNotDoubleTheEvents) {
    Handler(SoundState::On);
    Engine::GameObject::Create("Copy")->AddComponent<PortalCallbacksHandler>();
    // The count is read after a tick, by when the second handler must be gone along with its
    // subscription.
    Tick();
    EXPECT_EQ(WebPortal::PauseGameEvent().Count(), 1u);
}

}  // namespace
