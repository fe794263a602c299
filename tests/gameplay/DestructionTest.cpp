// Props break once and score once; every blow throws them with an impulse, and their rigid
// body goes away some seconds after a blow so resting props stop simulating.
#include "content/Arena/ArenaScene.h"
#include "content/Destruction/Destructibles.h"
#include "content/LevelRun/Popups.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/Game/Destruction/Destroyer.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/LevelRun/PopupController.h"
#include "game/Game/Player/Character.h"
#include "tests/gameplay/GameplayFixture.h"

using namespace Engine;
using namespace Quorvale::Game;

namespace GameplayTest {
namespace {

class DestructionTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        Floor();
        MakeGamePools();
    }
    GameObject* Prop(const std::string& tag, const Vector3& at = {0, 0.5f, 3}) {
        GameObject* go = GameObject::Create("Prop");
        go->SetTag(tag);
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        return go;
    }
    Destructible* Breakable(const char* fx = "") {
        GameObject* go = Prop("Destructible");
        auto* d = go->AddComponent<Destructible>();
        d->fxName = fx;
        return d;
    }
    // A destroyer at the origin, touched by the prop's collider.
    Destroyer* MakeDestroyer(float force = 300) {
        auto* d = GameObject::Create("Destroyer")->AddComponent<Destroyer>();
        d->explosionForce = force;
        return d;
    }
    static Collider& ColliderOf(GameObject* go) { return *go->GetComponent<Collider>(); }
    static int ActiveEffects() {
        const std::string name =
            Content::Destruction::BreakEffect(Content::Destruction::BreakKind::Wood);
        int n = 0;
        for (auto* fx : FindObjectsOfType<Render::ParticleSystem>())
            n += fx->gameObject()->name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(DestructionTest, TheFirstBlowScoresAndLeavesTheEffectLaterBlowsOnlyPush) {
    Destructible* prop =
        Breakable(Content::Destruction::BreakEffect(Content::Destruction::BreakKind::Wood));
    prop->Interract({0, 0.5f, 0}, 300);
    ASSERT_NE(prop->Body(), nullptr);
    EXPECT_FLOAT_EQ(prop->Body()->mass(), Destructible::kAddedBodyMass);
    EXPECT_EQ(reported, std::vector<int>{5});
    EXPECT_TRUE(prop->Destroyed());
    EXPECT_TRUE(prop->IsDead());
    EXPECT_EQ(ActiveEffects(), 1);
    RunFor(1.0f);
    prop->Interract({0, 0.5f, 0}, 300);
    EXPECT_EQ(reported, std::vector<int>{5}) << "a broken prop scores once";
    EXPECT_EQ(ActiveEffects(), 1);
    RunFor(4.2f);  // 5 s after the first blow: effect back in its pool, body removed
    EXPECT_EQ(ActiveEffects(), 0);
    EXPECT_EQ(prop->Body(), nullptr);
    // A later blow gives it a fresh body and throws it again.
    prop->Interract({0, 0.5f, 0}, 300);
    EXPECT_NE(prop->Body(), nullptr);
    EXPECT_EQ(Sum(), 5);
}

// Props and blowers find the scene's floating-text controller when they start, so the first
// blow of a level does not pay for the lookup; one set by the designer is kept.
TEST_F(DestructionTest, PropsAndDestroyersFindThePopupControllerWhenTheyStart) {
    Destructible* prop = Breakable();
    Destroyer* destroyer = MakeDestroyer();
    Tick();
    EXPECT_EQ(prop->popup.get(), nullptr) << "no controller in the scene yet";
    PopupController* controller = Content::LevelRun::AddPopupController(*scene, nullptr);
    PopupController* own = Content::LevelRun::AddPopupController(*scene, nullptr);
    Destructible* later = Breakable();
    Destroyer* laterDestroyer = MakeDestroyer();
    Destructible* designed = Breakable();
    designed->popup = own;
    EXPECT_EQ(later->popup.get(), nullptr) << "found when it starts, not when it is made";
    Tick();
    EXPECT_EQ(later->popup.get(), controller);
    EXPECT_EQ(laterDestroyer->popup.get(), controller);
    EXPECT_EQ(designed->popup.get(), own);
    // Those started before the controller came find it on their first blow.
    prop->Interract({0, 0.5f, 0}, 300);
    EXPECT_EQ(prop->popup.get(), controller);
    EXPECT_EQ(destroyer->popup.get(), nullptr);
}

TEST_F(DestructionTest, WithoutAnEffectTheBodyStaysUntilALaterBlow) {
    Destructible* prop = Breakable();
    prop->Interract({0, 0.5f, 0}, 300);
    RunFor(6.0f);
    EXPECT_NE(prop->Body(), nullptr);
    prop->Interract({0, 0.5f, 0}, 300);
    RunFor(5.2f);
    EXPECT_EQ(prop->Body(), nullptr);
}

TEST_F(DestructionTest, ABlowThrowsThePropAwayAndUpWithTheImpulseOverItsMass) {
    Destructible* prop = Breakable();
    Physics::SyncTransforms();
    // Any damageable hits with force 300, whatever its damage.
    class Hitter : public Component, public IDamagable {
    public:
        void GetHit(IDamagable*, float) override {}
        Vector3 Position() const override { return transform()->position(); }
        bool IsDead() const override { return false; }
    };
    auto* hitter = GameObject::Create("Hitter")->AddComponent<Hitter>();
    hitter->transform()->SetPosition({0, 0.5f, 0});
    prop->GetHit(hitter, 1e6f);
    Tick(2);
    const Vector3 v = prop->Body()->velocity();
    // (0, 2, 3) normalised times 300 / 50, less a few steps of gravity.
    EXPECT_NEAR(Magnitude(v), 6.0f, 0.6f);
    EXPECT_GT(v.z, 2.5f);
    EXPECT_GT(v.y, 2.0f);
}

TEST_F(DestructionTest, TheDestroyerGoesByTheTagAndTreatsPlainTaggedObjectsGenerically) {
    Destroyer* destroyer = MakeDestroyer(400);
    GameObject* building = Prop("Building");
    GameObject* plain = Prop("SmallDestructibleThing", {3, 0.5f, 0});
    Destructible* breakable = Breakable();
    destroyer->OnTriggerEnter(ColliderOf(building));
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(building->GetComponent<Rigidbody>(), nullptr);

    destroyer->OnTriggerEnter(ColliderOf(breakable->gameObject()));
    EXPECT_EQ(reported, std::vector<int>{5});

    destroyer->OnTriggerEnter(ColliderOf(plain));
    RunFor(1.0f);
    destroyer->OnTriggerEnter(ColliderOf(plain));
    EXPECT_EQ(reported, (std::vector<int>{5, 3, 3})) << "3 on every entry";
    auto* body = plain->GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), Destroyer::kAddedBodyMass);
    EXPECT_GT(body->velocity().x, 1.0f);
    RunFor(2.2f);  // 3 s after the first contact
    EXPECT_EQ(plain->GetComponent<Rigidbody>(), nullptr);
}

