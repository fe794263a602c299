// The city at five stars, headless, and its floor in the same run.
//
// BM_CityFrame_FiveStars: one frame of the "city" district as the runner plays it (input, UI,
// silent audio, the null renderer that still culls and batches, physics, navigation, every
// component), with the traffic at its limits and the five-star police force chasing the pig.
// BM_CityRawStep_FiveStars: the floor. The same city is brought to the same state, then every
// collider and rigid body of the scene is copied into a bare Bullet world (same shapes, poses,
// masses, kinematic and trigger flags, velocities) and every navigation agent into a bare
// DetourCrowd on the same mesh (same parameters and destinations); a frame is the crowd update,
// the agents' bodies following their agents, and the fixed 0.02 s physics steps.
//
//   build/release/bench/bench_city --benchmark_filter=FiveStars
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "LevelMessage.h"
#include "content/Content.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshCache.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInput.h"
#include "game/Game/Player/CharacterStats.h"
#include "game/Game/Police/PoliceController.h"
#include "game/Game/Population/TrafficController.h"

namespace {

using namespace Engine;
using Quorvale::Game::CharacterStats;
using Quorvale::Game::PoliceController;
using Quorvale::Game::TrafficController;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFixed = 0.02f;

// The city loaded and played until the traffic and the five-star police are at their limits;
// the pig is kept alive so that the police keep hunting it.
struct FiveStarCity {
    // The pointers below are borrowed from the scene loaded into this runtime and nothing here
    // deletes them.
    Runtime rt;
    PoliceController* police = nullptr;
    CharacterStats* pig = nullptr;
    std::vector<TrafficController*> traffic;

    // Brings the city to the measured state in a fixed order: an emptied data directory and a
    // fixed random seed first, then the systems and the content, then the scene. A missing police
    // controller leaves police null, which is what the benchmarks test before they call Count.
    explicit FiveStarCity(benchmark::State& state) {
        const auto dir = std::filesystem::temp_directory_path() / "snout-bench-city-fivestars";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        Paths::SetDataDirOverride(dir.string());
        Log::SetStderrLevel(LogLevel::Error);
        Random::InitState(17);
        Audio::Initialize(true);
        SoundLibrary::LoadFolder("Sounds");
        AudioSystem::Ensure();
        InputSystem::Ensure();
        UI::InstallSystems(rt);
        rt.AddSystem<Render::RenderSystem>(Render::CreateNullRenderer(), nullptr)
            ->SetFrameSize(1280, 720);
        Content::RegisterAll();
        SceneManager::LoadScene("city");
        // A frame of zero length runs between the load and the lookups, so no game time has passed
        // when the controllers and the pig are searched for.
        rt.Tick(0);
        police = FindObjectOfType<PoliceController>();
        pig = FindObjectOfType<CharacterStats>();
        traffic = FindObjectsOfType<TrafficController>();
        if (!police) {
            state.SkipWithError("the city has no police controller");
            return;
        }
        // The wait goes through this struct's own Tick, so the pig's health is refilled during
        // these frames too.
        if (!CityBench::CloseLevelMessage([this] { Tick(); })) {
            state.SkipWithError("the level message stays open");
            return;
        }
        // At 60 frames a second the loop below runs 1,800 ticks before Full() is first asked and
        // stops after 10,800 at the latest. Running out of time is no error: the benchmark goes on
        // with the population it has, and Count reports it.
        police->SetStars(5);
        // The spawners fill over game time: half a minute at least, three at most.
        for (int i = 0; i < 60 * 180 && (i < 60 * 30 || !Full()); ++i)
            Tick();
        for (int i = 0; i < 120; ++i)  // a couple of seconds at the limits
            Tick();
    }
    // The body runs before the members are destroyed, so audio shuts down while rt still exists.
    // The temporary directory stays on disk until the next constructor empties it.
    ~FiveStarCity() {
        Audio::Shutdown();
        Paths::SetDataDirOverride("");
    }
    // True once no traffic controller is below its own limit and the police have reached theirs.
    // With no traffic controllers the police alone decide. Police must not be null here.
    bool Full() const {
        for (const auto* t : traffic)
            if (static_cast<int>(t->SpawnedObjects().size()) < t->maxObjectCount)
                return false;
        return static_cast<int>(police->SpawnedObjects().size()) >= police->maxObjectCount;
    }
    // Health is refilled after the frame, so damage taken in one frame does not add up with that
    // of the next. A city without a pig still ticks.
    void Tick() {
        rt.Tick(kFrame);
        if (pig)
            pig->SetHealth(pig->MaxHealth());
    }
    // Called before the timed loop, so the traffic, police and star counters describe the city as
    // timing begins and not as it ends. Traffic is the sum over the controllers.
    void Count(benchmark::State& state) const {
        double population = 0;
        for (const auto* t : traffic)
            population += static_cast<double>(t->SpawnedObjects().size());
        state.counters["traffic"] = population;
        state.counters["police"] = static_cast<double>(police->SpawnedObjects().size());
        state.counters["stars"] = police->StarCount();
    }
};

void BM_CityFrame_FiveStars(benchmark::State& state) {
    FiveStarCity city(state);
    if (!city.police)
        return;
    city.Count(state);
    int paused = 0;
    for (auto _ : state) {
        city.Tick();
        // The time scale is read after the tick, so a frame in which the game pauses itself
        // already counts as paused.
        paused += Time::timeScale() == 0 ? 1 : 0;
    }
    // Frames of a stopped world (a message, the end of the level) would flatter the figure.
    state.counters["paused_frames"] = paused;
    // Unlike the counters from Count, these two are taken after the last frame, outside the timed
    // loop.
    state.counters["agents"] = static_cast<double>(FindObjectsOfType<NavMeshAgent>().size());
    state.counters["colliders"] = static_cast<double>(FindObjectsOfType<Collider>().size());
}
// The fixed count spares the library its trial runs with growing iteration counts, which would
// load and fill the city again each time. 3,000 frames are 50 seconds of game time.
BENCHMARK(BM_CityFrame_FiveStars)->Unit(benchmark::kMillisecond)->Iterations(3000);

// The scene's bodies and agents on the bare engines.
struct RawCity {
    // The order of these members matters: the dispatcher points to config and the world to the
    // four parts above it. They are built top down and destroyed bottom up, so the world goes
    // before its parts.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // Bullet holds plain pointers to shapes, triangle arrays, motion states and bodies, so these
    // vectors own them for as long as the world uses them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    // Holds the tile bytes that the navigation mesh reads in place, so it must outlive mesh.
    NavMeshData navData;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;
    struct Agent {
        int index;
        btCollisionObject* body;  // the kinematic body that follows it, or null
    };
    std::vector<Agent> agents;
    int dynamicBodies = 0;

