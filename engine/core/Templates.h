#pragma once
// Object templates: named builders registered by content. Instantiate builds a fresh
// object from one; Awake runs once the whole object is built, so builders wire fields first.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class GameObject;
class Scene;
class Transform;

class ObjectTemplate {
public:
    ObjectTemplate() = default;
    explicit ObjectTemplate(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool valid() const;
    explicit operator bool() const { return valid(); }
    bool operator==(const ObjectTemplate&) const = default;

private:
    std::string name_;
};

class Templates {
public:
    using Builder = std::function<void(GameObject& root)>;
    // Refuses (false, logged as an error) an empty name, an empty builder, or a name that is
    // already registered: two templates under one name are a content mistake, and the first
    // one stays. Unregister first to replace a template on purpose.
    static bool Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    static void Unregister(const std::string& name);

    // A copy named "<template>(Clone)"; null (logged) for an unknown template.
    static GameObject* Instantiate(const ObjectTemplate& t, Transform* parent = nullptr);
    static GameObject* Instantiate(const ObjectTemplate& t, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& name, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr);
};

}  // namespace Engine
