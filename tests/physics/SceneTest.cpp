// Each scene has its own world: loading a scene replaces the colliders queries see; objects
// kept across loads join the active scene's world.
#include "PhysicsTestSupport.h"

namespace PhysicsTest {
namespace {

class SceneTest : public PhysicsFixture {};

TEST_F(SceneTest, LoadingASceneSwapsTheWorldAndKeptObjectsMoveAlong) {
    SceneManager::RegisterScene("physics-a", [](Scene&) {
        GameObject* g = GameObject::Create("GroundA");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    });
    SceneManager::RegisterScene("physics-b", [](Scene&) {
        GameObject* g = GameObject::Create("GroundB");
        g->transform()->SetPosition({0, -5.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
    });
    SceneManager::LoadScene("physics-a");
    Steps(2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vec3::down, &hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "GroundA");

    GameObject* player = Ball("Player", {3, 1, 3});
    Rigidbody* rb = Body(player);
    SceneManager::DontDestroyOnLoad(player);
    Steps(50);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);

    SceneManager::LoadScene("physics-b");
    Steps(2);
    EXPECT_EQ(GameObject::Find("GroundA"), nullptr);
    auto hits = Physics::RaycastAll({3, 10, 3}, Vec3::down, 100);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject(), player);
    EXPECT_EQ(hits[1].collider->gameObject()->name(), "GroundB");
    // The kept ball shares the new level's world: it drops onto GroundB (top at -5).
    Steps(100);
    EXPECT_NEAR(rb->position().y, -4.5f, 0.05f);
    EXPECT_EQ(World().bodyCount(), 1);
}

}  // namespace
}  // namespace PhysicsTest
