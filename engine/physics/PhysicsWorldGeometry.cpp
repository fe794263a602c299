// Static geometry export (for navigation) and debug lines of one world.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {
namespace {

// Gives navigation and debugging their view of one world's colliders. Both entry points flush
// pending structural changes first, then walk the world: the triangle export reads the engine's
// colliders and their transforms, while the debug pass walks Bullet's objects and has Bullet break
// each shape into lines, which this adapter forwards to the engine's drawer.
struct DebugAdapter final : btIDebugDraw {
    explicit DebugAdapter(PhysicsDebugDraw& o) : out(o) {}
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& c) override {
        out.DrawLine(ToGlm(from), ToGlm(to), Color(c.x(), c.y(), c.z(), 1.0f));
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int m) override { mode = m; }
    int getDebugMode() const override { return mode; }
    PhysicsDebugDraw& out;
    int mode = DBG_DrawWireframe;
};

btVector3 ToBtColor(const Color& c) {
    return btVector3(c.r, c.g, c.b);
}

}  // namespace

int PhysicsWorld::CollectStaticTriangles(LayerMask layerMask, std::vector<Vector3>& vertices,
                                         std::vector<int>& indices) {
    Flush();
    int added = 0;
    std::vector<Vector3> v;
    std::vector<int> idx;
    for (const Collider* c : colliders_) {
        if (!c->shape_ || c->attached_ || c->isTrigger())
            continue;
        if (!layerMask.Contains(c->gameObject()->layer()))
            continue;
        v.clear();
        idx.clear();
        // Triangles come out in the collider's local frame with the scale already applied, so only
        // rotation and translation remain below.
        c->ShapeTriangles(c->builtScale_, v, idx);
        const Transform* t = c->transform();
        const Quaternion rot = t->rotation();
        // The centre is scaled, then rotated with the object: position (10,0,0), centre (1,0,0),
        // scale 2 and no rotation give (12,0,0).
        const Vector3 origin = t->position() + rot * (c->center() * c->builtScale_);
        // Taken before this collider's vertices go in, so its local indices shift past them: with
        // 8 vertices present, local index 0 becomes 8.
        const int base = static_cast<int>(vertices.size());
        for (const Vector3& p : v)
            vertices.push_back(origin + rot * p);
        for (int i : idx)
            indices.push_back(base + i);
        added += static_cast<int>(idx.size() / 3);
    }
    return added;
}

void PhysicsWorld::DebugDraw(PhysicsDebugDraw& out) {
    Flush();
    DebugAdapter adapter(out);
    btDiscreteDynamicsWorld& w = impl_->world;
    w.setDebugDrawer(&adapter);
    const btCollisionObjectArray& objs = w.getCollisionObjectArray();
    for (int i = 0; i < objs.size(); ++i) {
        const btCollisionObject* obj = objs[i];
        const PhysicsObjectInfo* info = InfoOf(obj);
        Color color = PhysicsDebugColors::Static;
        // Tested first, so a trigger keeps its colour even when its object is also kinematic or
        // static.
        if (info && info->trigger)
            color = PhysicsDebugColors::Trigger;
        else if (obj->isKinematicObject())
            color = PhysicsDebugColors::Kinematic;
        else if (!obj->isStaticObject())
            color = obj->isActive() ? PhysicsDebugColors::Dynamic : PhysicsDebugColors::Sleeping;
        w.debugDrawObject(obj->getWorldTransform(), obj->getCollisionShape(), ToBtColor(color));
    }
    // The adapter lives on this stack frame; the world must not keep a pointer to it after the
    // return.
    w.setDebugDrawer(nullptr);
}

}  // namespace Engine
