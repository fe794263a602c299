/*
 * Keeps one scene's Detour mesh, query and crowd, and moves the registered agents over them. A
 * build collects geometry, tries the disk cache and then a shipped mesh, and runs the builder
 * last; Load turns the resulting tiles into live Detour objects and places the agents again. Each
 * frame Step first picks up transforms moved from outside, then advances the crowd, then lets the
 * agents react. The mesh points into the tile bytes in data_, and query and crowd point to the
 * mesh, so they are released in the reverse order. The NavMesh functions at the end forward to the
 * active scene's world.
 */
#include "engine/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#if defined(SNOUT_NAVIGATION_WITH_PHYSICS)
namespace Engine {
bool CollectPhysicsNavGeometry(Scene& scene, const NavMeshBuildSettings& settings,
                               NavMeshInput& out);
}
#endif

namespace Engine {

namespace {

// The node count bounds how far one search can spread. kMaxPath limits both the polygons and the
// corners of a path; a longer route comes back cut short.
constexpr int kQueryNodes = 4096;
constexpr int kMinCrowd = 64;
constexpr int kMaxPath = 256;

// Relies on x, y and z lying next to each other as floats. The pointer is valid only as long as
// the vector it was taken from.
const float* F(const Vector3& v) {
    return &v.x;
}
Vector3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

// Must run after the crowd's init, which fills the parameter slots with the defaults that are
// copied here. Slot 0 can serve as the template even after it was rewritten, because each pass
// sets the same four fields again.
void SetAvoidanceParams(dtCrowd& crowd) {
    // Low, medium, good and high quality sampling, as used for crowds of this size.
    const unsigned char divs[] = {5, 5, 7, 7};
    const unsigned char rings[] = {2, 2, 2, 3};
    const unsigned char depth[] = {1, 2, 3, 3};
    for (int i = 0; i < 4; ++i) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

}  // namespace

// Detour objects come from dtAlloc functions and have to go back through the matching dtFree
// function, not through delete.
void NavigationWorld::MeshDel::operator()(dtNavMesh* m) const {
    dtFreeNavMesh(m);
}
void NavigationWorld::QueryDel::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavigationWorld::CrowdDel::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavigationWorld::NavigationWorld() : filter_(std::make_unique<dtQueryFilter>()) {}

// Agents may outlive the world, so their back pointer and slot are reset first. Crowd and query
// then go before the mesh they refer to.
NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* a : agents_) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
        a->onMesh_ = false;
    }
    crowd_.reset();
    query_.reset();
    mesh_.reset();
}

// Creates the world when the scene has none, unlike Active, which returns null in that case.
NavigationWorld* NavigationWorld::Of(Scene& scene) {
    return scene.GetOrAddSystem<NavigationWorld>();
}

NavigationWorld* NavigationWorld::Active() {
    if (!Runtime::HasCurrent())
        return nullptr;
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->GetSystem<NavigationWorld>() : nullptr;
}

void NavigationWorld::EarlyFrame() {
    if (!buildRequested_)
        return;
    // Cleared before building, so a failed build is not repeated every frame; several requests
    // before this point lead to one build.
    buildRequested_ = false;
    Build();
}

void NavigationWorld::LateFrame() {
    Step(Time::deltaTime());
}

// Finds the scene that holds this world, collects its geometry and passes it to the overload
// below. A custom source takes precedence over the physics colliders; with neither available
// nothing is collected, and the previous mesh is removed as well.
bool NavigationWorld::Build() {
    NavMeshInput input;
    Scene* scene = nullptr;
    for (Scene* s : SceneManager::LoadedScenes())
        if (s->systems().Contains(this))
            scene = s;
    bool collected = false;
    if (source_) {
        collected = scene && source_(*scene, settings_, input);
    } else {
#if defined(SNOUT_NAVIGATION_WITH_PHYSICS)
        collected = scene && CollectPhysicsNavGeometry(*scene, settings_, input);
#endif
    }
    if (!collected) {
        Log::Error(scene ? "Navigation: the scene's static geometry could not be collected; no "
                           "navigation mesh"
                         : "Navigation: the world belongs to no loaded scene; no navigation mesh");
        Clear();
        report_ = NavBuildReport{};
        report_.error = "no geometry";
        return false;
    }
    return Build(input);
}

