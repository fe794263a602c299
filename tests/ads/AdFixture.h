#pragma once
// A runtime with the UI systems and the game's ad services as the content sets them up, a
// log capture, and helpers that run real seconds at any time scale.
#include <algorithm>
#include <string>
#include <vector>

#include "content/Ad/AdContent.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "game/Ad/AdController.h"
#include "game/Ad/AdScript.h"
#include "game/Ad/AdStats.h"
#include "game/Ad/HouseAdScreen.h"
#include "game/Ad/MobileAdService.h"
#include "ui/UiFixture.h"

class AdTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Engine::BuildInfo::SetDevelopmentBuildOverride(0);
        Quorvale::Ad::SetAdScript(Quorvale::Ad::AdScript::Player);
        Quorvale::Ad::AdStats::Reset();
        Engine::AudioListener::SetVolume(1);
        Engine::Time::SetTimeScale(1);
        sink = Engine::Log::AddSink(
            [this](Engine::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        Engine::Log::RemoveSink(sink);
        Quorvale::Ad::SetAdScript(Quorvale::Ad::AdScript::Player);
        Engine::AudioListener::SetVolume(1);
        Engine::Time::SetTimeScale(1);
        UiTest::TearDown();
    }

    // The services, started on the next frame by the controller.
    Content::AdServices Services() {
        services = Content::AddAdServices(runtime->activeScene());
        return services;
    }
    // Services whose network gives this dialog answer; runs until the consent check is done.
    void StartWith(std::optional<Quorvale::Ad::ConsentShouldShow> answer) {
        Services();
        services.service->network().SetDialogAnswerOverride(answer);
        Tick(4);
    }
    Quorvale::Ad::MobileAdService& service() { return *services.service; }
    Quorvale::Ad::HouseAdScreen& screen() { return *services.screen; }

    // The centre of a button on screen (canvas and screen are both 1280x720).
    void Click(Engine::UI::Button* button) {
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        auto* rect = button->gameObject()->GetComponent<Engine::UI::RectTransform>();
        const Engine::Render::Rect r = rect->ScreenRect();
        Tap(r.x + r.width / 2, r.y + r.height / 2);
    }

    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    bool Logged(const std::string& line) const { return Count(line) > 0; }
    // The captured lines from the first that starts with `prefix` on.
    std::vector<std::string> LinesFrom(const std::string& prefix) const {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
        return {it, lines.end()};
    }

    Content::AdServices services;
    std::vector<std::string> lines;
    int sink = 0;
};
