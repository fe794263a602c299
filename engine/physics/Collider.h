#pragma once
// Base of every collider. A collider on an object with no rigid body above it (on itself or
// an ancestor) is static; with one, it is part of that body: solid colliders make up the
// body's shape, triggers and mesh colliders follow it. Colliders register with their scene's
// PhysicsWorld while enabled and active.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;
class btCollisionObject;

namespace Engine {

class PhysicsWorld;
class Rigidbody;

struct Bounds {
    Vector3 min{0};
    Vector3 max{0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);
    // Centre of the shape in the object's local space.
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& c);

    // The rigid body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box (of the last step's pose); empty when not in a world.
    Bounds bounds() const;
    // True while the collider takes part in its world (registered and with a valid shape).
    bool isInWorld() const { return shape_ != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Call after a shape parameter changed.
    void ShapeChanged();

    // The collision shape for the given world scale, centred on the origin. Returns null and
    // logs a line when the parameters cannot make a shape (zero size, NaN, no triangles).
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale) const = 0;
    // Approximate volume at the given scale; weights the centre of mass of a body.
    virtual float Volume(const Vector3& scale) const = 0;
    // Closed triangle hull (or the mesh) at the given scale, centred on the origin.
    virtual void ShapeTriangles(const Vector3& scale, std::vector<Vector3>& vertices,
                                std::vector<int>& indices) const = 0;
    // Mesh colliders never join a dynamic body's compound shape.
    virtual bool IsPrimitive() const { return true; }
    virtual const char* KindName() const = 0;
    // "BoxCollider on 'name'", for log lines.
    std::string Describe() const;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool isTrigger_ = false;
    Vector3 center_{0};

    // World state, owned by PhysicsWorld.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;  // index in the world's collider list
    bool dirty_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static colliders, triggers and followers
    std::unique_ptr<struct PhysicsObjectInfo> info_;
    Rigidbody* attached_ = nullptr;
    int childIndex_ = -1;  // index in the attached body's compound shape
    Vector3 builtScale_{1};
    unsigned long seenVersion_ = ~0ul;
    int seenLayer_ = -1;
    // When the body lookup last confirmed attached_: the hierarchy's and the world's body
    // counts then (see PhysicsWorld::StillAttached).
    unsigned long boundParents_ = ~0ul;
    unsigned long boundBodies_ = ~0ul;
    // Pose relative to the attached body (for compound children).
    Vector3 localPos_{0};
    Quaternion localRot_{1, 0, 0, 0};
};

}  // namespace Engine
