#pragma once
// The game's localization service object, as the designers set it up: the fonts per language.

namespace Engine {
class Scene;
}
namespace Localization {
class LocalizationService;
}

namespace Content {

// DejaVu Sans for every language; its condensed cut for Russian, whose words run longer.
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kRussianFontFile =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf";

// The running service, or a new one on an object of its own (in `scene`, or the active scene);
// it survives scene loads.
Localization::LocalizationService* EnsureLocalizationService(Engine::Scene* scene = nullptr);

}  // namespace Content
