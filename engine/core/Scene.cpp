/*
 * Owns a scene's objects and controls when their components wake. Components wait in a queue while
 * a build scope is open or the scene is not yet loaded; closing the outermost scope or activating
 * the scene drains it. Teardown works root by root through the runtime when there is one.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace Engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Objects go before the systems, so component teardown can still look up the scene's systems.
    DestroyAll();
    systems_.Clear();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : objects_)
        if (!go->transform()->parent())
            out.push_back(go.get());
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->order_ = Runtime::NextOrder();
    objects_.push_back(std::move(go));
    for (auto& c : objects_.back()->components())
        Runtime::NoteComponentAdded(c.get());
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    // Searches from the back, which finds recently adopted objects soonest. The index is tested
    // before it is decremented, so the unsigned counter ends cleanly at 0.
    for (std::size_t i = objects_.size(); i-- > 0;) {
        if (objects_[i].get() == go) {
            auto owned = std::move(objects_[i]);
            objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(i));
            for (auto& c : owned->components())
                Runtime::NoteComponentRemoved(c.get());
            return owned;
        }
    }
    return nullptr;
}

void Scene::QueueAwake(Component* c) {
    c->awakePending_ = true;
    awakeQueue_.push_back(c);
}

void Scene::EndBuild() {
    if (buildDepth_ > 0)
        --buildDepth_;
    // A scene still being staged keeps its queue at depth 0; Activate drains it later.
    if (buildDepth_ == 0 && loaded_)
        FlushAwake();
}

void Scene::FlushAwake() {
    // Awake may build more objects; those queue behind and run in the same flush.
    while (!awakeQueue_.empty()) {
        std::vector<Component*> batch;
        batch.swap(awakeQueue_);
        // Held as Ref and checked again one by one, since an Awake early in the batch may destroy
        // a component further on.
        std::vector<Ref<Component>> refs(batch.begin(), batch.end());
        for (auto& r : refs) {
            Component* c = r.get();
            if (!c || !c->awakePending_)
                continue;
            // Cleared before the activity check, so a component on an inactive object leaves the
            // queue without waking here.
            c->awakePending_ = false;
            if (c->gameObject()->activeInHierarchy())
                c->RunAwake();
        }
    }
}

void Scene::Activate() {
    loaded_ = true;
    if (buildDepth_ == 0)
        FlushAwake();
}

void Scene::DestroyAll() {
    if (!Runtime::HasCurrent()) {
        objects_.clear();
        Runtime::NoteScenesChange();
        return;
    }
    // The search restarts after each root because destroying one changes objects_. The loop ends
    // only because DestroyNow takes its object out of that list.
    while (!objects_.empty()) {
        GameObject* root = nullptr;
        for (auto& go : objects_)
            if (!go->transform()->parent()) {
                root = go.get();
                break;
            }
        if (!root)
            root = objects_.front().get();
        root->destroyRequested_ = true;
        root->DestroyNow();
    }
    awakeQueue_.clear();
}

void Scene::AddLoadStep(float weight, std::function<void(Scene&)> step) {
    // Negative and NaN weights both fail the comparison and become 0, so a step can't pull
    // progress backwards.
    loadSteps_.emplace_back(weight > 0 ? weight : 0.0f, std::move(step));
}

}  // namespace Engine
