/*
 * Builds the advertising UI and services in code out of game objects, and reads their settings and
 * the share links from JSON resources. Small helpers create an anchored rect and put an image, a
 * text or a button on it, and the larger builders compose windows from them and hand the finished
 * parts to the screen components. The ad services are created once and then reused, while the
 * ad-break screen is built anew on each call. Both are wired inside a SceneBuildScope, so a
 * component's fields must be set before the builder returns. Settings that are missing or
 * malformed never stop the game: they fall back to defaults and are logged, except a rejected
 * rewardedSeconds, which falls back silently.
 */
#include "content/Ad/AdContent.h"

#include <nlohmann/json.hpp>

#include "content/Common/UiSprites.h"
#include "content/Menu/SettingsPanel.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Ad/AdBreakScreen.h"
#include "game/Ad/AdController.h"
#include "game/Ad/ButtonInterractibleAnimation.h"
#include "game/Ad/HouseAdScreen.h"
#include "game/Ad/MobileAdService.h"
#include "game/Ad/OpenGDPRSettings.h"
#include "game/Ad/Portal/PortalCallbacksHandler.h"
#include "game/Ad/RewardVideoButton.h"
#include "game/Localization/LocKey.h"
#include "game/Localization/UILocalization.h"
#include "game/Utils/LinkSettings.h"

namespace Content {

namespace {

using Engine::Color;
using Engine::Vector2;
namespace UI = Engine::UI;
using Localization::LocKey;

// Partly transparent, so the scene stays faintly visible behind the house-ad and ad-break windows.
const Color kShade{0.06f, 0.05f, 0.10f, 0.82f};
const Color kPaper{0.97f, 0.93f, 0.86f, 1};
const Color kInk{0.20f, 0.13f, 0.16f, 1};
const Color kPink{0.949f, 0.498f, 0.698f, 1};  // the pig's own pink
const Color kOrange{0.96f, 0.55f, 0.16f, 1};
const Color kGreen{0.30f, 0.68f, 0.40f, 1};
const Color kSlate{0.23f, 0.25f, 0.28f, 1};

// The anchor is a fraction of the parent's size and the position an offset from that point, with y
// growing downwards. Anchor {1, 0} with offset {-80, 45} therefore lies 80 units in from the right
// edge and 45 below the top.
UI::RectTransform* Element(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                           Vector2 position, Vector2 size) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    auto* rect = go->AddComponent<UI::RectTransform>();
    rect->SetAnchored(anchor, position, size);
    return rect;
}

// Goes on the rect's own object, so a rect gets one image. Callers that want a flat coloured
// surface leave the sprite out.
UI::Image* AddImage(UI::RectTransform* rect, Color color, UI::SpritePtr sprite = nullptr) {
    auto* image = rect->gameObject()->AddComponent<UI::Image>();
    image->color = color;
    image->sprite = std::move(sprite);
    return image;
}

// Sets only the style. The words come later, either through Localize or from the screen component
// that receives the text. Wrapping is off for short lines and must be asked for where a text may
// need several.
UI::Text* AddText(UI::RectTransform* rect, float size, Color color,
                  UI::TextAnchor alignment = UI::TextAnchor::MiddleCenter, bool wrap = false) {
    auto* text = rect->gameObject()->AddComponent<UI::Text>();
    text->fontSize = size;
    text->color = color;
    text->alignment = alignment;
    text->wrap = wrap;
    return text;
}

// Stores the key alone and leaves the text untouched, so what is shown depends on the
// UILocalization component added to the same object.
void Localize(UI::Text* text, std::string_view key) {
    text->gameObject()->AddComponent<Localization::UILocalization>()->_key = std::string(key);
}

// A coloured button with a localized label.
UI::Button* AddButton(const std::string& name, Engine::Transform* parent, Vector2 anchor,
                      Vector2 position, Vector2 size, Color color, std::string_view key) {
    UI::RectTransform* rect = Element(name, parent, anchor, position, size);
    AddImage(rect, color);
    auto* button = rect->gameObject()->AddComponent<UI::Button>();
    // The label is a child with the button's own size, so the default centred alignment puts the
    // words in the middle of the button.
    UI::RectTransform* label = Element("Label", rect->transform(), {0.5f, 0.5f}, {0, 0}, size);
    Localize(AddText(label, 30, Color::White()), key);
    return button;
}

// Covers the whole parent with a coloured image, which makes it fit for a window that has to
// shield what lies below.
Engine::GameObject* Stretch(const std::string& name, Engine::Transform* parent, Color color) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<UI::RectTransform>()->SetStretch();
    go->AddComponent<UI::Image>()->color = color;  // a raycast target: takes every pointer
    return go;
}

