/*
 * Implements the life of a scene object: creation, activation, moving between scenes, destruction
 * and lookup. Create hands the new object to a scene, which owns it, while the object owns its
 * components. Activity changes run from SetActive through UpdateActiveInHierarchy down the tree,
 * waking components on first activation and refreshing them afterwards. DestroyNow works from the
 * children upwards and ends by taking the object back from its scene. Lookups walk the active
 * scene, then the persistent one, and the layer names are one table shared by all objects.
 */
#include "engine/core/GameObject.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {
// Slots not set here, such as layer 3, hold an empty string, which counts as unnamed.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

// Returns a reference so that callers can assign the scene Create falls back on; while it is null,
// the active scene is used.
Scene*& DefaultCreateScene() {
    static Scene* scene = nullptr;
    return scene;
}

// The Transform bypasses AddComponentInternal and is marked awoken here, so activation never runs
// its Awake. It takes index 0 of components_.
GameObject::GameObject(const std::string& name, Scene* scene) : name_(name), scene_(scene) {
    auto* t = new Transform();
    t->Attach(this, 0);
    t->awoken_ = true;
    t->order_ = Runtime::NextOrder();
    components_.emplace_back(t);
    transform_ = t;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
    if (!scene)
        scene = DefaultCreateScene();
    if (!scene)
        scene = Runtime::Current().activeScene();
    auto go = std::unique_ptr<GameObject>(new GameObject(name, scene));
    GameObject* raw = go.get();
    scene->Adopt(std::move(go));
    return raw;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("Layer " + std::to_string(layer) + " is outside 0..31; kept " +
                     std::to_string(layer_));
        return;
    }
    if (layer != layer_)
        Transform::NoteChange();
    layer_ = layer;
}

// The component is attached, ordered and stored before any hook runs, so its Awake can already
// find it through the object. A scene under construction queues the Awake; on an inactive object
// it waits for the first activation.
void GameObject::AddComponentInternal(Component* c, unsigned hooks) {
    c->Attach(this, hooks);
    c->order_ = Runtime::NextOrder();
    components_.emplace_back(c);
    Runtime::NoteComponentAdded(c);
    if (scene_->building()) {
        scene_->QueueAwake(c);
    } else if (activeInHierarchy_) {
        c->RunAwake();
    }
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value)
        return;
    activeSelf_ = value;
    // Under an inactive parent only activeSelf_ changes: true combined with the parent's false is
    // still false, so no hooks run.
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_)
        return;
    // Stored before the hooks, so they see the new state and a nested SetActive can compare
    // against it.
    activeInHierarchy_ = now;
    const bool building = scene_->building();
    // Index loops: hooks may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyedCalled_)
            continue;
        if (now && !c->awoken_) {
            if (!building)
                c->RunAwake();
        } else {
            c->RefreshActive();
        }
        if (activeInHierarchy_ != now)
            return;  // a hook flipped the object again
    }
    // Copied because hooks may change the child list. The current flag is passed on rather than
    // `now`, since a child's hook may have flipped this object meanwhile.
    const auto children = transform_->children();
    for (Transform* child : children)
        child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

void GameObject::MoveToScene(Scene* target) {
    if (scene_ == target)
        return;
    auto owned = scene_->Release(this);
    if (owned)
        target->Adopt(std::move(owned));
    scene_ = target;
    Transform::NoteChange();
    for (Transform* child : transform_->children())
        child->gameObject()->MoveToScene(target);
}

void GameObject::DestroyNow() {
    Runtime& rt = Runtime::Current();
    // Children first go with their parent.
    const auto children = transform_->children();
    // Each child erases itself from children_ in its own DestroyNow, hence the walk over a copy.
    for (Transform* child : children) {
        GameObject* cg = child->gameObject();
        if (cg->IsAlive()) {
            cg->destroyRequested_ = true;
            cg->DestroyNow();
        }
    }
    // Last added goes first, so the Transform at index 0 outlasts the other components.
    for (std::size_t i = components_.size(); i-- > 0;)
        rt.TeardownComponent(components_[i].get());
    if (Transform* p = transform_->parent())
        std::erase(p->children_, transform_);
    transform_->parent_ = nullptr;
    MarkDead();
    auto owned = scene_->Release(this);
    // `owned` deletes this object when it goes out of scope.
}

namespace {
// Calls fn on every live, active object of the loaded scenes (active scene first) until it
// returns true.
template <class Fn>
void ForEachActiveObject(Fn fn) {
    Runtime& rt = Runtime::Current();
    for (Scene* s : {rt.activeScene(), rt.persistentScene()}) {
        if (!s)
            continue;
        for (auto& go : s->objects())
            if (go && go->IsAlive() && go->activeInHierarchy() && fn(go.get()))
                return;
    }
}
}  // namespace

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    // The assignment yields the non-null pointer, which counts as true and ends the walk at the
    // first match.
    ForEachActiveObject([&](GameObject* go) { return go->name_ == name && (found = go); });
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachActiveObject([&](GameObject* go) { return go->tag_ == tag && (found = go); });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachActiveObject([&](GameObject* go) {
        if (go->tag_ == tag)
            out.push_back(go);
        // Returning false keeps the walk going, so matches from both scenes are gathered.
        return false;
    });
    return out;
}

void GameObject::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer > 31)
        return;
    LayerNames()[static_cast<std::size_t>(layer)] = name;
}

// Empty names are rejected because they would match the unnamed slots. If two layers share a name
// the lower index wins; "Water" gives 4 unless renamed.
int GameObject::NameToLayer(const std::string& name) {
    const auto& n = LayerNames();
    for (std::size_t i = 0; i < n.size(); ++i)
        if (!name.empty() && n[i] == name)
            return static_cast<int>(i);
    return -1;
}

const std::string& GameObject::LayerToName(int layer) {
    // Static, so the returned reference stays valid after the call.
    static const std::string empty;
    if (layer < 0 || layer > 31)
        return empty;
    return LayerNames()[static_cast<std::size_t>(layer)];
}

}  // namespace Engine