// Tries the cache, the shipped mesh and a fresh build in that order, and stops at the first one
// that Load accepts. The outcome is written to report_ on every exit, and after a failure no mesh
// is left.
bool NavigationWorld::Build(const NavMeshInput& input) {
    const auto t0 = std::chrono::steady_clock::now();
    NavBuildReport rep;
    // One copy of the settings serves the check, the key and the build, so the key describes the
    // mesh that is built.
    NavMeshBuildSettings s = settings_;
    if (!NavMeshBuilder::CheckSettings(s, &rep.error)) {
        Clear();
        report_ = rep;
        return false;
    }
    // The key hashes the input as given: the builder cleans it itself, and a cache hit then
    // never pays for a cleaned copy of the city's geometry.
    rep.key = NavMeshBuilder::CacheKey(input, s);

    NavMeshData data;
    bool loaded = false;
    if (s.useCache) {
        rep.cacheUsed = true;
        rep.cache = NavMeshCache::Load(rep.key, data);
        if (rep.cache == NavCacheResult::Hit) {
            // Load takes the data over and clears the current mesh first, even when it then
            // refuses the new one.
            loaded = Load(std::move(data));
            if (!loaded) {
                Log::Warning("Navigation: the cached mesh was refused by Detour; rebuilding");
                rep.cache = NavCacheResult::Stale;
            } else {
                rep.fromCache = true;
            }
        }
    }
    // The shipped file must carry the same key, so it is used only while geometry and settings
    // match those it was made from. This step does not depend on useCache, and its result is not
    // copied to the cache.
    if (!loaded && !shippedPath_.empty()) {
        NavMeshData shipped;
        if (NavMeshCache::LoadFile(shippedPath_, rep.key, shipped) == NavCacheResult::Hit) {
            loaded = Load(std::move(shipped));
            // fromCache is set here too: it means that no build was needed, and fromShipped tells
            // the two sources apart.
            rep.fromCache = loaded;
            rep.fromShipped = loaded;
            if (!loaded)
                Log::Warning("Navigation: the shipped mesh " + shippedPath_ +
                             " was refused by Detour; building");
        }
    }
    if (!loaded) {
        // A refused cache entry has been moved from, so the builder starts with an empty object.
        data = NavMeshData{};
        if (!NavMeshBuilder::Build(input, s, data, &rep.error, &rep.stats)) {
            Clear();
            report_ = rep;
            return false;
        }
        // Has to happen before Load, which moves the tiles away. The result is ignored because a
        // failed write only costs another build later.
        if (s.useCache)
            NavMeshCache::Store(rep.key, data);
        if (!Load(std::move(data))) {
            rep.error = "Detour refused the built mesh";
            Log::Error("Navigation: " + rep.error);
            // Load can also fail after mesh and query are in place, when the crowd cannot be
            // created; this removes them again.
            Clear();
            report_ = rep;
            return false;
        }
    }
    rep.ok = true;
    // Read from data_, since the local data was moved into it.
    rep.tiles = static_cast<int>(data_.tiles.size());
    rep.polygons = data_.polygonCount();
    rep.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    report_ = rep;
    return true;
}

// Gives the on-disk form under the key of the last report, or an empty string without a mesh.
std::string NavigationWorld::SerializedMesh() const {
    return mesh_ ? NavMeshCache::Serialize(report_.key, data_) : std::string();
}

// Agents stay registered and only lose their crowd slot, so the next Load can place them again.
// The tile bytes in data_ go last because the mesh points into them.
void NavigationWorld::Clear() {
    for (NavMeshAgent* a : agents_) {
        a->crowdIndex_ = -1;
        a->onMesh_ = false;
    }
    crowd_.reset();
    crowdCapacity_ = 0;
    query_.reset();
    mesh_.reset();
    data_ = NavMeshData{};
}

