// Floors for the physics benchmarks: the same city (2,000 static boxes, 300 bodies) built
// straight on Bullet with no engine on top, so that each engine figure can be read as a
// ratio to what Bullet alone costs.
//
//   bench_physics --benchmark_filter='Step|RawBullet'
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Random.h"

namespace {

using Engine::Random;

// These three sizes must equal those in PhysicsBench.cpp, as the ratio between the two sets of
// figures assumes the same layout.
constexpr int kBlocks = 30;
constexpr float kBlockPitch = 14;
constexpr float kStreet = 6;

// Member order matters here. The world refers to the four objects declared before it, so they must
// be built first and destroyed last. Shapes and motion states come before the objects that point
// to them for the same reason.
struct RawCity {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btDefaultMotionState>> states;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // The cars' ramming triggers: no contact response, following their car.
    std::vector<std::pair<btRigidBody*, std::unique_ptr<btCollisionObject>>> triggers;
    std::vector<btVector3> streetPoints;
    int staticCount = 0;

    // The layout and random draws of the engine benchmark's city, in the same order.
    explicit RawCity(bool withBodies) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);  // as the engine's world: resting AABBs stay
        Random::InitState(7);
        const float extent = kBlocks * kBlockPitch;
        // Sizes are passed as full extents, as in the engine benchmark, and halved in AddStatic.
        // The yaw of 0 is written out and draws no random number.
        AddStatic({extent * 0.5f, -0.5f, extent * 0.5f}, {extent + 40, 1, extent + 40}, 0);
        for (int bx = 0; bx < kBlocks && staticCount < 2000; ++bx)
            for (int bz = 0; bz < kBlocks && staticCount < 2000; ++bz) {
                const btVector3 c((static_cast<float>(bx) + 0.5f) * kBlockPitch, 0,
                                  (static_cast<float>(bz) + 0.5f) * kBlockPitch);
                const float w = kBlockPitch - kStreet;
                // The height is drawn before the roof's yaw, and the yaw only when the roof is
                // really added. Both conditions are needed to stay in step with the engine city's
                // sequence.
                const float h = Random::Range(6.0f, 30.0f);
                AddStatic(c + btVector3(0, h * 0.5f, 0), {w, h, w}, 0);
                if (staticCount < 2000)
                    AddStatic(c + btVector3(0, h + 1.0f, 0), {w * 0.5f, 2, w * 0.5f},
                              Random::Range(0.0f, 90.0f));
                if (staticCount < 2000)
                    AddStatic(c + btVector3(w * 0.5f + 1.0f, 1, 0), {1, 2, 1.5f}, 0);
            }
        for (int bx = 0; bx <= kBlocks; ++bx)
            for (int bz = 0; bz < kBlocks; ++bz)
                streetPoints.emplace_back(static_cast<float>(bx) * kBlockPitch, 0,
                                          (static_cast<float>(bz) + 0.5f) * kBlockPitch);
        if (!withBodies)
            return;
        for (int i = 0; i < 300; ++i) {
            const btVector3 p =
                streetPoints[static_cast<std::size_t>(i * 7) % streetPoints.size()] +
                btVector3(Random::Range(-2.0f, 2.0f), 1.5f, Random::Range(-4.0f, 4.0f));
            btCollisionShape* shape = nullptr;
            float mass = 1;
            switch (i % 3) {
                case 0:
                    // Bullet's capsule height covers only the cylinder between the two caps, so
                    // the full height is 0.8 + 2 * 0.5 = 1.8 m, the walker's height in the engine
                    // benchmark.
                    shape = Keep(std::make_unique<btCapsuleShape>(0.5f, 0.8f));
                    break;
                case 1:
                    // Bullet boxes take half extents: 0.9, 0.7 and 2.0 stand for the car's 1.8 x
                    // 1.4 x 4 m.
                    shape = Keep(std::make_unique<btBoxShape>(btVector3(0.9f, 0.7f, 2.0f)));
                    mass = 50;
                    break;
                default:
                    shape = Keep(std::make_unique<btSphereShape>(0.4f));
                    break;
            }
            btVector3 inertia(0, 0, 0);
            // Bullet does not work out inertia from the mass by itself. With the zero vector left
            // in place the body would not turn under torque.
            shape->calculateLocalInertia(mass, inertia);
            btTransform t;
            t.setIdentity();
            t.setOrigin(p);
            states.push_back(std::make_unique<btDefaultMotionState>(t));
            btRigidBody::btRigidBodyConstructionInfo info(mass, states.back().get(), shape,
                                                          inertia);
            // Bullet multiplies the friction of the two touching objects by default, so a body on
            // a static box gets 0.6 * 0.6 = 0.36.
            info.m_friction = 0.6f;
            auto body = std::make_unique<btRigidBody>(info);
            if (i % 3 == 0)
                body->setAngularFactor(btVector3(0, 0, 0));
            world.addRigidBody(body.get());
            if (i % 3 == 1) {
                auto trigger = std::make_unique<btCollisionObject>();
                trigger->setCollisionShape(
                    Keep(std::make_unique<btBoxShape>(btVector3(1.1f, 0.8f, 2.2f))));
                // Kinematic means that the solver does not move the trigger, so its pose changes
                // only when FollowCars copies the car's.
                trigger->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
                trigger->setWorldTransform(t);
                world.addCollisionObject(trigger.get());
                // The raw car pointer is taken before body is moved into bodies. It stays valid,
                // since moving a unique_ptr leaves the object where it is.
                triggers.emplace_back(body.get(), std::move(trigger));
            }
            bodies.push_back(std::move(body));
        }
    }

    // The vectors are destroyed before the world, so every object is taken out of the world first.
    // Otherwise the world's own destructor would reach objects already freed.
    ~RawCity() {
        for (auto& [car, trigger] : triggers)
            world.removeCollisionObject(trigger.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }

    // Takes ownership and returns a plain pointer for Bullet, which does not own shapes. The
    // pointer survives growth of the vector because only the unique_ptr is relocated.
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> s) {
        shapes.push_back(std::move(s));
        return shapes.back().get();
    }

    void AddStatic(const btVector3& pos, const btVector3& size, float yawDeg) {
        btCollisionShape* shape = Keep(std::make_unique<btBoxShape>(size * 0.5f));
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(shape);
        btTransform t;
        // A default btTransform is uninitialised, so the identity has to be set before the origin
        // and rotation.
        t.setIdentity();
        t.setOrigin(pos);
        t.setRotation(btQuaternion(btVector3(0, 1, 0), yawDeg * SIMD_PI / 180.0f));
        obj->setWorldTransform(t);
        obj->setFriction(0.6f);
        obj->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // Marked as sleeping so that, with the forced AABB update switched off, a step skips the
        // bounds of these 2,000 boxes.
        obj->forceActivationState(ISLAND_SLEEPING);
        // Adding computes the bounds from the current shape and pose, so both are set beforehand.
        // The mask leaves out the static group, so touching boxes such as a roof and its building
        // form no pairs.
        world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(obj));
        ++staticCount;
    }

    // After a step: each trigger takes its car's pose and rests while the car does.
    void FollowCars() {
        for (auto& [car, trigger] : triggers) {
            if (car->isActive())
                trigger->setWorldTransform(car->getWorldTransform());
            // Without this a trigger would stay active beside a sleeping car and keep having its
            // bounds updated in each step.
            if (trigger->isActive() != car->isActive())
                trigger->forceActivationState(car->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
        }
    }

    void Drive(int step) {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            const float dir = ((i + static_cast<std::size_t>(step / 100)) % 2) ? 1.0f : -1.0f;
            btRigidBody& b = *bodies[i];
            // Setting a velocity does not wake a sleeping body in Bullet, so it is activated
            // first.
            b.activate(true);
            b.setLinearVelocity(btVector3(0, b.getLinearVelocity().y(), dir * 3.0f));
        }
    }
};

