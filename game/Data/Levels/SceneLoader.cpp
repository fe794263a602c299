/*
 * Starts asynchronous scene loads and shows their progress. Load refuses while an earlier
 * operation is unfinished, checks that the scene exists, resets the loading screen and keeps the
 * operation, which ShowProgress then polls each frame. The static entry delegates to a loader it
 * finds, or runs the operation itself without a screen.
 */
#include "game/Data/Levels/SceneLoader.h"

#include "engine/ui/Image.h"

namespace Quorvale::Data::Levels {

bool SceneLoader::Load(const std::string& sceneName) {
    if (IsLoading()) {
        Engine::Log::Info("SceneLoader: a scene is loading already; '" + sceneName +
                          "' is not started");
        return false;
    }
    if (!Engine::SceneManager::HasScene(sceneName)) {
        Engine::Log::Error("SceneLoader: there is no scene named '" + sceneName + "'");
        if (loading)
            loading->SetActive(false);
        return false;
    }
    if (loading)
        loading->SetActive(true);
    if (loadingProgress)
        loadingProgress->SetFillAmount(0);
    asyncLevelLoad = Engine::SceneManager::LoadSceneAsync(sceneName);
    if (!asyncLevelLoad) {
        Engine::Log::Error("SceneLoader: '" + sceneName + "' could not be started");
        if (loading)
            loading->SetActive(false);
        return false;
    }
    // The old scene ends with this component, so the switch of the clock hangs on the
    // operation, not on this object.
    asyncLevelLoad->completed.Subscribe(nullptr, [] { Engine::Time::SetTimeScale(1); });
    // The load does not depend on the coroutine: with this object inactive it still runs, and only
    // the bar stops updating.
    if (gameObject()->activeInHierarchy())
        StartCoroutine(ShowProgress());
    return true;
}

Engine::Routine SceneLoader::ShowProgress() {
    while (asyncLevelLoad && !asyncLevelLoad->isDone()) {
        if (loadingProgress)
            loadingProgress->SetFillAmount(asyncLevelLoad->progress());
        co_await Engine::NextFrame();
    }
    // The loop ends without reading the progress once more, so the bar is filled here.
    if (loadingProgress)
        loadingProgress->SetFillAmount(1);
}

bool SceneLoader::LoadWithAnyLoader(const std::string& sceneName) {
    if (auto* loader = Engine::FindObjectOfType<SceneLoader>())
        return loader->Load(sceneName);
    if (!Engine::SceneManager::HasScene(sceneName)) {
        Engine::Log::Error("SceneLoader: there is no scene named '" + sceneName + "'");
        return false;
    }
    auto op = Engine::SceneManager::LoadSceneAsync(sceneName);
    if (!op)
        return false;
    // The lambda captures nothing, so it stays valid after the caller's scene is gone.
    op->completed.Subscribe(nullptr, [] { Engine::Time::SetTimeScale(1); });
    return true;
}

}  // namespace Quorvale::Data::Levels
