#pragma once
// Loads a scene in the background behind a loading screen whose bar shows the progress.
// One load at a time: a second request while one runs starts nothing. The game time stays
// as the caller left it until the new scene is active, then runs at normal speed, so a
// stopped level cannot move on while it is being left.
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace Engine::UI {
class Image;
}

namespace Quorvale::Data::Levels {

class SceneLoader : public Engine::Component {
public:
    // Designer-set.
    Engine::Ref<Engine::GameObject> loading;
    Engine::Ref<Engine::UI::Image> loadingProgress;
    Engine::Ref<Engine::UI::Image> image;  // not used

    std::shared_ptr<Engine::AsyncOperation> asyncLevelLoad;

    // False when a load is already running or no scene has that name (logged; the loading
    // screen is hidden again).
    bool Load(const std::string& sceneName);
    bool IsLoading() const { return asyncLevelLoad && !asyncLevelLoad->isDone(); }

    // Loads through the loader of the active scene, or directly when the scene has none.
    static bool LoadWithAnyLoader(const std::string& sceneName);

private:
    Engine::Routine ShowProgress();
};

}  // namespace Quorvale::Data::Levels
