#pragma once
// A scene owns its game objects and its per-scene systems.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/core/SystemList.h"

namespace Engine {

class GameObject;
class Component;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    bool isLoaded() const { return loaded_; }

    std::vector<GameObject*> GetRootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // While building (scene load, template instantiation), Awake and OnEnable wait until the
    // outermost build scope ends, so builders can wire fields first.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    bool building() const { return buildDepth_ > 0 || !loaded_; }

    template <class T, class... A>
    T* AddSystem(A&&... args) {
        return systems_.Add<T>(std::forward<A>(args)...);
    }
    template <class T>
    T* GetSystem() const {
        return systems_.Get<T>();
    }
    template <class T, class... A>
    T* GetOrAddSystem(A&&... args) {
        return systems_.GetOrAdd<T>(std::forward<A>(args)...);
    }
    const SystemList& systems() const { return systems_; }

    // Work done when a scene loads in the background: each step runs in its own frame,
    // progress follows the weights.
    void AddLoadStep(float weight, std::function<void(Scene&)> step);

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Runtime;
    friend struct SceneLoader;
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);
    void QueueAwake(Component* c);
    void FlushAwake();
    void Activate();
    void DestroyAll();

    std::string name_;
    bool loaded_ = true;
    int buildDepth_ = 0;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> awakeQueue_;
    SystemList systems_;
    std::vector<std::pair<float, std::function<void(Scene&)>>> loadSteps_;
};

// RAII build scope.
class SceneBuildScope {
public:
    explicit SceneBuildScope(Scene& s) : scene_(s) { scene_.BeginBuild(); }
    ~SceneBuildScope() { scene_.EndBuild(); }
    SceneBuildScope(const SceneBuildScope&) = delete;
    SceneBuildScope& operator=(const SceneBuildScope&) = delete;

private:
    Scene& scene_;
};

}  // namespace Engine