// The tiles are moved into data_ before Detour sees them, since addTile keeps pointers to the
// bytes. For the same reason data_.tiles must not change while the mesh exists.
bool NavigationWorld::Load(NavMeshData data) {
    Clear();
    data_ = std::move(data);
    dtNavMeshParams p{};
    dtVcopy(p.orig, data_.origin);
    // The fallbacks keep the parameters positive for data without tiles.
    p.tileWidth = data_.tileWidth > 0 ? data_.tileWidth : 1.0f;
    p.tileHeight = data_.tileHeight > 0 ? data_.tileHeight : 1.0f;
    p.maxTiles = std::max(1, data_.maxTiles);
    p.maxPolys = std::max(1, data_.maxPolysPerTile);
    std::unique_ptr<dtNavMesh, MeshDel> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&p))) {
        data_ = NavMeshData{};
        return false;
    }
    for (auto& tile : data_.tiles) {
        // The blobs stay owned by data_ (no DT_TILE_FREE_DATA); Detour links them in place.
        if (dtStatusFailed(
                mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr))) {
            // The mesh is freed before the bytes its earlier tiles point to.
            mesh.reset();
            data_ = NavMeshData{};
            return false;
        }
    }
    std::unique_ptr<dtNavMeshQuery, QueryDel> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        mesh.reset();
        data_ = NavMeshData{};
        return false;
    }
    mesh_ = std::move(mesh);
    query_ = std::move(query);
    // Sized for all registered agents at once, so that placing them below does not make the crowd
    // grow step by step.
    if (!EnsureCrowd(static_cast<int>(agents_.size())))
        return false;
    // Works on a copy, so the loop does not depend on agents_ staying unchanged. An agent too far
    // from the mesh stays registered without a slot.
    const std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* a : agents)
        Place(a, a->transform()->position());
    return true;
}

// A dtCrowd has a fixed capacity, so growing means making a new one and moving the agents over.
// Capacity doubles from 64: the 65th active agent leads to 128. When creation fails, the old crowd
// is gone too and the agents are off the mesh.
bool NavigationWorld::EnsureCrowd(int needed) {
    if (!mesh_)
        return false;
    if (crowd_ && needed <= crowdCapacity_)
        return true;
    int cap = std::max(kMinCrowd, crowdCapacity_);
    while (cap < needed)
        cap *= 2;
    // A bigger crowd: re-add the agents already on the mesh where they stand.
    struct Saved {
        NavMeshAgent* agent;
        Vector3 pos, vel;
    };
    std::vector<Saved> saved;
    if (crowd_)
        for (NavMeshAgent* a : agents_)
            if (a->crowdIndex_ >= 0) {
                const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
                saved.push_back({a, V(ag->npos), V(ag->vel)});
                // The index belongs to the old crowd. If it were kept, Place would remove
                // whichever agent holds that slot in the new one.
                a->crowdIndex_ = -1;
                a->onMesh_ = false;
            }
    std::unique_ptr<dtCrowd, CrowdDel> crowd(dtAllocCrowd());
    // Largest agent radius the crowd is laid out for: 2 m for a radius of 0.5, 4 m for a radius of
    // 1.
    const float maxRadius = std::max(2.0f, settings_.agentRadius * 4.0f);
    if (!crowd || !crowd->init(cap, maxRadius, mesh_.get())) {
        Log::Error("Navigation: could not create a crowd of " + std::to_string(cap) + " agents");
        crowd_.reset();
        crowdCapacity_ = 0;
        return false;
    }
    SetAvoidanceParams(*crowd);
    crowd_ = std::move(crowd);
    // Must be set before the loop below: Place calls EnsureCrowd again, which then returns at once
    // because the capacity is sufficient.
    crowdCapacity_ = cap;
    for (const Saved& s : saved) {
        // A newly added agent starts at rest, so the saved velocity is put back to let it keep
        // moving.
        if (Place(s.agent, s.pos) && s.agent->crowdIndex_ >= 0)
            dtVcopy(crowd_->getEditableAgent(s.agent->crowdIndex_)->vel, F(s.vel));
    }
    return true;
}

// Looks for the closest mesh point within ext, the half size of a box around pos. On failure ref
// is 0 and nearest is left untouched.
bool NavigationWorld::FindNearest(const Vector3& pos, const Vector3& ext, unsigned int& ref,
                                  Vector3& nearest) const {
    ref = 0;
    if (!query_ || !IsFinite(pos))
        return false;
    float out[3];
    dtPolyRef r = 0;
    // Detour reports success with a zero reference when no polygon was found, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(F(pos), F(ext), filter_.get(), &r, out)) || r == 0)
        return false;
    // Detour returns the nearest point of any polygon whose bounds touch the box, which can
    // lie far outside it; only points inside the box count.
    const Vector3 p = V(out);
    if (std::fabs(p.x - pos.x) > ext.x || std::fabs(p.y - pos.y) > ext.y ||
        std::fabs(p.z - pos.z) > ext.z)
        return false;
    ref = r;
    nearest = p;
    return true;
}

