#pragma once
// The navigation of one scene: the Detour mesh built from the scene's static geometry (or a
// triangle soup handed in), the crowd that moves the scene's NavMeshAgents with avoidance,
// and the surface queries. Added to a scene with scene.GetOrAddSystem<NavigationWorld>().
//
// Building: Build() now, or RequestBuild() to build at the start of the scene's first frame,
// when every object has woken and registered its colliders. Builds go through the disk cache
// (NavMeshCache) unless settings.useCache is false.
//
// Frame: the crowd steps in LateFrame (after Update and LateUpdate) with the scaled frame
// time, then writes the agents' positions and headings into their transforms.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/navigation/NavDebugDraw.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshCache.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;

namespace Engine {

class NavMeshAgent;
class Scene;

struct NavBuildReport {
    bool ok = false;
    bool fromCache = false;
    bool fromShipped = false;  // loaded from the mesh file shipped with the content
    NavCacheResult cache = NavCacheResult::Miss;  // meaningful when the cache was used
    bool cacheUsed = false;
    std::uint64_t key = 0;
    NavMeshBuildStats stats;  // of the Recast build (zero on a cache hit)
    double milliseconds = 0;  // whole Build(): gathering, hashing, cache, Detour set-up
    int tiles = 0;
    int polygons = 0;
    std::string error;
};

class NavigationWorld : public SceneSystem {
public:
    // Collects the static triangles of a scene: surfaces on the walkable layers as walkable,
    // the rest of the obstacle layers as obstacles.
    using GeometrySource = std::function<bool(Scene&, const NavMeshBuildSettings&, NavMeshInput&)>;

    NavigationWorld();
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    int Order() const override { return -100; }
    void EarlyFrame() override;
    void LateFrame() override;

    // The world of a scene (added on first use), of the active scene, or null.
    static NavigationWorld* Of(Scene& scene);
    static NavigationWorld* Active();

    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& s) { settings_ = s; }
    void SetGeometrySource(GeometrySource source) { source_ = std::move(source); }
    // A mesh baked ahead of time (shipped with the content): used when the cache has no
    // entry and the file was baked from the same geometry and settings, so a fresh install
    // does not build on its first load.
    void SetShippedMesh(std::string path) { shippedPath_ = std::move(path); }
    // The built or loaded mesh in the cache's file form (what a bake ships).
    std::string SerializedMesh() const;

    bool Build();                           // from the geometry source
    bool Build(const NavMeshInput& input);  // from a triangle soup
    void RequestBuild() { buildRequested_ = true; }
    bool buildRequested() const { return buildRequested_; }
    // Drops the mesh; agents go off the mesh until the next build.
    void Clear();
    bool isBuilt() const { return mesh_ != nullptr; }
    const NavBuildReport& lastBuild() const { return report_; }

    bool SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) const;
    bool Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const;
    bool CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) const;

    void DrawDebug(INavMeshDebugDraw& draw, const NavDebugColors& colors = {}) const;

    // One crowd step (LateFrame calls it with Time::deltaTime); public for tools and tests.
    void Step(float dt);
    int agentCount() const { return static_cast<int>(agents_.size()); }
    int crowdCapacity() const { return crowdCapacity_; }

private:
    friend class NavMeshAgent;

    bool Load(NavMeshData data);
    bool EnsureCrowd(int needed);
    void Register(NavMeshAgent* a);
    void Unregister(NavMeshAgent* a);
    // Puts an agent on the mesh near `pos`; false (agent off the mesh) when none is near.
    bool Place(NavMeshAgent* a, const Vector3& pos);
    void RemoveFromCrowd(NavMeshAgent* a);
    bool FindNearest(const Vector3& pos, const Vector3& halfExtents, unsigned int& ref,
                     Vector3& nearest) const;

    NavMeshBuildSettings settings_;
    GeometrySource source_;
    std::string shippedPath_;
    bool buildRequested_ = false;
    NavBuildReport report_;

    NavMeshData data_;  // owns the tile blobs Detour points into
    struct MeshDel {
        void operator()(dtNavMesh*) const;
    };
    struct QueryDel {
        void operator()(dtNavMeshQuery*) const;
    };
    struct CrowdDel {
        void operator()(dtCrowd*) const;
    };
    std::unique_ptr<dtNavMesh, MeshDel> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDel> query_;
    std::unique_ptr<dtCrowd, CrowdDel> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    int crowdCapacity_ = 0;
    std::vector<NavMeshAgent*> agents_;
};

}  // namespace Engine