void BM_RawBulletStep300Bodies(benchmark::State& state) {
    RawCity city(true);
    int step = 0;
    for (int i = 0; i < 100; ++i) {
        city.Drive(step++);
        // Zero substeps makes Bullet advance by exactly one step of 0.02 s. The default would cut
        // time into steps of 1/60 s and carry the rest over.
        city.world.stepSimulation(0.02f, 0);
        city.FollowCars();
    }
    for (auto _ : state) {
        city.Drive(step++);
        city.world.stepSimulation(0.02f, 0);
        // Timed together with the step, since keeping the triggers on their cars is part of the
        // work being compared.
        city.FollowCars();
    }
}
BENCHMARK(BM_RawBulletStep300Bodies)->Unit(benchmark::kMicrosecond);

void BM_RawBulletStep300BodiesSettled(benchmark::State& state) {
    RawCity city(true);
    for (int i = 0; i < 400; ++i)
        city.world.stepSimulation(0.02f, 0);
    // Puts the triggers of sleeping cars to sleep before the timing starts.
    city.FollowCars();
    for (auto _ : state)
        city.world.stepSimulation(0.02f, 0);
    city.FollowCars();
    int sleeping = 0;
    for (auto& b : city.bodies)
        sleeping += b->isActive() ? 0 : 1;
    state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_RawBulletStep300BodiesSettled)->Unit(benchmark::kMicrosecond);

