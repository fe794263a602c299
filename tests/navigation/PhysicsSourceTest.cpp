// The navigation mesh of a scene built from its physics colliders.
#include "NavTestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace NavTest {
namespace {

using PhysicsSourceTest = NavWorldTest;

constexpr int kGround = 8;
constexpr int kBuildings = 9;
constexpr int kProps = 10;

GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, int layer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(pos);
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

TEST_F(PhysicsSourceTest, StaticCollidersOnTheChosenLayersMakeTheMesh) {
    Box("ground", {0, -0.5f, 0}, {40, 1, 40}, kGround);
    Box("building", {0, 2, 0}, {4, 4, 16}, kBuildings);
    // A rotated building: its oriented footprint is carved, not just a box around it.
    GameObject* tilted = Box("tilted", {12, 2, 12}, {2, 4, 8}, kBuildings);
    tilted->transform()->SetRotation(Euler(0, 45, 0));
    // Not static, a trigger, or on a layer outside both masks: none of them block.
    GameObject* crate = Box("crate", {-10, 0.5f, -10}, {3, 1, 3}, kBuildings);
    crate->AddComponent<Rigidbody>();
    Box("zone", {10, 1, -10}, {3, 2, 3}, kBuildings)
        ->GetComponent<BoxCollider>()
        ->SetIsTrigger(true);
    Box("prop", {-10, 1, 10}, {3, 2, 3}, kProps);

    NavMeshBuildSettings s;
    s.walkableLayerMask = 1u << kGround;
    s.obstacleLayerMask = (1u << kGround) | (1u << kBuildings);
    world->SetSettings(s);
    Tick();  // colliders join the physics world
    ASSERT_TRUE(world->Build());
    EXPECT_GT(world->lastBuild().polygons, 0);

    NavMeshHit hit;
    EXPECT_TRUE(world->SamplePosition({5, 0, 0}, hit, 0.2f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.01f);
    EXPECT_FALSE(world->SamplePosition({0, 0, 0}, hit, 1.0f)) << "inside the building";
    EXPECT_FALSE(world->SamplePosition({0, 4, 0}, hit, 1.0f)) << "on the building's roof";
    EXPECT_FALSE(world->SamplePosition({12, 0, 12}, hit, 0.5f)) << "inside the tilted building";
    // Beside the tilted building's long side but inside its axis-aligned bounds: open floor.
    EXPECT_TRUE(world->SamplePosition({9.5f, 0, 14.5f}, hit, 0.2f));
    for (const Vector3& p : {Vector3(-10, 0, -10), Vector3(10, 0, -10), Vector3(-10, 0, 10)})
        EXPECT_TRUE(world->SamplePosition(p, hit, 0.2f)) << p.x << "," << p.z;

    NavMeshAgent* agent = MakeAgent("walker", {-6, 0, 0});
    Tick();
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_TRUE(
        RunUntil([&] { return agent->hasPath() && agent->remainingDistance() < 0.05f; }, 30.0f));
    EXPECT_LT(glm::distance(agent->transform()->position(), Vector3(6, 0, 0)), 0.3f);
}

TEST_F(PhysicsSourceTest, SceneWithoutPhysicsBuildsNothing) {
    LogCapture log;
    EXPECT_FALSE(world->Build());
    EXPECT_TRUE(log.Contains("no physics world"));
    EXPECT_FALSE(world->isBuilt());
}

}  // namespace
}  // namespace NavTest
