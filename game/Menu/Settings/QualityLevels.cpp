/*
 * Presents the renderer's quality enum as plain indices and decides, on each call to Current,
 * whether that adapter or an installed replacement answers.
 */
#include "game/Menu/Settings/QualityLevels.h"

#include <string>

#include "engine/render/Quality.h"

namespace Quorvale::Menu::Settings {

namespace {

class RendererQualityLevels final : public IQualityLevels {
public:
    std::vector<std::string> GetNames() const override {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(Engine::Render::kQualityLevelCount));
        // The position in the list is the enum value, so an index picked from these names can go
        // straight to SetQualityLevel.
        for (int i = 0; i < Engine::Render::kQualityLevelCount; ++i) {
            names.emplace_back(
                Engine::Render::QualityName(static_cast<Engine::Render::QualityLevel>(i)));
        }
        return names;
    }
    int GetQualityLevel() const override {
        return static_cast<int>(Engine::Render::CurrentQuality());
    }
    void SetQualityLevel(int index) override {
        Engine::Render::SetCurrentQuality(Engine::Render::QualityFromIndex(index));
    }
};

RendererQualityLevels g_renderer;
// Not owned: an installed object must stay alive until another one, or null, is installed.
IQualityLevels* g_installed = nullptr;

}  // namespace

IQualityLevels& QualityLevels::Current() {
    return g_installed ? *g_installed : g_renderer;
}

void QualityLevels::Install(IQualityLevels* levels) {
    g_installed = levels;
}

}  // namespace Quorvale::Menu::Settings
