#pragma once
// Turns a game scene into night when the current level is a night level: the night sky,
// the main light dimmed to 0.1, the night water; street lamps switch their glow on.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Lighting.h"

namespace Engine::Render {
class Light;
class MeshRenderer;
class RenderSettings;
struct Material;
}  // namespace Engine::Render

namespace Quorvale::Game {

class DayTimeController : public Engine::Component {
public:
    // Designer-set: the night sky is an environment (sky, ambient, fog) for the scene's
    // render settings.
    Engine::Render::Environment nightSky;
    Engine::Ref<Engine::Render::RenderSettings> sky;
    Engine::Ref<Engine::Render::Light> light;
    Engine::Ref<Engine::Render::MeshRenderer> water;
    std::shared_ptr<Engine::Render::Material> dayWater;  // not used
    std::shared_ptr<Engine::Render::Material> nightWater;

    static constexpr float kNightLightIntensity = 0.1f;

    // Called at night with the scene for its own extras (lamps, lit windows); a district
    // adds one when it registers and looks at the scene's name.
    static void AddNightHook(std::function<void(Engine::Scene&)> hook);

    void Start() override;
    bool IsNight() const { return night; }

private:
    bool night = false;
};

}  // namespace Quorvale::Game
