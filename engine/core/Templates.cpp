/*
 * Builds game objects from a table of named builders. The Instantiate overloads all end in the one
 * taking a name, which picks a scene, creates and places the object and then hands it to the
 * builder. A build scope spans those steps, so components don't wake half wired.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {
Scene*& DefaultCreateScene();

namespace {
std::map<std::string, Templates::Builder>& Registry() {
    static std::map<std::string, Templates::Builder> r;
    return r;
}
}  // namespace

bool ObjectTemplate::valid() const {
    // Looked up on each call, so a handle stops being valid once its template is unregistered. A
    // default handle is never valid, because Register refuses empty names.
    return Templates::Has(name_);
}

bool Templates::Register(const std::string& name, Builder builder) {
    if (name.empty() || !builder) {
        Log::Error("Object template '" + name + "' refused: it needs a name and a builder");
        return false;
    }
    if (!Registry().emplace(name, std::move(builder)).second) {
        Log::Error("Object template '" + name +
                   "' is already registered; the second registration is refused");
        return false;
    }
    return true;
}
bool Templates::Has(const std::string& name) {
    return Registry().count(name) > 0;
}
void Templates::Unregister(const std::string& name) {
    Registry().erase(name);
}

GameObject* Templates::Instantiate(const ObjectTemplate& t, Transform* parent) {
    return Instantiate(t.name(), Vector3(0), Quaternion(1, 0, 0, 0), parent);
}

GameObject* Templates::Instantiate(const ObjectTemplate& t, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent) {
    return Instantiate(t.name(), position, rotation, parent);
}

GameObject* Templates::Instantiate(const std::string& name, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("No object template named '" + name + "'");
        return nullptr;
    }
    // The parent's scene wins, then the scene whose builder or load step is running, and last the
    // active scene.
    Scene* scene = parent ? parent->gameObject()->scene() : DefaultCreateScene();
    if (!scene)
        scene = Runtime::Current().activeScene();
    // Closes on return, after the builder. Inside an outer scope or a staging scene, Awake waits
    // longer still.
    SceneBuildScope scope(*scene);
    GameObject* go = GameObject::Create(name + "(Clone)", scene);
    if (parent)
        go->transform()->SetParent(parent, false);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(rotation);
    // Under a parent these calls come last and override the local values just set.
    if (parent) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    // The copy also keeps the function alive if the builder unregisters its own template.
    Builder builder = it->second;  // a builder may register templates
    builder(*go);
    return go;
}

}  // namespace Engine
