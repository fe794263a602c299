// Showcase scenes of the advertising pieces, and the runner's ad counts:
// - "adlevel": the arena as a level run whose hub offers the ad break and the interstitial
//   on its first frame (the hub starts once the ad service has answered, as it would after
//   the menu);
// - "adreward": a won level's reward screen: the win pays the reward and saves, the
//   rewarded-video button pays it once more after a watched video;
// - "adrewarded": a rewarded video playing over the arena;
// - "settings-privacy": the settings panel with the "Privacy settings" button.
#include <nlohmann/json.hpp>

#include "content/Ad/AdContent.h"
#include "content/Arena/ArenaScene.h"
#include "content/ContentRegistry.h"
#include "content/Localization/LocalizationServiceObject.h"
#include "content/Menu/SettingsPanel.h"
#include "content/RunSummary.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/AdStats.h"
#include "game/Ad/MobileAdService.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Data/GameData.h"
#include "game/Data/SaveData.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Localization/LocKey.h"
#include "game/Localization/UILocalization.h"

namespace Content {

namespace {

using Engine::Color;
namespace UI = Engine::UI;

// Used by both the win and the watched video, so the second payment equals the first: a player
// with 50 goes to 150, then to 250.
constexpr int kFixtureReward = 100;

// Starts the level object once the ad service has an interstitial ready or has had time to
// answer (no ads: the level starts without the break).
class AdLevelStarter : public Engine::Component {
public:
    // Expected to be inactive when handed over, since all this component does with it is switch it
    // on.
    Engine::Ref<Engine::GameObject> level;
    float patienceSeconds = 3;