// Unlike Stretch it adds no image, so it draws nothing itself and serves as one handle for
// everything parented to it.
Engine::GameObject* Panel(const std::string& name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::Create(name);
    go->transform()->SetParent(parent, false);
    go->AddComponent<UI::RectTransform>()->SetStretch();
    return go;
}

// The defaults are what the game runs with when the settings cannot be read: empty keys and five
// seconds of rewarded video.
struct Keys {
    std::string android, amazon, ios;
    float rewardedSeconds = 5;
};

Keys ReadAdSettings() {
    Keys keys;
    const auto text = Engine::Resources::LoadText(kAdSettingsPath);
    // With exceptions switched off, a syntax error gives a discarded value instead of throwing.
    // That value and the null used for a missing file both fail is_object, so a single check
    // covers both cases.
    const nlohmann::json doc =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        Engine::Log::Warning(std::string(kAdSettingsPath) +
                             " is missing or not a JSON object; the game runs without ads");
        return keys;
    }
    // A key that is absent or holds something other than a string reads as empty, so callers need
    // to test only for an empty text.
    auto textOf = [&](const char* key) {
        auto it = doc.find(key);
        return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    keys.android = textOf("appKeyAndroid");
    keys.amazon = textOf("appKeyAndroidAmazon");
    keys.ios = textOf("appKeyIos");
    // Accepts 1 to 60 inclusive: 30 is taken, while 0.5, 90 or the string "30" leave the default
    // of 5. The is_number test must stay ahead of the get calls, which throw on a value of another
    // type.
    if (auto it = doc.find("rewardedSeconds");
        it != doc.end() && it->is_number() && it->get<double>() >= 1 && it->get<double>() <= 60)
        keys.rewardedSeconds = it->get<float>();
    // Only a warning: the other keys and the duration that were read are still returned.
    if (keys.android.empty())
        Engine::Log::Warning(std::string(kAdSettingsPath) +
                             ": no appKeyAndroid; the game runs without ads");
    return keys;
}

// Puts the screen component on the root and everything visible below one window, then fills the
// component's fields. The component is added before its fields are set, so this has to run inside
// the caller's SceneBuildScope.
Quorvale::Ad::HouseAdScreen* BuildHouseAdScreen(Engine::GameObject* root, float rewardedSeconds) {
    Engine::GameObject* window = Stretch("HouseAdWindow", root->transform(), kShade);
    auto* screen = root->AddComponent<Quorvale::Ad::HouseAdScreen>();
    screen->window = window;
    screen->rewardedSeconds = rewardedSeconds;

    // The ad card: a big coloured card with the game's own content.
    Engine::GameObject* adPanel = Panel("AdPanel", window->transform());
    UI::RectTransform* card =
        Element("Card", adPanel->transform(), {0.5f, 0.5f}, {0, -10}, {900, 560});
    // The card's image, title and body are handed over because they differ from card to card.
    // Title and body get no localization key here, unlike the fixed badge; the keys come with the
    // cards listed below.
    screen->cardImage = AddImage(card, kPink);
    UI::RectTransform* badge = Element("Badge", card->transform(), {0, 0}, {92, 48}, {150, 40});
    AddImage(badge, kInk);
    Localize(AddText(Element("Text", badge->transform(), {0.5f, 0.5f}, {0, 0}, {150, 40}), 22,
                     Color::White()),
             LocKey("adBadge"));
    UI::RectTransform* art = Element("Art", card->transform(), {0.5f, 0.5f}, {0, -70}, {220, 220});
    AddImage(art, Color(1, 1, 1, 0.92f), UiSprites::Disc());
    AddImage(Element("Icon", art->transform(), {0.5f, 0.5f}, {0, 0}, {150, 150}), kInk,
             UiSprites::Rocket());
    screen->cardTitle = AddText(
        Element("Title", card->transform(), {0.5f, 0.5f}, {0, 90}, {860, 70}), 52, Color::White());
    screen->cardBody =
        AddText(Element("Body", card->transform(), {0.5f, 0.5f}, {0, 160}, {820, 90}), 30,
                Color::White(), UI::TextAnchor::UpperCenter, true);
    // Close and Skip have the same anchor, offset and size, so they would cover each other exactly
    // if both were visible.
    screen->closeButton = AddButton("Close", card->transform(), {1, 0}, {-80, 45}, {130, 56}, kInk,
                                    LocKey("adClose"));
    screen->skipButton =
        AddButton("Skip", card->transform(), {1, 0}, {-80, 45}, {130, 56}, kInk, LocKey("adSkip"));
    UI::RectTransform* countdown =
        Element("Countdown", card->transform(), {0.5f, 1}, {0, -70}, {90, 90});
    AddImage(countdown, Color(1, 1, 1, 0.9f), UiSprites::Disc());
    // The disc's object is passed as well as its text, so the countdown can be shown or hidden as
    // a whole.
    screen->countdown = countdown->gameObject();
    screen->countdownText = AddText(
        Element("Seconds", countdown->transform(), {0.5f, 0.5f}, {0, 0}, {80, 80}), 44, kInk);
    screen->adPanel = adPanel;
    // Each card holds a title key, a body key and a colour. The keys are stored as strings, not as
    // translated text, so they still have to be looked up when a card is shown.
    screen->cards = {
        {std::string(LocKey("adCardJetpackTitle")), std::string(LocKey("adCardJetpackBody")),
         kOrange},
        {std::string(LocKey("adCardOutfitsTitle")), std::string(LocKey("adCardOutfitsBody")),
         kPink},
        {std::string(LocKey("adCardCityTitle")), std::string(LocKey("adCardCityBody")), kGreen},
    };

    // The consent form.
    Engine::GameObject* consent = Panel("ConsentPanel", window->transform());
    UI::RectTransform* paper =
        Element("Form", consent->transform(), {0.5f, 0.5f}, {0, 0}, {860, 420});
    AddImage(paper, kPaper);
    Localize(AddText(Element("Title", paper->transform(), {0.5f, 0}, {0, 60}, {800, 60}), 42, kInk),
             LocKey("adConsentTitle"));
    Localize(AddText(Element("Text", paper->transform(), {0.5f, 0}, {0, 200}, {760, 180}), 28, kInk,
                     UI::TextAnchor::UpperCenter, true),
             LocKey("adConsentText"));
    // The two answers have equal size and sit 400 units apart; at 360 wide each, that leaves a gap
    // of 40 between them.
    screen->personalisedButton =
        AddButton("Personalised", paper->transform(), {0.5f, 1}, {-200, -80}, {360, 80}, kPink,
                  LocKey("adConsentPersonalised"));
    screen->nonPersonalisedButton =
        AddButton("NonPersonalised", paper->transform(), {0.5f, 1}, {200, -80}, {360, 80}, kSlate,
                  LocKey("adConsentNonPersonalised"));
    // The consent form and the ad panel are siblings under the same window and neither is hidden
    // here, so choosing between them is left to the screen.
    screen->consentPanel = consent;
    return screen;
}

}  // namespace

AdServices AddAdServices(Engine::Scene* scene) {
    AdServices out;
    // Checked before anything else, so a repeated call neither reads the settings again nor builds
    // a second root. The scene argument has no effect in that case.
    if (auto* running = Quorvale::Ad::MobileAdService::Instance()) {
        out.service = running;
        out.controller = Quorvale::Ad::AdController::Instance();
        out.portal = Quorvale::Ad::Portal::PortalCallbacksHandler::Instance();
        out.screen = running->screen.get();
        return out;
    }
    const Keys keys = ReadAdSettings();
    Engine::Scene* target = scene ? scene : Engine::SceneManager::GetActiveScene();
    // Without a scene the result holds only null pointers, so a caller that uses them has to check
    // first.
    if (!target) {
        Engine::Log::Warning("AddAdServices: no scene to add the ad services to");
        return out;
    }
    // The fields are wired before the components wake, as in a built scene.
    Engine::SceneBuildScope build(*target);
    auto* root = Engine::GameObject::Create("AdServices", target);
    auto* canvas = root->AddComponent<UI::Canvas>();
    canvas->sortOrder = kHouseAdCanvasOrder;
    // The screen is built before the service because the service is given a pointer to it a few
    // lines below.
    out.screen = BuildHouseAdScreen(root, keys.rewardedSeconds);
    out.service = root->AddComponent<Quorvale::Ad::MobileAdService>();
    // Keys are passed on even when empty; the service is created in either case.
    out.service->APP_KEY_ANDROID = keys.android;
    out.service->APP_KEY_ANDROID_AMAZON = keys.amazon;
    out.service->APP_KEY_IOS = keys.ios;
    out.service->screen = out.screen;
    out.controller = root->AddComponent<Quorvale::Ad::AdController>();
    out.portal = root->AddComponent<Quorvale::Ad::Portal::PortalCallbacksHandler>();
    return out;
}

