#pragma once
// What a scene adds to the runner's JSON summary (the pig's pose, the targets' health...).
// Content registers providers; the runner calls them all after a run.
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace Content {

using SummaryProvider = std::function<void(nlohmann::json& out)>;

inline std::vector<SummaryProvider>& SummaryProviders() {
    static std::vector<SummaryProvider> providers;
    return providers;
}
inline void AddSummaryProvider(SummaryProvider p) {
    SummaryProviders().push_back(std::move(p));
}
inline void WriteSummaries(nlohmann::json& out) {
    for (auto& p : SummaryProviders())
        p(out);
}

}  // namespace Content
