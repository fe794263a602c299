// The floor under the street frame: the same population on the bare engines, with no scene
// objects or components. A Bullet world holds the ground, the buildings, 25 dynamic car boxes
// moved along their lane loops every frame, 31 kinematic walker capsules and the pig; a
// DetourCrowd moves the 30 walkers along the sidewalk loops and the boss towards the pig.
// Physics steps at 0.02 s from an accumulator, the crowd every frame, as the runtime does.
#include <benchmark/benchmark.h>

#include <bullet/btBulletDynamicsCommon.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "BenchPopulation.h"
#include "content/Population/PathLoops.h"
#include "content/Population/StreetScene.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavMeshBuilder.h"

namespace {

using namespace Engine;
namespace Pop = Content::Population;

// The builder takes a centre and full sizes: the ground box is 1 m thick and centred at -0.5, so
// its top lies at y = 0. Building centres are given at ground level, hence the lift by half the
// height. The Bullet boxes in the benchmark must describe the same shapes, but as half extents.
NavMeshInput StreetGeometry() {
    NavMeshInput in;
    const float h = Pop::kStreetGroundHalf;
    in.AddBox({0, -0.5f, 0}, {2 * h, 1, 2 * h}, NavArea::Walkable);
    for (const auto& b : Pop::StreetBuildings())
        in.AddBox(b.center + Vector3(0, b.size.y / 2, 0), b.size, NavArea::Obstacle);
    return in;
}

// Declaration order matters: the world points to the four objects declared above it, and members
// are destroyed from the bottom up, so bodies go before the motion states and shapes they point
// to, and those before the world.
struct Raw {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    NavMeshData navData;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    dtQueryFilter filter;

