/*
 * Decides whether the consent form applies by checking the stored preference first and then
 * looking up the system territory in a fixed table.
 */
#include "game/Ad/ConsentRegion.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/platform/SystemLanguage.h"

namespace Quorvale::Ad {

namespace {
// The size must equal the number of codes: spare elements would be empty views, and an empty
// territory would then match.
constexpr std::array<std::string_view, 32> kRegion = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH",
};
}  // namespace

bool TerritoryInConsentRegion(std::string_view territory) {
    // Codes are compared exactly, so "de" does not match "DE" and an unlisted territory counts as
    // outside.
    for (std::string_view code : kRegion) {
        if (code == territory)
            return true;
    }
    return false;
}

bool ConsentFormApplies() {
    // Testing for the key first keeps a preference that was never set quiet; only a stored but
    // unknown value is logged.
    if (Engine::Preferences::HasKey(kConsentRegionKey)) {
        const std::string value = Engine::Preferences::GetString(kConsentRegionKey, "");
        if (value == "inside")
            return true;
        if (value == "outside")
            return false;
        Engine::Log::Warning(
            "Ads: the consentRegion preference is neither \"inside\" nor \"outside\"; the system "
            "locale decides");
    }
    return TerritoryInConsentRegion(Engine::Platform::SystemTerritory());
}

}  // namespace Quorvale::Ad
