// The level-target arrow (nearest living target, hidden within 10 units, destroyed targets
// count as dead, no arrow without targets) and the flight rings (in order, the last one
// finishes the level once, only the player passes).
#include "PoliceFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/Game/Levels/LevelCircle.h"
#include "game/Game/Levels/SceneLevelTargets.h"

namespace PoliceTest {
namespace {

using Quorvale::Data::Levels::LevelCircle;
using Quorvale::Data::Levels::SceneLevelTargets;

// Checks the arrow that picks a target and the chain of rings, on the police scene with the player
// near the origin. Posted places officers by hand, Arrow wires them to a new arrow object, and the
// shared renderer shows whether that arrow is visible. SetUp subscribes to the hub's Win event, so
// wins counts how often a level is finished. The scene has to be stepped after a set-up, move or
// destruction before a result is read, because the components react while frames run.
class LevelTargetsTest : public PoliceFixture {
protected:
    void SetUp() override {
        PoliceFixture::SetUp();
        MakePlayer({0, 0.4f, 0});
        hub->Win.Subscribe(this, [this] { ++wins; });
    }
    PoliceEnemy* Posted(const Vector3& at) {
        GameObject* go = Cop::PlacePostedOfficer("Target", at);
        return go ? go->GetComponent<PoliceEnemy>() : nullptr;
    }
    SceneLevelTargets* Arrow(const std::vector<PoliceEnemy*>& officers, int level = 0) {
        SceneBuildScope build(*scene);
        GameObject* go = GameObject::Create("Arrow");
        GameObject* mesh = GameObject::Create("ArrowMesh");
        mesh->transform()->SetParent(go->transform(), false);
        renderer = mesh->AddComponent<Render::MeshRenderer>();
        auto* a = go->AddComponent<SceneLevelTargets>();
        a->playerTransform = player->transform();
        a->arrowRenderer = renderer;
        a->levelIndex = level;
        // Both entries exist, but officers go only into entry 0 whatever the level, so level 1
        // selects a valid but empty list.
        a->targetsForLevel.resize(2);
        for (PoliceEnemy* o : officers)
            a->targetsForLevel[0].targets.emplace_back(o);
        return a;
    }
    Render::MeshRenderer* renderer = nullptr;
    int wins = 0;
};

TEST_F(LevelTargetsTest, PointsAtTheNearestLivingTargetAndHidesWhenClose) {
    PoliceEnemy* near = Posted({30, 0, 0});
    PoliceEnemy* far = Posted({0, 0, 50});
    ASSERT_TRUE(near && far);
    // The farther officer is listed first, so an arrow that merely took the first entry would
    // fail: the distances are about 50 and 30.
    SceneLevelTargets* arrow = Arrow({far, near});
    Steps(2);
    EXPECT_EQ(arrow->CurrentTarget(), near);
    EXPECT_TRUE(renderer->enabled());
    const Vector3 fwd = arrow->transform()->forward();
    // The near officer stands along +x, and a forward x above 0.9 keeps the arrow within about 26
    // degrees of it.
    EXPECT_GT(fwd.x, 0.9f);
    near->GetHit(player, 1000);
    ASSERT_TRUE(StepUntil([&] { return arrow->CurrentTarget() == far; }, 0.95f));
    // 8 units away hides it; 12 shows it again at the next check.
    player->transform()->SetPosition({0, 0.4f, 42});
    Seconds(0.95f);
    EXPECT_FALSE(renderer->enabled());
    player->transform()->SetPosition({0, 0.4f, 38});
    Seconds(0.95f);
    EXPECT_TRUE(renderer->enabled());
}

TEST_F(LevelTargetsTest, ADestroyedTargetCountsAsDead) {
    PoliceEnemy* near = Posted({20, 0, 0});
    PoliceEnemy* far = Posted({0, 0, 40});
    SceneLevelTargets* arrow = Arrow({near, far});
    Steps(2);
    ASSERT_EQ(arrow->CurrentTarget(), near);
    // Unlike a kill through GetHit, this removes the object itself, so the entry in the arrow's
    // list no longer refers to anything.
    Object::Destroy(near->gameObject());
    ASSERT_TRUE(StepUntil([&] { return arrow->CurrentTarget() == far; }, 1.0f));
    Object::Destroy(far->gameObject());
    Seconds(2);  // every target gone: nothing to point at, nothing read through a dangling one
    EXPECT_EQ(arrow->CurrentTarget(), nullptr);
}

TEST_F(LevelTargetsTest, ALevelWithoutTargetsHasNoArrow) {
    SceneLevelTargets* arrow = Arrow({}, 1);
    // Taken before the steps, since the arrow's object is expected to be gone after them; a raw
    // pointer could not be tested then.
    Ref<GameObject> go = arrow->gameObject();
    Steps(2);
    EXPECT_FALSE(go);
}

TEST_F(LevelTargetsTest, RingsAreFlownInOrderAndTheLastFinishesTheLevelOnce) {
    std::vector<GameObject*> rings;
    std::vector<LevelCircle*> circles;
    for (int i = 0; i < 3; ++i) {
        GameObject* r = GameObject::Create("Ring" + std::to_string(i));
        r->transform()->SetPosition({0, 5, 20.0f * static_cast<float>(i + 1)});
        auto* trigger = r->AddComponent<SphereCollider>();
        trigger->SetRadius(2);
        trigger->SetIsTrigger(true);
        circles.push_back(r->AddComponent<LevelCircle>());
        rings.push_back(r);
    }
    for (int i = 0; i < 2; ++i)
        circles[static_cast<std::size_t>(i)]->nextCircle = rings[static_cast<std::size_t>(i + 1)];
    circles[2]->lastCircle = true;
    // Only the first ring starts active, so the activeSelf check in the flight loop proves that
    // passing one ring switched on the next.
    rings[1]->SetActive(false);
    rings[2]->SetActive(false);
    Steps(1);

    // Something else flying through changes nothing.
    GameObject* bird = GameObject::Create("Bird");
    bird->SetTag("Enemy");
    auto* birdCol = bird->AddComponent<SphereCollider>();
    // Calls the handler directly, so the outcome depends on whose collider it is and not on the
    // physics.
    circles[0]->OnTriggerEnter(*birdCol);
    EXPECT_TRUE(rings[0]->activeSelf());

    // The pig flies the chain through the physics triggers.
    auto* body = player->GetComponent<Rigidbody>();
    // Without this the player would sink from the ring's height of 5 during the steps.
    body->SetUseGravity(false);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rings[static_cast<std::size_t>(i)]->activeSelf()) << i;
        body->MovePosition(rings[static_cast<std::size_t>(i)]->transform()->position());
        player->transform()->SetPosition(
            rings[static_cast<std::size_t>(i)]->transform()->position());
        Steps(3);
        EXPECT_FALSE(rings[static_cast<std::size_t>(i)]->activeSelf()) << i;
        EXPECT_EQ(wins, i == 2 ? 1 : 0) << i;
    }
    // The player still sits in the last ring, so a second win would show up here.
    Steps(5);
    EXPECT_EQ(wins, 1);
}

}  // namespace
}  // namespace PoliceTest
