#pragma once
// The level menu: one start button per level slot; a button can be pressed when its level
// is opened, and starts that level's scene through the scene loader.
#include <vector>

#include "engine/core/Engine.h"

namespace Engine::UI {
class Button;
}

namespace Quorvale::Data::Levels {

class LevelData;
class SceneLoader;

class LevelController : public Engine::Component {
public:
    // Designer-set.
    std::vector<Engine::Ref<Engine::UI::Button>> startLevelButtons;
    Engine::Ref<SceneLoader> sceneLoader;

    void Start() override;
    // Makes level `index` current and loads its scene.
    void StartLevel(int index);

private:
    LevelData* levelData = nullptr;
};

}  // namespace Quorvale::Data::Levels