// A rocket blast sweep (radius 2, 2 m) collecting every hit, as the engine's sweep does:
// what the sphere starts inside (a contact test), then the sweep itself.
void BM_RawBulletSphereSweepBlast(benchmark::State& state) {
    RawCity city(false);
    struct AllHits : btCollisionWorld::ConvexResultCallback {
        std::vector<const btCollisionObject*> hits;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            hits.push_back(r.m_hitCollisionObject);
            // Returning the unchanged fraction of 1 keeps Bullet from shortening the sweep to the
            // nearest hit, so farther objects are reported as well.
            return m_closestHitFraction;
        }
    };
    struct Overlaps : btCollisionWorld::ContactResultCallback {
        const btCollisionObject* probe = nullptr;
        std::vector<const btCollisionObject*> found;
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet may also report points that are close but still apart, with a positive
            // distance, and these are dropped. The probe can be on either side of the pair, so the
            // other object is the one stored. An object with several contact points is stored once
            // for each.
            if (cp.getDistance() <= 0.0f)
                found.push_back(w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                  : w0->getCollisionObject());
            return 0;
        }
    };
    btSphereShape sphere(2.0f);
    // The probe is never added to the world. The contact test reads its shape and pose directly,
    // so moving it needs no update of the broadphase.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    Overlaps overlaps;
    overlaps.probe = &probe;
    AllHits cb;
    std::size_t i = 0;
    for (auto _ : state) {
        const btVector3 p =
            city.streetPoints[i++ % city.streetPoints.size()] + btVector3(2.5f, 1, 0);
        btTransform from, to;
        from.setIdentity();
        to.setIdentity();
        from.setOrigin(p);
        to.setOrigin(p + btVector3(2, 0, 0));
        probe.setWorldTransform(from);
        // Clearing keeps the capacity, so after the first rounds the lists seldom need to
        // allocate.
        overlaps.found.clear();
        city.world.contactTest(&probe, overlaps);
        cb.hits.clear();
        cb.m_closestHitFraction = 1;
        city.world.convexSweepTest(&sphere, from, to, cb, 0.0f);
        benchmark::DoNotOptimize(cb.hits.data());
        benchmark::DoNotOptimize(overlaps.found.data());
    }
}
BENCHMARK(BM_RawBulletSphereSweepBlast)->Unit(benchmark::kMicrosecond);

}  // namespace