    // The vectors are destroyed before the world, so the bodies have to leave it here, while both
    // still exist. The crowd and the query go before the mesh they point to. Detour's free
    // functions accept null, which covers a CopyAgents that gave up early.
    ~RawCity() {
        for (auto& o : objects) {
            if (auto* rb = btRigidBody::upcast(o.get()))
                world.removeRigidBody(rb);
            else
                world.removeCollisionObject(o.get());
        }
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Builds the Bullet shape for a collider at world scale s and keeps it in shapes; the caller
    // only borrows it. Returns null for a kind not handled here and for a mesh without triangles,
    // and CopyBodies then skips the collider.
    btCollisionShape* ShapeOf(const Collider& c, const Vector3& s) {
        btCollisionShape* shape = nullptr;
        if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
            // Bullet takes half extents, which must not be negative. A size of (2, 4, 2) under the
            // mirrored scale (1, -1, 1) gives (1, 2, 1).
            const Vector3 h = glm::abs(box->size() * s) * 0.5f;
            shape = new btBoxShape(btVector3(h.x, h.y, h.z));
        } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale
            // (1, 2, 3) becomes 1.5.
            const float k = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            shape = new btSphereShape(sphere->radius() * k);
        } else if (const auto* cap = dynamic_cast<const CapsuleCollider*>(&c)) {
            const int axis = cap->direction();
            const float along = std::abs(s[axis]);
            // Length scales with the capsule's own axis, radius with the larger of the other two.
            // Bullet's height leaves out the round caps. For radius 0.5, height 2, axis 1 and
            // scale (2, 3, 1), r is 1 and the cylinder 6 - 2 = 4. A capsule shorter than its two
            // caps gets a cylinder of 0.
            const float across = std::max(std::abs(s[(axis + 1) % 3]), std::abs(s[(axis + 2) % 3]));
            const float r = cap->radius() * across;
            const float cylinder = std::max(cap->height() * along - 2 * r, 0.0f);
            shape = axis == 0   ? static_cast<btCollisionShape*>(new btCapsuleShapeX(r, cylinder))
                    : axis == 2 ? static_cast<btCollisionShape*>(new btCapsuleShapeZ(r, cylinder))
                                : static_cast<btCollisionShape*>(new btCapsuleShape(r, cylinder));
        } else if (const auto* mc = dynamic_cast<const MeshCollider*>(&c)) {
            const auto& m = mc->sharedMesh();
            if (!m || m->triangleCount() == 0)
                return nullptr;
            // The array keeps pointers into the game mesh's own index and vertex buffers instead
            // of copying them, so the city must outlive this object. The casts are there because
            // Bullet's constructor takes non-const pointers.
            auto array = std::make_unique<btTriangleIndexVertexArray>(
                m->triangleCount(), const_cast<int*>(m->indices().data()), 3 * sizeof(int),
                static_cast<int>(m->vertices().size()), const_cast<float*>(&m->vertices()[0].x),
                sizeof(Vector3));
            auto* bvh = new btBvhTriangleMeshShape(array.get(), true);
            meshes.push_back(std::move(array));
            // The tree is built over unscaled vertices and the scale sits in this wrapper, which
            // does not own the tree. Hence two entries in shapes: the tree here and the wrapper
            // below.
            shape = new btScaledBvhTriangleMeshShape(bvh, btVector3(s.x, s.y, s.z));
            shapes.emplace_back(bvh);
        }
        if (shape)
            shapes.emplace_back(shape);
        return shape;
    }

