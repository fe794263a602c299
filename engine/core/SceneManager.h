#pragma once
// Scenes are registered by name with a builder; loading replaces the active scene at the
// end of the frame. Objects kept across loads live in a scene of their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace Engine {

class Scene;

class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // When false, a finished load waits at 0.9 until set back to true.
    bool allowSceneActivation = true;
    Event<> completed;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Refuses (false, logged as an error) an empty name, an empty builder, or a name that is
    // already registered; the first scene of a name stays. UnregisterScene to replace one.
    static bool RegisterScene(const std::string& name, Builder builder);
    static void UnregisterScene(const std::string& name);
    static bool HasScene(const std::string& name);
    static std::vector<std::string> SceneNames();

    static Scene* GetActiveScene();
    // The scene that holds objects kept across loads.
    static Scene* PersistentScene();
    static std::vector<Scene*> LoadedScenes();
    // The scene being built or waiting to be switched to; nullptr when none is.
    static Scene* SceneBeingLoaded();

    // Builds the scene now; it becomes active at the end of this frame. False for an
    // unknown name (logged).
    static bool LoadScene(const std::string& name);
    // Builds over several frames; progress goes 0 to 0.9 while building and 1 when active.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    // Keeps a load started with LoadSceneAsync from switching in at the end of this frame,
    // even when it is built (a system still preparing for the new scene calls it on every
    // frame it needs). A load started with LoadScene switches in regardless.
    static void HoldActivationThisFrame();

    static void DontDestroyOnLoad(class GameObject* go);

    // Raised after a new scene became active.
    static Event<Scene&>& sceneLoaded();

private:
    friend class Runtime;
    struct Pending;
    static void EndFrame();
    static void Advance();
};

}  // namespace Engine