// Registering twice adds no second entry but places the agent again. Without a mesh the agent just
// waits in the list until Load places it.
void NavigationWorld::Register(NavMeshAgent* a) {
    if (std::find(agents_.begin(), agents_.end(), a) == agents_.end())
        agents_.push_back(a);
    a->world_ = this;
    const Vector3 at = a->transform()->position();
    if (mesh_ && !Place(a, at)) {
        char where[96];
        std::snprintf(where, sizeof where, " at (%.1f, %.1f, %.1f)", at.x, at.y, at.z);
        Log::Warning("NavMeshAgent '" + a->name() + "'" + where +
                     " is not close enough to the navigation mesh to be placed");
    }
}

// The crowd slot is given back first; otherwise the crowd would go on simulating an agent nobody
// refers to.
void NavigationWorld::Unregister(NavMeshAgent* a) {
    RemoveFromCrowd(a);
    std::erase(agents_, a);
    a->world_ = nullptr;
}

void NavigationWorld::RemoveFromCrowd(NavMeshAgent* a) {
    if (crowd_ && a->crowdIndex_ >= 0)
        crowd_->removeAgent(a->crowdIndex_);
    a->crowdIndex_ = -1;
    a->onMesh_ = false;
}

// Snaps the agent to the mesh near pos and gives it a new crowd slot. Any old slot is released
// first, so after a failure the agent is off the mesh, not at its former place.
bool NavigationWorld::Place(NavMeshAgent* a, const Vector3& pos) {
    RemoveFromCrowd(a);
    a->braking_ = false;
    if (!mesh_)
        return false;
    // Half size of the search box: radius 0.5 and height 2 give 1 m sideways and 2 m up and down.
    const float h = std::max(2.0f * a->radius_, 0.5f);
    const float v = std::max(a->height_, 1.0f);
    unsigned int ref = 0;
    Vector3 nearest;
    if (!FindNearest(pos, Vector3(h, v, h), ref, nearest))
        return false;
    // The agent itself was removed above and is not counted, hence the extra one when asking for
    // room.
    int active = 0;
    for (NavMeshAgent* o : agents_)
        active += o->crowdIndex_ >= 0;
    if (!EnsureCrowd(active + 1))
        return false;
    dtCrowdAgentParams params{};
    a->FillParams(params);
    a->crowdIndex_ = crowd_->addAgent(F(nearest), &params);
    if (a->crowdIndex_ < 0)
        return false;
    const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
    // addAgent does its own polygon search, which can fail although the one above succeeded. The
    // slot is taken by then and has to be returned.
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        RemoveFromCrowd(a);
        return false;
    }
    a->onMesh_ = true;
    a->warned_ = false;
    if (a->updatePosition_) {
        a->transform()->SetPosition(nearest);
        // Remembers the state after this write, so Step can tell it from a move made by other
        // code. The position is read back because it may differ slightly from the value set.
        a->writtenVersion_ = a->transform()->version();
        a->writtenPosition_ = a->transform()->position();
    }
    // A new slot has no target, so the destination is requested again. It is forgotten if no mesh
    // lies near it.
    if (a->hasDestination_) {
        unsigned int tref = 0;
        Vector3 tpos;
        const Vector3 ext(std::max(2.0f * a->radius_, 2.0f), std::max(a->height_, 4.0f),
                          std::max(2.0f * a->radius_, 2.0f));
        if (FindNearest(a->destination_, ext, tref, tpos))
            crowd_->requestMoveTarget(a->crowdIndex_, tref, F(tpos));
        else
            a->hasDestination_ = false;
    }
    return true;
}

// Takes over outside moves first, so the crowd advances from the new positions, and calls
// AfterStep once the crowd is up to date.
void NavigationWorld::Step(float dt) {
    if (!crowd_ || agents_.empty())
        return;
    // Transforms moved by game code (a pool placing an object, a script teleporting it)
    // take the agent along, keeping its destination.
    const std::vector<NavMeshAgent*> agents = agents_;
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex_ < 0 || !a->updatePosition_)
            continue;
        if (a->transform()->version() == a->writtenVersion_)
            continue;
        // Turning the object (facing a target) is not a move.
        const Vector3 now = a->transform()->position();
        // Recorded for a mere turn as well, so the same change is not examined again next frame.
        a->writtenVersion_ = a->transform()->version();
        // The limit is a squared distance, so moves up to 1 mm are ignored.
        if (SqrMagnitude(now - a->writtenPosition_) > 1e-6f) {
            a->writtenPosition_ = now;
            Place(a, now);
        }
    }
    // With zero time, moved agents have still been placed above, but nothing is simulated. The
    // negated test also stops on NaN.
    if (!(dt > 0))
        return;
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_)
        a->AfterStep(dt);
}