    // Every collider in the world: statics and triggers as collision objects, a rigid body's
    // colliders each as a body of its own that carries the body's mass and velocity.
    void CopyBodies() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (Collider* c : FindObjectsOfType<Collider>()) {
            if (!c->isInWorld())
                continue;
            const Transform& t = *c->gameObject()->transform();
            // The centre is in the collider's local space, so it is scaled, then rotated, then
            // moved. Centre (0, 1, 0) at scale 2, unrotated, on an object at (5, 0, 0) lands at
            // (5, 2, 0).
            const Vector3 at = t.position() + t.rotation() * (c->center() * t.lossyScale());
            btCollisionShape* shape = ShapeOf(*c, t.lossyScale());
            if (!shape)
                continue;
            const Quaternion q = t.rotation();
            const btTransform pose(btQuaternion(q.x, q.y, q.z, q.w), btVector3(at.x, at.y, at.z));
            Rigidbody* rb = c->attachedRigidbody();
            if (!rb || c->isTrigger()) {
                auto obj = std::make_unique<btCollisionObject>();
                obj->setCollisionShape(shape);
                obj->setWorldTransform(pose);
                int flags = obj->getCollisionFlags();
                // Bullet still finds the overlaps of such an object but pushes nothing apart.
                // BodyAt also relies on this flag to pass over triggers.
                if (c->isTrigger())
                    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                if (rb)
                    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                else
                    flags |= btCollisionObject::CF_STATIC_OBJECT;
                obj->setCollisionFlags(flags);
                world.addCollisionObject(obj.get());
                objects.push_back(std::move(obj));
                continue;
            }
            // A kinematic body gets mass 0 and keeps the zero inertia, because Bullet must not
            // move it by forces.
            const bool kinematic = rb->isKinematic();
            btVector3 inertia(0, 0, 0);
            if (!kinematic)
                shape->calculateLocalInertia(rb->mass(), inertia);
            motions.push_back(std::make_unique<btDefaultMotionState>(pose));
            btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : rb->mass(),
                                                          motions.back().get(), shape, inertia);
            info.m_linearDamping = std::min(rb->drag() * kFixed, 1.0f);
            info.m_angularDamping = std::min(rb->angularDrag() * kFixed, 1.0f);
            auto body = std::make_unique<btRigidBody>(info);
            if (kinematic) {
                // Set before the body joins the world, since addRigidBody chooses the collision
                // group by these flags. Frame moves such bodies from outside, so they must never
                // fall asleep.
                body->setCollisionFlags(body->getCollisionFlags() |
                                        btCollisionObject::CF_KINEMATIC_OBJECT);
                body->setActivationState(DISABLE_DEACTIVATION);
            } else {
                const Vector3 v = rb->velocity(), w = rb->angularVelocity();
                body->setLinearVelocity(btVector3(v.x, v.y, v.z));
                body->setAngularVelocity(btVector3(w.x, w.y, w.z));
                if (rb->IsSleeping())
                    body->setActivationState(ISLAND_SLEEPING);
                if (!rb->useGravity())
                    body->setGravity(btVector3(0, 0, 0));
                // Counts bodies made, not rigid bodies of the scene: one with three colliders adds
                // three, each with the full mass and free of the others.
                ++dynamicBodies;
            }
            world.addRigidBody(body.get());
            objects.push_back(std::move(body));
        }
    }

    // Finds the solid kinematic body whose origin lies nearest to p and closer than 1.5 units, or
    // null. It searches objects, so CopyBodies must have run first.
    btCollisionObject* BodyAt(const Vector3& p) const {
        btCollisionObject* best = nullptr;
        float bestD = 1.5f;
        for (const auto& o : objects) {
            if (!o->isKinematicObject() || o->hasContactResponse() == false)
                continue;
            const btVector3& b = o->getWorldTransform().getOrigin();
            const float d = (btVector3(p.x, p.y, p.z) - b).length();
            if (d < bestD) {
                bestD = d;
                best = o.get();
            }
        }
        return best;
    }

    // Rebuilds the navigation mesh from its serialized form, then the query and the crowd on top
    // of it, then adds the agents. On false the benchmark is already marked as skipped and crowd
    // is still null, so Frame must not be called.
    bool CopyAgents(benchmark::State& state) {
        NavigationWorld* nav = NavigationWorld::Active();
        if (!nav || !nav->isBuilt() ||
            !NavMeshCache::Deserialize(nav->SerializedMesh(), nav->lastBuild().key, navData)) {
            state.SkipWithError("no navigation mesh to copy");
            return false;
        }
        dtNavMeshParams p{};
        for (int i = 0; i < 3; ++i)
            p.orig[i] = navData.origin[i];
        p.tileWidth = navData.tileWidth;
        p.tileHeight = navData.tileHeight;
        p.maxTiles = navData.maxTiles;
        p.maxPolys = navData.maxPolysPerTile;
        mesh = dtAllocNavMesh();
        mesh->init(&p);
        // With flags of 0 Detour does not take over the tile memory, and navData goes on owning
        // it.
        for (auto& tile : navData.tiles)
            mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        const auto live = FindObjectsOfType<NavMeshAgent>();
        float maxRadius = 0.5f;
        for (const auto* a : live)
            maxRadius = std::max(maxRadius, a->radius());
        crowd = dtAllocCrowd();
        // The crowd gets at least one slot even when the city has no agents, and a radius bound no
        // smaller than that of its widest agent.
        crowd->init(std::max(static_cast<int>(live.size()), 1), maxRadius, mesh);
        // Read the three arrays by column: level 0 samples with 5 divisions, 2 rings and depth 1,
        // level 3 with 7, 3 and 3, so a higher level costs more.
        const unsigned char divs[] = {5, 5, 7, 7}, rings[] = {2, 2, 2, 3}, depth[] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i) {
            // Slot 0 serves as the template. The first pass changes it, but only in the four
            // fields that each pass sets again.
            dtObstacleAvoidanceParams op = *crowd->getObstacleAvoidanceParams(0);
            op.velBias = 0.5f;
            op.adaptiveDivs = divs[i];
            op.adaptiveRings = rings[i];
            op.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &op);
        }
        // These are half extents: a search reaches 2 units sideways and 4 up or down from the
        // point.
        const float ext[3] = {2, 4, 2};
        for (const NavMeshAgent* a : live) {
            if (!a->isOnNavMesh())
                continue;
            dtCrowdAgentParams ap{};
            ap.radius = a->radius();
            ap.height = a->height();
            ap.maxAcceleration = a->acceleration();
            // A stopped agent keeps its slot in the crowd and its share of the work, but cannot
            // move.
            ap.maxSpeed = a->isStopped() ? 0.0f : a->speed();
            // Both ranges grow with the radius: 0.5 gives 6 and 15. The floor of 0.1 keeps them at
            // 1.2 and 3 for an agent with almost no radius.
            ap.collisionQueryRange = std::max(a->radius(), 0.1f) * 12.0f;
            ap.pathOptimizationRange = std::max(a->radius(), 0.1f) * 30.0f;
            ap.separationWeight = 2.0f;
            ap.updateFlags =
                DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
            const auto avoid = a->obstacleAvoidanceType();
            if (avoid != ObstacleAvoidanceType::None)
                ap.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            // The setting less one is the index of a level set above, so 1 picks level 0 and 4
            // picks level 3. None must not become -1; its 0 has no effect because the avoidance
            // flag is off.
            ap.obstacleAvoidanceType = static_cast<unsigned char>(
                avoid == ObstacleAvoidanceType::None ? 0 : static_cast<int>(avoid) - 1);
            const Vector3 at = a->gameObject()->transform()->position();
            const float pos[3] = {at.x, at.y, at.z};
            dtPolyRef ref = 0;
            float on[3];
            query->findNearestPoly(pos, ext, &filter, &ref, on);
            const int index = crowd->addAgent(on, &ap);
            if (index < 0)
                continue;
            const Vector3 to = a->destination();
            const float target[3] = {to.x, to.y, to.z};
            dtPolyRef targetRef = 0;
            float targetOn[3];
            query->findNearestPoly(target, ext, &filter, &targetRef, targetOn);
            // An agent whose destination has no polygon in reach still joins the crowd, just
            // without a move request.
            if (targetRef)
                crowd->requestMoveTarget(index, targetRef, targetOn);
            // Body origins are collider centres, so the search starts at half the agent's height
            // above its feet: height 2 at the origin asks at (0, 1, 0).
            agents.push_back({index, BodyAt(at + Vector3(0, a->height() * 0.5f, 0))});
        }
        return true;
    }

    float accumulator = 0;
    void Frame() {
        crowd->update(kFrame, nullptr);
        for (const Agent& a : agents) {
            if (!a.body)
                continue;
            const dtCrowdAgent* ag = crowd->getAgent(a.index);
            btTransform t = a.body->getWorldTransform();
            // The agent's position lies on the ground and the body's origin at its centre, so x
            // and z follow the agent while the body keeps its own height.
            t.setOrigin(btVector3(ag->npos[0], t.getOrigin().y(), ag->npos[2]));
            // Bullet reads a kinematic body's pose from its motion state at each step, so the new
            // pose has to be written there; one set on the body alone would be overwritten.
            if (auto* rb = btRigidBody::upcast(a.body); rb && rb->getMotionState())
                rb->getMotionState()->setWorldTransform(t);
            else
                a.body->setWorldTransform(t);
        }
        accumulator += kFrame;
        while (accumulator >= kFixed) {
            // Zero substeps make Bullet take exactly one step of the given length, because this
            // loop already does the accumulating. The first frame leaves 0.0167 and takes no step;
            // the second reaches 0.0333, takes one and keeps 0.0133. Over time that is about five
            // steps in six frames.
            world.stepSimulation(kFixed, 0, kFixed);
            accumulator -= kFixed;
        }
    }
};

void BM_CityRawStep_FiveStars(benchmark::State& state) {
    FiveStarCity city(state);
    if (!city.police)
        return;
    city.Count(state);
    // Declared after city and so destroyed first, which the mesh shapes need because they point
    // into the city's buffers. The city is not ticked again once it has been copied.
    RawCity raw;
    raw.CopyBodies();
    if (!raw.CopyAgents(state))
        return;
    for (auto _ : state)
        raw.Frame();
    // These count what was copied: agents that were on the mesh and got a slot, and colliders in
    // the world that had a shape. They can be lower than the counters of the full frame.
    state.counters["agents"] = static_cast<double>(raw.agents.size());
    state.counters["colliders"] = static_cast<double>(raw.objects.size());
    state.counters["dynamic"] = raw.dynamicBodies;
}
BENCHMARK(BM_CityRawStep_FiveStars)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace
