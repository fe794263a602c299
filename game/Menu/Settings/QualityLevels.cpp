#include "game/Menu/Settings/QualityLevels.h"

#include <string>
#include <utility>

#include "engine/render/Quality.h"

namespace Quorvale::Menu::Settings {

namespace {

class RendererQualityLevels final : public IQualityLevels {
public:
    std::vector<std::string> GetNames() const override {
        std::vector<std::string> names;
        for (int i = 0; i < Engine::Render::kQualityLevelCount; ++i) {
            names.emplace_back(
                Engine::Render::QualityName(static_cast<Engine::Render::QualityLevel>(i)));
        }
        return names;
    }
    int GetQualityLevel() const override { return current_; }
    void SetQualityLevel(int index) override {
        current_ = static_cast<int>(Engine::Render::QualityFromIndex(index));
        if (apply_) {
            apply_(current_);
        }
    }

    int current_ = static_cast<int>(Engine::Render::QualityLevel::Medium);
    std::function<void(int)> apply_;
};

RendererQualityLevels& Default() {
    static RendererQualityLevels levels;
    return levels;
}

IQualityLevels* g_installed = nullptr;

}  // namespace

IQualityLevels& QualityLevels::Current() {
    return g_installed ? *g_installed : Default();
}

void QualityLevels::Install(IQualityLevels* levels) {
    g_installed = levels;
}

void QualityLevels::SetApplyCallback(std::function<void(int)> apply) {
    Default().apply_ = std::move(apply);
}

}  // namespace Quorvale::Menu::Settings
