/*
 * Puts the campaign bot on the runtime when the options ask for it, answers whether it is done,
 * and reports it as JSON. The bot pointer doubles as the on/off flag: while it is null, Finished
 * is false and Write leaves the output alone. The save is read back from disk, so the report shows
 * what was really written.
 */
#include "app/CampaignRun.h"

#include "content/Bot/CampaignBot.h"
#include "engine/core/Files.h"
#include "engine/core/Runtime.h"
#include "game/Data/SaveData.h"
#include "game/Data/SaveFileFormat.h"
#include "game/Data/SaveFileJson.h"

namespace App {

CampaignRun::CampaignRun(Engine::Runtime& runtime, const RunOptions& options) {
    if (options.campaign)
        bot_ = runtime.AddSystem<Content::CampaignBot>(options.autoplay);
}

bool CampaignRun::Finished() const {
    return bot_ && bot_->Finished();
}

void CampaignRun::Write(nlohmann::json& out) const {
    if (!bot_)
        return;
    nlohmann::json c;
    bot_->Write(c);
    c["save"] = SaveFileSummary(Quorvale::Data::SaveData::FullPath());
    out["campaign"] = c;
}

nlohmann::json SaveFileSummary(const std::string& path) {
    using Quorvale::Data::SaveFileFormat;
    if (path.empty())
        return {{"error", "no data folder"}};
    Engine::ReadFileOptions options;
    options.maxBytes = SaveFileFormat::ReaderOptions().limits.maxInputBytes;
    const Engine::FileReadResult read = Engine::ReadFile(path, options);
    if (!read.ok())
        return {{"error", read.error}};
    const SaveFileFormat::Decoded decoded = SaveFileFormat::Decode(
        std::span(reinterpret_cast<const std::uint8_t*>(read.bytes.data()), read.bytes.size()));
    // A decode that is not complete gives only its error; no partial records are printed.
    if (!decoded.complete())
        return {{"error", decoded.Describe()}};
    return Quorvale::Data::SaveFileJson::ToJson(decoded.records);
}

}  // namespace App
