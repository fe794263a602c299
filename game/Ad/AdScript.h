#pragma once
// How headless runs answer the house network: the player's taps, or a script given on the
// command line (--ads watch|skip|fail).
#include <optional>
#include <string_view>

namespace Quorvale::Ad {

enum class AdScript {
    Player,  // wait for taps (windowed play, input scripts)
    Watch,   // the consent form allows personalised ads, videos run to the end
    Skip,    // the consent form allows non-personalised ads, videos are skipped
    Fail     // the consent-information update fails (networking): no ads at all
};

std::optional<AdScript> ParseAdScript(std::string_view name);

// The answer in force for this run; Player unless the runner sets another.
AdScript CurrentAdScript();
void SetAdScript(AdScript script);

}  // namespace Quorvale::Ad