// Finds the closest mesh point within maxDistance; hit is reset first and stays empty on failure.
// The normal is simply up, not measured from the surface.
bool NavigationWorld::SamplePosition(const Vector3& source, NavMeshHit& hit,
                                     float maxDistance) const {
    hit = NavMeshHit{};
    if (!query_ || !(maxDistance >= 0) || !std::isfinite(maxDistance))
        return false;
    unsigned int ref = 0;
    Vector3 p;
    if (!FindNearest(source, Vector3(maxDistance), ref, p))
        return false;
    // The search covers a box, whose corners lie beyond maxDistance: with a limit of 1, a point
    // 0.9 away in both x and z is 1.27 away and is rejected.
    const float d = Magnitude(p - source);
    if (d > maxDistance)
        return false;
    hit.position = p;
    hit.normal = Vec3::up;
    hit.distance = d;
    hit.hit = true;
    return true;
}

// Returns true when the way is blocked, and also when no answer is possible, such as without a
// mesh or with the source off it. hit.hit is set only when an edge was really met.
bool NavigationWorld::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) const {
    hit = NavMeshHit{};
    hit.position = source;
    if (!query_ || !IsFinite(target))
        return true;
    unsigned int ref = 0;
    Vector3 start;
    if (!FindNearest(source,
                     Vector3(settings_.agentRadius * 2 + 0.5f, settings_.agentHeight,
                             settings_.agentRadius * 2 + 0.5f),
                     ref, start))
        return true;
    float t = 0;
    float normal[3] = {0, 0, 0};
    dtPolyRef path[kMaxPath];
    int n = 0;
    if (dtStatusFailed(query_->raycast(ref, F(start), F(target), filter_.get(), &t, normal, path,
                                       &n, kMaxPath)))
        return true;
    // Detour returns a very large t when the ray reaches the target, otherwise the fraction of the
    // way to the wall.
    if (t > 1.0f) {
        // Reached: report the target lifted onto the last polygon's surface.
        Vector3 end = target;
        float h = 0;
        if (n > 0 && dtStatusSucceed(query_->getPolyHeight(path[n - 1], F(target), &h)))
            end.y = h;
        hit.position = end;
        hit.distance = Magnitude(end - start);
        return false;
    }
    // From x = 0 to x = 10 with t = 0.3 the hit lies at x = 3. The height on this straight line
    // may miss the floor, so the last polygon's height replaces it where available.
    hit.position = start + (target - start) * t;
    float h = 0;
    if (n > 0 && dtStatusSucceed(query_->getPolyHeight(path[n - 1], F(hit.position), &h)))
        hit.position.y = h;
    hit.normal = V(normal);
    hit.distance = Magnitude(hit.position - start);
    hit.hit = true;
    return true;
}

// Snaps both ends to the mesh, finds the polygons between them and reduces those to corner points.
// False means no path at all; a route that ends early still returns true, with partial status.
bool NavigationWorld::CalculatePath(const Vector3& source, const Vector3& target,
                                    NavMeshPath& path) const {
    path.ClearCorners();
    if (!query_)
        return false;
    const Vector3 ext(settings_.agentRadius * 2 + 0.5f, settings_.agentHeight,
                      settings_.agentRadius * 2 + 0.5f);
    unsigned int sref = 0, eref = 0;
    Vector3 s, e;
    if (!FindNearest(source, ext, sref, s) || !FindNearest(target, ext, eref, e))
        return false;
    dtPolyRef polys[kMaxPath];
    int n = 0;
    if (dtStatusFailed(
            query_->findPath(sref, eref, F(s), F(e), filter_.get(), polys, &n, kMaxPath)) ||
        n == 0)
        return false;
    Vector3 end = e;
    // When the target cannot be reached, findPath ends at the polygon closest to it. The end point
    // is moved onto that polygon so the last corner lies on the route.
    if (polys[n - 1] != eref) {
        float c[3];
        if (dtStatusSucceed(query_->closestPointOnPoly(polys[n - 1], F(e), c, nullptr)))
            end = V(c);
    }
    // Three floats per corner.
    float corners[kMaxPath * 3];
    int nc = 0;
    if (dtStatusFailed(query_->findStraightPath(F(s), F(end), polys, n, corners, nullptr, nullptr,
                                                &nc, kMaxPath)))
        return false;
    for (int i = 0; i < nc; ++i)
        path.corners.push_back(V(&corners[3 * i]));
    path.status =
        polys[n - 1] == eref ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    return true;
}