    // Bodies leave the world while they still exist, since the world keeps plain pointers to them.
    // The crowd and the query refer to the mesh, so the mesh is freed last. After a failed mesh
    // build all three are still null, which the Detour free functions accept.
    ~Raw() {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    // Takes ownership of the shape and keeps it, its motion state and the body until Raw is
    // destroyed; the returned pointer is only borrowed. Mass 0 makes a static body. Kinematic
    // bodies are built with mass 0 too, so the 60 passed for walkers never reaches Bullet.
    btRigidBody* Add(btCollisionShape* shape, const Vector3& at, float mass, bool kinematic) {
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && !kinematic)
            shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, motions.back().get(),
                                                      shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* b = bodies.back().get();
        // The flag is set before addRigidBody because the world chooses the collision group from
        // it at that moment. Deactivation is off because Bullet skips sleeping bodies when it
        // reads kinematic transforms from their motion states.
        if (kinematic) {
            b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->setActivationState(DISABLE_DEACTIVATION);
        }
        world.addRigidBody(b);
        return b;
    }
};

struct Mover {
    std::vector<Vector3> path;
    std::size_t next = 0;
};

void BM_RawEngines_25Cars30WalkersBoss(benchmark::State& state) {
    Log::SetStderrLevel(LogLevel::Error);
    Random::InitState(11);
    Raw raw;
    raw.world.setGravity(btVector3(0, -9.81f, 0));
    const float h = Pop::kStreetGroundHalf;
    raw.Add(new btBoxShape(btVector3(h, 0.5f, h)), {0, -0.5f, 0}, 0, false);
    for (const auto& b : Pop::StreetBuildings())
        raw.Add(new btBoxShape(btVector3(b.size.x / 2, b.size.y / 2, b.size.z / 2)),
                b.center + Vector3(0, b.size.y / 2, 0), 0, false);

    // Cars: dynamic boxes spread over the two lane loops.
    const std::vector<Vector3> lanes[2] = {
        Pop::RectanglePath(Pop::kInnerLane, Pop::kInnerLane, 8, false),
        Pop::RectanglePath(Pop::kOuterLane, Pop::kOuterLane, 8, true)};
    std::vector<btRigidBody*> cars;
    std::vector<Mover> carMovers;
    for (int i = 0; i < PopulationBench::kCars; ++i) {
        const auto& lane = lanes[i % 2];
        // Each pair of cars shares an even waypoint index, one car per loop: cars 4 and 5 both get
        // index 4, on lanes 0 and 1. Neighbours on one loop so start two waypoints apart, wrapping
        // at its end.
        const std::size_t at = static_cast<std::size_t>(i / 2 * 2) % lane.size();
        cars.push_back(raw.Add(new btBoxShape(btVector3(0.9f, 0.75f, 2.1f)),
                               lane[at] + Vector3(0, 0.77f, 0), 50, false));
        carMovers.push_back({lane, (at + 1) % lane.size()});
    }
    btRigidBody* pig = raw.Add(new btCapsuleShape(0.42f, 0.56f), Pop::kStreetPigStart, 2, false);
    pig->setAngularFactor(0);

    // The navigation mesh of the street, loaded into a bare Detour mesh and crowd.
    NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    if (!NavMeshBuilder::Build(StreetGeometry(), settings, raw.navData)) {
        state.SkipWithError("navigation mesh build failed");
        return;
    }
    dtNavMeshParams p{};
    dtVcopy(p.orig, raw.navData.origin);
    p.tileWidth = raw.navData.tileWidth;
    p.tileHeight = raw.navData.tileHeight;
    p.maxTiles = raw.navData.maxTiles;
    p.maxPolys = raw.navData.maxPolysPerTile;
    raw.mesh = dtAllocNavMesh();
    raw.mesh->init(&p);
    // With flags 0 the mesh does not take over the bytes but works on them in place, so the loop
    // goes by reference and navData must stay untouched until the mesh is freed.
    for (auto& tile : raw.navData.tiles)
        raw.mesh->addTile(tile.data(), static_cast<int>(tile.size()), 0, 0, nullptr);
    raw.query = dtAllocNavMeshQuery();
    raw.query->init(raw.mesh, 2048);
    raw.crowd = dtAllocCrowd();
    raw.crowd->init(64, 1.0f, raw.mesh);
    {
        // The sampling the runtime's crowd uses for its lowest avoidance quality.
        dtObstacleAvoidanceParams op = *raw.crowd->getObstacleAvoidanceParams(0);
        op.velBias = 0.5f;
        op.adaptiveDivs = 5;
        op.adaptiveRings = 2;
        op.adaptiveDepth = 1;
        // Slot 0 is the set that addAgent selects through obstacleAvoidanceType; the fields not
        // assigned above keep the values the crowd started with.
        raw.crowd->setObstacleAvoidanceParams(0, &op);
    }

    const std::vector<Vector3> walks[2] = {
        Pop::RectanglePath(Pop::kInnerWalk, Pop::kInnerWalk, 6, false),
        Pop::RectanglePath(Pop::kOuterWalk, Pop::kOuterWalk, 6, false)};
    const float ext[3] = {2, 4, 2};
    auto nearest = [&](const Vector3& v, dtPolyRef& ref, float* out) {
        const float pos[3] = {v.x, v.y, v.z};
        raw.query->findNearestPoly(pos, ext, &raw.filter, &ref, out);
    };
    std::vector<int> agents;
    std::vector<Mover> walkMovers;
    std::vector<btRigidBody*> walkerBodies;
    // Agents and walkerBodies grow together, so one index names an agent and its capsule. The
    // capsule is 1.2 + 2 * 0.3 = 1.8 m tall, the agent's height, and is lifted by 0.9 because
    // agents are placed by their feet and bodies by their centre.
    auto addAgent = [&](const Vector3& at, float speed) {
        dtCrowdAgentParams ap{};
        ap.radius = 0.35f;
        ap.height = 1.8f;
        ap.maxAcceleration = 14;
        ap.maxSpeed = speed;
        ap.collisionQueryRange = ap.radius * 12;
        ap.pathOptimizationRange = ap.radius * 30;
        ap.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        ap.obstacleAvoidanceType = 0;
        ap.separationWeight = 2;
        dtPolyRef ref;
        float pos[3];
        nearest(at, ref, pos);
        agents.push_back(raw.crowd->addAgent(pos, &ap));
        walkerBodies.push_back(
            raw.Add(new btCapsuleShape(0.3f, 1.2f), at + Vector3(0, 0.9f, 0), 60, true));
    };
    for (int i = 0; i < PopulationBench::kWalkers; ++i) {
        const auto& walk = walks[i % 2];
        const std::size_t at = static_cast<std::size_t>(i) % walk.size();
        addAgent(walk[at], 2.4f);
        walkMovers.push_back({walk, (at + 1) % walk.size()});
    }
    // Has to come after the walkers: agents.back() is taken as the boss, and agents[i] must line
    // up with walkMovers[i].
    addAgent(Pop::kStreetBossAt, 4.8f);  // the boss, heading for the pig

    // Snaps the goal to the navigation mesh first, as the crowd wants a polygon with the point.
    // The request is only filed here; the path is worked out in later crowd updates.
    auto retarget = [&](int agent, const Vector3& to) {
        dtPolyRef ref;
        float pos[3];
        nearest(to, ref, pos);
        raw.crowd->requestMoveTarget(agent, ref, pos);
    };
    for (std::size_t i = 0; i < walkMovers.size(); ++i)
        retarget(agents[i], walkMovers[i].path[walkMovers[i].next]);
    retarget(agents.back(), Pop::kStreetPigStart);

    float accumulator = 0;
    auto frame = [&] {
        const float dt = PopulationBench::kFrame;
        // Cars steer and advance along their loops (teleports of dynamic bodies, as the
        // components do through their transforms).
        for (std::size_t i = 0; i < cars.size(); ++i) {
            Mover& m = carMovers[i];
            btTransform t = cars[i]->getWorldTransform();
            const btVector3 o = t.getOrigin();
            const Vector3 pos(o.x(), 0, o.z());
            const Vector3 d = m.path[m.next] - pos;
            // Within 3 m of its waypoint a car only switches to the next one and is not steered in
            // this frame. Otherwise it turns its +Z towards the waypoint and shifts by 6.5 * dt.
            if (Magnitude(d) <= 3) {
                m.next = (m.next + 1) % m.path.size();
                continue;
            }
            const Quaternion q = LookRotation(Normalized(d));
            const Vector3 step = q * Vector3(0, 0, 6.5f * dt);
            t.setOrigin(o + btVector3(step.x, step.y, step.z));
            t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
            cars[i]->setWorldTransform(t);
            // A car that Bullet has put to sleep would be left out of the simulation, so it is
            // woken after each move.
            cars[i]->activate();
        }
        // Walkers: the patrol step and the crowd.
        for (std::size_t i = 0; i < walkMovers.size(); ++i) {
            const dtCrowdAgent* a = raw.crowd->getAgent(agents[i]);
            Mover& m = walkMovers[i];
            const Vector3 pos(a->npos[0], a->npos[1], a->npos[2]);
            // Walkers ask for a new path only when they come near a waypoint, while the boss's
            // goal follows the pig and is renewed every frame.
            if (Magnitude(m.path[m.next] - pos) < 4) {
                m.next = (m.next + 1) % m.path.size();
                retarget(agents[i], m.path[m.next]);
            }
        }
        const btVector3 pp = pig->getWorldTransform().getOrigin();
        retarget(agents.back(), Vector3(pp.x(), pp.y(), pp.z()));
        raw.crowd->update(dt, nullptr);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const dtCrowdAgent* a = raw.crowd->getAgent(agents[i]);
            btTransform t;
            t.setIdentity();
            t.setOrigin(btVector3(a->npos[0], a->npos[1] + 0.9f, a->npos[2]));
            // Bullet reads a kinematic body's motion state during the step and derives its
            // velocity from the change, so this has to follow the crowd update and precede the
            // stepping.
            walkerBodies[i]->getMotionState()->setWorldTransform(t);
        }
        accumulator += dt;
        while (accumulator >= 0.02f) {
            // A substep limit of 0 makes Bullet take one step of exactly the given length, leaving
            // the accumulator here in charge. With frames of 0.016 s, for instance, the first runs
            // no step, and the second reaches 0.032, runs one and carries 0.012 over.
            raw.world.stepSimulation(0.02f, 0, 0.02f);
            accumulator -= 0.02f;
        }
    };
    // Untimed frames, so that the measurement starts with the cars, the paths and the contacts
    // already in motion.
    for (int i = 0; i < 120; ++i)
        frame();
    for (auto _ : state)
        frame();
    state.counters["cars"] = static_cast<double>(cars.size());
    state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_RawEngines_25Cars30WalkersBoss)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