// Has no check for an existing screen, so every call adds another canvas to the scene. Returns
// null, without logging, when no scene was given and none is active.
Quorvale::Ad::AdBreakScreen* AddAdBreakScreen(Engine::Scene* scene) {
    Engine::Scene* target = scene ? scene : Engine::SceneManager::GetActiveScene();
    if (!target)
        return nullptr;
    Engine::SceneBuildScope build(*target);
    auto* root = Engine::GameObject::Create("AdBreakCanvas", target);
    root->AddComponent<UI::Canvas>()->sortOrder = kAdBreakCanvasOrder;
    Engine::GameObject* window = Stretch("AdBreakWindow", root->transform(), kShade);
    UI::RectTransform* box = Element("Box", window->transform(), {0.5f, 0.5f}, {0, 0}, {760, 300});
    AddImage(box, kPaper);
    // Neither the warning nor the dots get a key or words here; both texts are handed to
    // AdBreakScreen empty.
    UI::Text* warning =
        AddText(Element("Warning", box->transform(), {0.5f, 0}, {0, 90}, {700, 110}), 40, kInk,
                UI::TextAnchor::MiddleCenter, true);
    UI::Text* dots =
        AddText(Element("Dots", box->transform(), {0.5f, 0}, {0, 190}, {400, 160}), 200, kPink);
    auto* screen = root->AddComponent<Quorvale::Ad::AdBreakScreen>();
    screen->window = window;
    screen->showAdWarningText = warning;
    screen->countdownText = dots;
    return screen;
}

// Adds the reward behaviour and the animation to the button's own object. The payout runs only
// after a video has been watched, long after this call, so whatever it captures by reference must
// still exist then.
Quorvale::Ad::RewardVideoButton* MakeRewardVideoButton(Engine::Transform* parent,
                                                       std::function<void()> payout,
                                                       Engine::Vector2 anchor,
                                                       Engine::Vector2 position) {
    UI::Button* button = AddButton("RewardVideoButton", parent, anchor, position, {340, 84}, kGreen,
                                   LocKey("adWatchVideo"));
    AddImage(Element("Icon", button->transform(), {0, 0.5f}, {40, 0}, {48, 48}), Color::White(),
             UiSprites::Rocket());
    auto* reward = button->gameObject()->AddComponent<Quorvale::Ad::RewardVideoButton>();
    button->gameObject()->AddComponent<Quorvale::Ad::ButtonInterractibleAnimation>();
    reward->SetReward(std::move(payout));
    return reward;
}

Quorvale::Ad::OpenGDPRSettings* AddPrivacyButton(SettingsPanel& panel) {
    // Anchored to the panel's bottom edge with a positive offset, so the button is placed 50 units
    // below that edge and not inside the panel.
    UI::Button* button = AddButton("PrivacySettings", panel.root->transform(), {0.5f, 1}, {0, 50},
                                   {360, 64}, kSlate, LocKey("privacySettings"));
    // The component lives on the panel's root and gets the button through its field, so panel.root
    // must already exist.
    auto* owner = panel.root->AddComponent<Quorvale::Ad::OpenGDPRSettings>();
    owner->openGDPRSettingsButton = button;
    return owner;
}

void LoadLinkSettings() {
    using Quorvale::Utils::LinkSettings;
    // Values are gathered in a local object and published in one assignment at the end, so Current
    // never holds a half-read set.
    LinkSettings s;
    const auto text = Engine::Resources::LoadText(kLinkSettingsPath);
    const nlohmann::json doc =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!doc.is_object()) {
        Engine::Log::Warning(std::string(kLinkSettingsPath) +
                             " is missing or not a JSON object; links stay closed");
        // Assigns the untouched defaults, so addresses from an earlier successful load do not
        // survive a failed one.
        LinkSettings::Current() = s;
        return;
    }
    // A missing or non-string entry is logged and leaves that one field at its default, and
    // reading goes on with the next. A new link needs its field in LinkSettings and its own read
    // call below.
    auto read = [&](const char* key, std::string& out) {
        auto it = doc.find(key);
        if (it != doc.end() && it->is_string())
            out = it->get<std::string>();
        else
            Engine::Log::Warning(std::string(kLinkSettingsPath) + ": '" + key + "' must be a text");
    };
    read("packageName", s.packageName);
    read("storeHost", s.storeHost);
    read("storePagePath", s.storePagePath);
    read("facebookShareHost", s.facebookShareHost);
    read("facebookSharePath", s.facebookSharePath);
    read("vkShareHost", s.vkShareHost);
    read("vkSharePath", s.vkSharePath);
    read("vkUrlKey", s.vkUrlKey);
    read("vkTitleKey", s.vkTitleKey);
    read("vkDescriptionKey", s.vkDescriptionKey);
    read("twitterHost", s.twitterHost);
    read("twitterPath", s.twitterPath);
    LinkSettings::Current() = s;
}

}  // namespace Content