// Draws surface triangles, then polygon edges, then the upcoming corners of each agent in the
// crowd.
void NavigationWorld::DrawDebug(INavMeshDebugDraw& draw, const NavDebugColors& colors) const {
    if (!mesh_)
        return;
    const dtNavMesh& m = *mesh_;
    for (int i = 0; i < m.getMaxTiles(); ++i) {
        const dtMeshTile* tile = m.getTile(i);
        if (!tile || !tile->header)
            continue;
        for (int j = 0; j < tile->header->polyCount; ++j) {
            const dtPoly& p = tile->polys[j];
            const dtPolyDetail& pd = tile->detailMeshes[j];
            // Detail triangles number the polygon's own vertices first and the extra ones after
            // them: with 4 polygon vertices, index 5 is the second extra vertex, at vertBase + 1.
            auto vert = [&](unsigned char idx) {
                return idx < p.vertCount
                           ? V(&tile->verts[p.verts[idx] * 3])
                           : V(&tile->detailVerts[(pd.vertBase + idx - p.vertCount) * 3]);
            };
            for (int t = 0; t < pd.triCount; ++t) {
                // Each detail triangle takes four bytes, three vertex indices and one of edge
                // flags, hence the factor 4.
                const unsigned char* tri =
                    &tile->detailTris[(pd.triBase + static_cast<unsigned>(t)) * 4];
                draw.Triangle(vert(tri[0]), vert(tri[1]), vert(tri[2]), colors.surface);
            }
            for (int k = 0; k < p.vertCount; ++k) {
                bool connected = false;
                for (unsigned int l = p.firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
                    if (tile->links[l].edge == k)
                        connected = true;
                // Zero means no neighbour; inside a tile the value is the neighbour's index plus
                // one. For polygon 5 a value of 3 means polygon 2, which has already drawn the
                // edge.
                const unsigned short nei = p.neis[k];
                // Inner edges between polygons of one tile are drawn from one side only.
                if (connected && !(nei & DT_EXT_LINK) && nei != 0 && nei - 1 < j)
                    continue;
                const Vector3 a = V(&tile->verts[p.verts[k] * 3]);
                const Vector3 b = V(&tile->verts[p.verts[(k + 1) % p.vertCount] * 3]);
                draw.Line(a, b, connected ? colors.innerEdge : colors.outerEdge);
            }
        }
    }
    if (!crowd_)
        return;
    for (const NavMeshAgent* a : agents_) {
        if (a->crowdIndex_ < 0)
            continue;
        const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_);
        Vector3 prev = V(ag->npos);
        for (int c = 0; c < ag->ncorners; ++c) {
            const Vector3 next = V(&ag->cornerVerts[3 * c]);
            draw.Line(prev, next, colors.agentPath);
            prev = next;
        }
    }
}

bool NavMesh::SamplePosition(const Vector3& source, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    NavigationWorld* w = NavigationWorld::Active();
    return w && w->SamplePosition(source, hit, maxDistance);
}

// Without a world the ray counts as blocked, the same answer a world without a mesh gives.
bool NavMesh::Raycast(const Vector3& source, const Vector3& target, NavMeshHit& hit) {
    NavigationWorld* w = NavigationWorld::Active();
    if (!w) {
        hit = NavMeshHit{};
        hit.position = source;
        return true;
    }
    return w->Raycast(source, target, hit);
}

bool NavMesh::CalculatePath(const Vector3& source, const Vector3& target, NavMeshPath& path) {
    // Cleared here as well, so no old corners remain when there is no active world.
    path.ClearCorners();
    NavigationWorld* w = NavigationWorld::Active();
    return w && w->CalculatePath(source, target, path);
}

}  // namespace Engine
