#pragma once
// Whether the consent form applies to this player: inside the data-protection region (the
// European Economic Area, the United Kingdom and Switzerland). Read from the territory of the
// system locale; the preferences key "consentRegion" ("inside" or "outside") overrides it.
#include <string_view>

namespace Quorvale::Ad {

inline constexpr const char* kConsentRegionKey = "consentRegion";

bool TerritoryInConsentRegion(std::string_view territory);
// The preference when it holds "inside" or "outside" (anything else is logged and ignored),
// else the system locale's territory.
bool ConsentFormApplies();

}  // namespace Quorvale::Ad