    void Start() override { StartCoroutine(Run()); }

private:
    Engine::Routine Run() {
        float waited = 0;
        // Tests before it waits, so an interstitial that is already loaded starts the level
        // without losing a frame. Otherwise it looks again each frame until the patience has run
        // out.
        while (waited < patienceSeconds) {
            auto* service = Quorvale::Ad::MobileAdService::Instance();
            if (service && service->InterstitialLoaded())
                break;
            co_await Engine::NextFrame();
            // Unscaled time keeps the limit in real seconds, so a paused or slowed game clock
            // cannot stretch the wait.
            waited += Engine::Time::unscaledDeltaTime();
        }
        // Reached both when an ad is ready and when time is up, so the level starts either way.
        if (level)
            level->SetActive(true);
    }
};

// Shows a rewarded video as soon as one is ready.
class RewardedAtStart : public Engine::Component {
public:
    void Start() override { StartCoroutine(Run()); }

private:
    Engine::Routine Run() {
        // There is no time limit here: if no rewarded video ever loads, the coroutine simply keeps
        // waiting and nothing is shown.
        co_await Engine::WaitUntil([] {
            auto* service = Quorvale::Ad::MobileAdService::Instance();
            return service && service->IncentivizedLoaded();
        });
        // The service is fetched again because the pointer used in the condition was local to it.
        if (auto* service = Quorvale::Ad::MobileAdService::Instance())
            service->ShowIncentivized();
    }
};

// The reward screen's money line.
class MoneyLine : public Engine::Component {
public:
    Engine::Ref<UI::Text> text;
    // Reads the balance every frame, so a payment from any source appears without the payer having
    // to notify this line. While there is no game data the text stays as it was.
    void Update() override {
        auto* data = Quorvale::Data::GameData::Instance();
        if (text && data && data->moneyData)
            text->SetText(std::to_string(data->moneyData->Money()));
    }
};

// Pays the won level's reward once and saves, as the win screen does.
class WinPayout : public Engine::Component {
public:
    int reward = kFixtureReward;
    // Start runs once per component, which is what limits the win to a single payment. Without
    // money data nothing is paid or saved.
    void Start() override {
        auto* data = Quorvale::Data::GameData::Instance();
        if (!data || !data->moneyData)
            return;
        data->moneyData->SetMoney(data->moneyData->Money() + reward);
        // Saving follows the payment so that the file includes the reward.
        if (data->saveData)
            data->saveData->Save();
    }
};

// A GameData that is already running is returned as it is, with its current balance; only when
// there is none is a new one set up with empty catalogues.
Quorvale::Data::GameData* EnsureGameData(Engine::Scene& scene) {
    if (auto* data = Quorvale::Data::GameData::Instance())
        return data;
    using namespace Quorvale;
    auto* holder = Engine::GameObject::Create("GameData", &scene);
    auto* data = holder->AddComponent<Data::GameData>();
    data->upgradeData = std::make_shared<Menu::Upgrades::UpgradeData>();
    data->customiztionData = std::make_shared<Menu::Customization::CustomizationData>();
    data->moneyData = std::make_shared<Data::MoneyData>();
    data->levelData = std::make_shared<Data::Levels::LevelData>();
    // Added after the four data objects are in place, so the save component does not find them
    // null when it wakes.
    data->saveData = holder->AddComponent<Data::SaveData>();
    return data;
}

void BuildAdLevel(Engine::Scene& scene) {
    Arena::BuildArena(scene);
    AddAdServices(&scene);
    Quorvale::Ad::AdBreakScreen* adBreak = AddAdBreakScreen(&scene);
    auto* level = Engine::GameObject::Create("LevelRun", &scene);
    // Switched off before the hub is added, which keeps GameState from starting until
    // AdLevelStarter activates the object. That also leaves time to set adBreak on the next lines.
    level->SetActive(false);
    auto* hub = level->AddComponent<Quorvale::Game::GameState>();
    hub->adBreak = adBreak;
    Engine::GameObject::Create("LevelStarter", &scene)->AddComponent<AdLevelStarter>()->level =
        level;
}

void BuildAdRewarded(Engine::Scene& scene) {
    Arena::BuildArena(scene);
    AddAdServices(&scene);
    // The component waits for the video by itself, so the scene can finish building before any ad
    // is loaded.
    Engine::GameObject::Create("RewardedAtStart", &scene)->AddComponent<RewardedAtStart>();
}

void BuildAdReward(Engine::Scene& scene) {
    // The localization service, game data and ad services come first, because the texts, the
    // payout and the video button below depend on them.
    EnsureLocalizationService(&scene);
    EnsureGameData(scene);
    AddAdServices(&scene);
    auto* camera = Engine::GameObject::Create("Main Camera", &scene);
    camera->AddComponent<Engine::Render::Camera>();
    auto* canvas = Engine::GameObject::Create("Canvas", &scene);
    canvas->AddComponent<UI::Canvas>();
    auto* backdrop = Engine::GameObject::Create("Backdrop", &scene);
    backdrop->transform()->SetParent(canvas->transform(), false);
    backdrop->AddComponent<UI::RectTransform>()->SetStretch();
    backdrop->AddComponent<UI::Image>()->color = Color(0.18f, 0.32f, 0.52f, 1);

    auto* title = Engine::GameObject::Create("Title");
    title->transform()->SetParent(canvas->transform(), false);
    title->AddComponent<UI::RectTransform>()->SetAnchored({0.5f, 0}, {0, 170}, {900, 90});
    auto* titleText = title->AddComponent<UI::Text>();
    titleText->fontSize = 64;
    titleText->alignment = UI::TextAnchor::MiddleCenter;
    titleText->color = Color::White();
    title->AddComponent<Localization::UILocalization>()->_key =
        std::string(Localization::LocKey("adRewardDouble"));

    auto* money = Engine::GameObject::Create("Money");
    money->transform()->SetParent(canvas->transform(), false);
    money->AddComponent<UI::RectTransform>()->SetAnchored({0.5f, 0}, {0, 300}, {600, 100});
    auto* moneyText = money->AddComponent<UI::Text>();
    moneyText->fontSize = 80;
    moneyText->alignment = UI::TextAnchor::MiddleCenter;
    moneyText->color = Color(1.0f, 0.82f, 0.12f, 1);
    // This text gets no localization key, since MoneyLine overwrites it with the balance.
    money->AddComponent<MoneyLine>()->text = moneyText;

    // Pays when the scene starts, so the money line already includes the win before the video
    // button can add to it.
    canvas->AddComponent<WinPayout>();
    MakeRewardVideoButton(
        canvas->transform(),
        [] {
            // Looks the game data up when the reward is paid instead of capturing a pointer while
            // the scene is built, which could be stale by then.
            auto* data = Quorvale::Data::GameData::Instance();
            if (data && data->moneyData)
                data->moneyData->SetMoney(data->moneyData->Money() + kFixtureReward);
        },
        {0.5f, 0}, {0, 460});
}

void BuildSettingsPrivacy(Engine::Scene& scene) {
    EnsureLocalizationService(&scene);
    AddAdServices(&scene);
    auto* camera = Engine::GameObject::Create("Main Camera", &scene);
    camera->AddComponent<Engine::Render::Camera>();
    auto* canvas = Engine::GameObject::Create("Canvas", &scene);
    canvas->AddComponent<UI::Canvas>();
    auto* backdrop = Engine::GameObject::Create("Backdrop", &scene);
    backdrop->transform()->SetParent(canvas->transform(), false);
    backdrop->AddComponent<UI::RectTransform>()->SetStretch();
    backdrop->AddComponent<UI::Image>()->color = Color(0.18f, 0.32f, 0.52f, 1);
    // The panel has to be built first, because AddPrivacyButton attaches both the button and its
    // handler to the panel's root.
    SettingsPanel panel = BuildSettingsPanel(canvas->transform());
    AddPrivacyButton(panel);
}

void Register() {
    // Links are loaded once at registration, before any of these scenes can be built. The scenes
    // themselves are only registered by name here, and their build functions run later.
    LoadLinkSettings();
    Engine::SceneManager::RegisterScene("adlevel", BuildAdLevel);
    Engine::SceneManager::RegisterScene("adrewarded", BuildAdRewarded);
    Engine::SceneManager::RegisterScene("adreward", BuildAdReward);
    Engine::SceneManager::RegisterScene("settings-privacy", BuildSettingsPrivacy);
    // The lambda reads the counters when the summary is asked for, so it reports the totals of
    // that moment and not those at registration.
    AddSummaryProvider([](nlohmann::json& out) {
        using Quorvale::Ad::AdStats;
        out["ads"] = {{"breaks", AdStats::breaks},
                      {"interstitials", AdStats::interstitials},
                      {"rewarded", AdStats::rewarded}};
        out["master_volume"] = Engine::AudioListener::volume();
    });
}

SNOUT_CONTENT_REGISTRATION(Register);

}  // namespace

}  // namespace Content
