// The static geometry of a scene for the navigation build, taken from its physics world:
// the triangles of static colliders on the walkable layers (walkable surfaces) and on the
// other obstacle layers (obstacles), plus the solid volume of every static primitive
// collider so that closed boxes are carved out instead of leaving floor inside them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

bool CollectPhysicsNavGeometry(Scene& scene, const NavMeshBuildSettings& settings,
                               NavMeshInput& out) {
    PhysicsWorld* physics = PhysicsWorld::Find(scene);
    if (!physics) {
        Log::Error("Navigation: scene '" + scene.name() +
                   "' has no physics world to take static geometry from");
        return false;
    }
    const std::uint32_t walkable = settings.walkableLayerMask;
    const std::uint32_t obstacles = settings.obstacleLayerMask & ~walkable;
    std::vector<Vector3> v;
    std::vector<int> idx;
    physics->CollectStaticTriangles(LayerMask(static_cast<int>(walkable)), v, idx);
    out.Append(v, idx, NavArea::Walkable);
    v.clear();
    idx.clear();
    physics->CollectStaticTriangles(LayerMask(static_cast<int>(obstacles)), v, idx);
    out.Append(v, idx, NavArea::Obstacle);

    const LayerMask any(static_cast<int>(walkable | obstacles));
    for (const auto& go : scene.objects()) {
        if (!go->activeInHierarchy() || !any.Contains(go->layer()))
            continue;
        for (Collider* c : go->GetComponents<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger() || c->attachedRigidbody() ||
                !c->isInWorld())
                continue;
            if (dynamic_cast<MeshCollider*>(c))
                continue;  // a mesh is a surface, not a volume
            std::vector<Vector3> corners;
            if (auto* box = dynamic_cast<BoxCollider*>(c)) {
                const Vector3 h = box->size() * 0.5f;
                for (int i = 0; i < 8; ++i)
                    corners.push_back(c->transform()->TransformPoint(
                        box->center() +
                        Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z)));
            } else {
                // Spheres and capsules: their world bounds.
                const Bounds b = c->bounds();
                for (int i = 0; i < 8; ++i)
                    corners.emplace_back((i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y,
                                         (i & 4) ? b.max.z : b.min.z);
            }
            out.AddSolid(corners);
        }
    }
    return true;
}

}  // namespace Engine
