#pragma once
// Graphics quality levels. Their names double as localization keys for the settings menu.
#include <optional>
#include <string_view>

namespace Engine::Render {

enum class QualityLevel { Low = 0, Medium = 1, High = 2 };
inline constexpr int kQualityLevelCount = 3;

struct QualitySettings {
    bool shadows = true;
    int shadowMapSize = 2048;        // texels per side
    float shadowDistance = 60.0f;    // metres in front of the camera covered by the shadow map
    float drawDistanceScale = 1.0f;  // multiplies the far plane and per-layer cull distances
    int msaaSamples = 4;             // 0 or 1: off; clamped to what the device offers
    bool fxaa = false;               // post-process edge smoothing when MSAA is off
    int maxPointLights = 8;
    float particleDensity = 1.0f;  // fraction of emitted particles kept
    // Shadow-map lookups: 0 one unfiltered tap (hard edges), 1 one filtered tap (2x2 PCF),
    // 4 four filtered taps (soft edges).
    int shadowTaps = 4;
    // Lay down depth first so each pixel is shaded once; pays off where filling pixels costs
    // more than transforming vertices twice (software rasterisers, big overdraw).
    bool depthPrepass = false;
    // Fraction of the output size the scene is drawn at, then stretched to full size (the UI
    // stays sharp); used only where neither MSAA nor FXAA is on.
    float renderScale = 1.0f;
    // How far the shadow map reaches past the view, as a fraction of the view slice's radius:
    // settled casters are drawn into it once and the map is kept until the view leaves the
    // margin. 0: refitted and redrawn every frame.
    float shadowKeepMargin = 0.125f;
    // Fog by the depth along the view instead of the distance from the eye: affine in the
    // position, so it is worked out per vertex and only clamped per pixel (no square root
    // or division there); a little lighter towards the screen's edges.
    bool depthFog = false;
    // Hand the scene to the device in pieces of about this many triangles (0: in one piece).
    // A software rasteriser shades a piece on its threads while the frame thread transforms
    // and bins the next, instead of waiting for the whole pass to be sent first.
    int flushTriangles = 0;
    // Draw the simpler stand-ins models name for this (`MeshRenderer::lowMesh`,
    // `lowFarMesh`): fewer triangles where a software rasteriser pays for each one.
    bool simpleModels = false;
};

std::string_view QualityName(QualityLevel level);
std::optional<QualityLevel> QualityFromName(std::string_view name);
// Stored indices may be stale or hand-edited: out-of-range values clamp to the nearest level.
QualityLevel QualityFromIndex(int index);
const QualitySettings& GetQualitySettings(QualityLevel level);
// The level in use, shared by the render system and the settings menu (default Medium).
QualityLevel CurrentQuality();
void SetCurrentQuality(QualityLevel level);

// Lets a game tune a level (values are clamped to sane ranges).
void SetQualitySettings(QualityLevel level, const QualitySettings& settings);

}  // namespace Engine::Render