TEST_F(DestructionTest, DeactivatingTheDestroyerKeepsTheBodyItAdded) {
    Destroyer* destroyer = MakeDestroyer();
    GameObject* plain = Prop("Destructible");
    destroyer->OnTriggerEnter(ColliderOf(plain));
    destroyer->gameObject()->SetActive(false);
    RunFor(4.0f);
    EXPECT_NE(plain->GetComponent<Rigidbody>(), nullptr);
}

// The arena as shipped: the pig runs into a crate, its destroyer throws it and scores.
class ArenaDestruction : public ::testing::Test {};

TEST_F(ArenaDestruction, ThePigsDestroyerThrowsACrateItRunsInto) {
    Physics::ResetSettings();
    Content::RegisterAll();
    Random::InitState(5);
    auto rt = std::make_unique<Runtime>();
    InputSystem* input = &InputSystem::Ensure();
    SceneManager::LoadScene(Content::Arena::kSceneName);
    rt->Tick(0);
    auto* pig = FindObjectOfType<Character>();
    GameObject* crate = GameObject::Find("Crate1");
    ASSERT_TRUE(pig && crate);
    auto* prop = crate->GetComponent<Destructible>();
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->fxName.empty());
    // Put the pig just in front of the crate, facing it, and let it drive on.
    pig->transform()->SetPosition(crate->transform()->position() + Vector3(0, -0.45f, -2.2f));
    input->State().SetVirtualAxis("Vertical", 1, this);
    for (int i = 0; i < 120 && !prop->Destroyed(); ++i)
        rt->Tick(1.0f / 60);
    input->State().SetVirtualAxis("Vertical", 0, this);
    EXPECT_TRUE(prop->Destroyed());
    ASSERT_NE(prop->Body(), nullptr);
    rt->Tick(1.0f / 60);
    EXPECT_GT(prop->Body()->velocity().z, 1.0f) << "thrown away from the pig";
    for (int i = 0; i < 330; ++i)
        rt->Tick(1.0f / 60);
    EXPECT_EQ(prop->Body(), nullptr) << "the body goes 5 s after the break";
    EXPECT_GE(GameState::instance()->Scores(), 5);
}

}  // namespace
}  // namespace GameplayTest
