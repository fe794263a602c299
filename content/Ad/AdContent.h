#pragma once
// The advertising pieces as the designers set them up: the persistent ad services with the
// screen that draws the house ads, the ad-break screen, rewarded-video buttons and the
// "Privacy settings" button of the settings panel.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {
class Scene;
class Transform;
}  // namespace Engine
namespace Quorvale::Ad {
class AdController;
class AdBreakScreen;
class HouseAdScreen;
class MobileAdService;
class OpenGDPRSettings;
class RewardVideoButton;
namespace Portal {
class PortalCallbacksHandler;
}
}  // namespace Quorvale::Ad

namespace Content {

struct SettingsPanel;

struct AdServices {
    Quorvale::Ad::MobileAdService* service = nullptr;
    Quorvale::Ad::AdController* controller = nullptr;
    Quorvale::Ad::Portal::PortalCallbacksHandler* portal = nullptr;
    Quorvale::Ad::HouseAdScreen* screen = nullptr;
};

inline constexpr const char* kAdSettingsPath = "Ad/AdSettings.json";
inline constexpr const char* kLinkSettingsPath = "Utils/Links.json";
inline constexpr int kHouseAdCanvasOrder = 1000;  // above every other canvas
inline constexpr int kAdBreakCanvasOrder = 900;

// The ad services of the whole run (kept across scene loads): MobileAdService, AdController,
// PortalCallbacksHandler and the house-ad screen on a canvas of their own. Once they exist a
// later call returns the running ones.
AdServices AddAdServices(Engine::Scene* scene = nullptr);

// The ad-break screen on a canvas of its own above the scene's UI (so it takes every pointer
// while it counts); the hub's adBreak.
Quorvale::Ad::AdBreakScreen* AddAdBreakScreen(Engine::Scene* scene = nullptr);

// A "watch a video" button under a UI parent that pays `payout` after a watched video.
Quorvale::Ad::RewardVideoButton* MakeRewardVideoButton(Engine::Transform* parent,
                                                       std::function<void()> payout,
                                                       Engine::Vector2 anchor,
                                                       Engine::Vector2 position);

// The "Privacy settings" button under the settings panel's rows.
Quorvale::Ad::OpenGDPRSettings* AddPrivacyButton(SettingsPanel& panel);

// Reads the link addresses into LinkSettings (a missing or bad file is logged and leaves the
// links without addresses, which refuse to open).
void LoadLinkSettings();

}  // namespace Content
