#include "engine/render/Quality.h"

#include <algorithm>
#include <array>

namespace Engine::Render {
namespace {

constexpr std::array<std::string_view, kQualityLevelCount> kNames = {"Low", "Medium", "High"};

std::array<QualitySettings, kQualityLevelCount> g_settings = {{
    // Low: no anti-aliasing, coarse hard-edged short shadows (one unfiltered lookup), objects
    // drop out early; the scene drawn at half the size, then stretched: on a software
    // rasteriser the lit pass's shading grows with its pixels, and at half size each texel
    // covers two by two output pixels evenly. No depth pre-pass: drawing the nearest batches
    // first already spares most hidden pixels, and a second vertex pass costs more than the
    // shading it saves there. Fog by depth, worked out per vertex. The scene goes to the
    // rasteriser in pieces, so with few rasteriser threads shading overlaps the sending, and
    // models with a simpler stand-in draw that.
    {true, 1024, 40.0f, 0.6f, 0, false, 2, 0.5f, 0, false, 0.5f, 0.125f, true, 8000, true},
    // Medium, the default: the lean FXAA in the presenting copy, finer shadows.
    {true, 2048, 60.0f, 0.8f, 0, true, 4, 0.75f, 1, false, 1.0f},
    // High: full distances, soft-edged shadows reaching further, 4x MSAA, every point light.
    // The map covers only the view slice, so 2048 texels stay sharp at 90 m; a 4096 map
    // costs more to clear and fill than the rest of the shadow pass.
    {true, 2048, 90.0f, 1.0f, 4, false, 8, 1.0f, 4, false, 1.0f},
}};

}  // namespace

std::string_view QualityName(QualityLevel level) {
    return kNames[static_cast<std::size_t>(QualityFromIndex(static_cast<int>(level)))];
}

std::optional<QualityLevel> QualityFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name)
            return static_cast<QualityLevel>(i);
    return std::nullopt;
}

QualityLevel QualityFromIndex(int index) {
    return static_cast<QualityLevel>(std::clamp(index, 0, kQualityLevelCount - 1));
}

const QualitySettings& GetQualitySettings(QualityLevel level) {
    return g_settings[static_cast<std::size_t>(QualityFromIndex(static_cast<int>(level)))];
}

}  // namespace Engine::Render

namespace Engine::Render {

namespace {
QualityLevel g_current = QualityLevel::Medium;
}  // namespace

QualityLevel CurrentQuality() {
    return g_current;
}
void SetCurrentQuality(QualityLevel level) {
    g_current = QualityFromIndex(static_cast<int>(level));
}

void SetQualitySettings(QualityLevel level, const QualitySettings& settings) {
    QualitySettings s = settings;
    s.shadowMapSize = std::clamp(s.shadowMapSize, 256, 8192);
    s.shadowDistance = std::max(1.0f, s.shadowDistance);
    s.drawDistanceScale = std::clamp(s.drawDistanceScale, 0.05f, 10.0f);
    s.msaaSamples = std::clamp(s.msaaSamples, 0, 16);
    s.maxPointLights = std::clamp(s.maxPointLights, 0, 8);
    s.particleDensity = std::clamp(s.particleDensity, 0.0f, 1.0f);
    s.shadowTaps = s.shadowTaps >= 4 ? 4 : std::clamp(s.shadowTaps, 0, 1);
    s.renderScale = std::clamp(s.renderScale, 0.5f, 1.0f);
    s.flushTriangles = std::max(0, s.flushTriangles);
    g_settings[static_cast<std::size_t>(QualityFromIndex(static_cast<int>(level)))] = s;
}

}  // namespace Engine::Render
