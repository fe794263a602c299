#pragma once
// The --campaign run: the campaign bot on the runtime (it plays with --autoplay and only
// keeps the table without), when the run stops, and the summary's "campaign" entry with the
// save file as it was left on disk.
#include <nlohmann/json.hpp>

#include "app/RunOptions.h"

namespace Engine {
class Runtime;
}
namespace Content {
class CampaignBot;
}

namespace App {

// Frames a headless campaign may run without --frames or --seconds: six game hours.
inline constexpr long kCampaignFrameCap = 6L * 3600L * 60L;

class CampaignRun {
public:
    // Adds the bot when options.campaign is set; otherwise the run has no campaign.
    CampaignRun(Engine::Runtime& runtime, const RunOptions& options);
    bool Active() const { return bot_ != nullptr; }
    // Every level is won, or the bot stopped on one it cannot win.
    bool Finished() const;
    // Adds "campaign" to the summary; call after the runtime quit, so the save is written.
    void Write(nlohmann::json& out) const;

private:
    Content::CampaignBot* bot_ = nullptr;
};

// The save file at `path` as the save tool prints it, or {"error": why}.
nlohmann::json SaveFileSummary(const std::string& path);

}  // namespace App
