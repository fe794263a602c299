#include <random>
#include <string>
#include <vector>

#include "support/TestRuntime.h"

using namespace Engine;

namespace {

struct IHittable {
    virtual ~IHittable() = default;
    virtual int Hits() const = 0;
};
class Target : public Component, public IHittable {
public:
    int Hits() const override { return 3; }
};
class Marker : public Component {};

// Classes where the looked-for type sits at different places in the object, so that a lookup
// that remembers where it found the type per class must get each one right.
struct ICounted {
    virtual ~ICounted() = default;
    virtual int Count() const = 0;
};
class Padded : public Component {
public:
    double padding[3] = {1, 2, 3};
};
class CountedLate : public Padded, public ICounted {
public:
    explicit CountedLate(int n = 0) : n_(n) {}
    int Count() const override { return n_; }
    int n_;
};
class CountedFirst : public ICounted, public Component {
public:
    int Count() const override { return 7; }
};
class TargetChild : public Target {
public:
    int Hits() const override { return 5; }
};

using SceneGraphTest = TestSupport::RuntimeTest;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(SceneGraphTest, LocalAndWorldSpaceFollowTheParent) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Euler(0, 90, 0));
    parent->transform()->SetLocalScale({2, 2, 2});
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y points along +X; scaled by 2.
    ExpectNear(child->transform()->position(), {12, 0, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});

    child->transform()->SetPosition({10, 5, 0});
    ExpectNear(child->transform()->localPosition(), {0, 2.5f, 0});

    // Re-parenting with worldPositionStays keeps the world pose.
    child->transform()->SetParent(nullptr);
    ExpectNear(child->transform()->position(), {10, 5, 0});
    ExpectNear(child->transform()->forward(), {1, 0, 0});
}

TEST_F(SceneGraphTest, ParentingUnderOwnChildIsRefused) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    b->transform()->SetParent(a->transform());
    LogCapture logs;
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(logs.Contains("own child"));
}

TEST_F(SceneGraphTest, EulerAnglesRoundTrip) {
    for (Vector3 e :
         {Vector3(0, 0, 0), Vector3(10, 20, 30), Vector3(0, 270, 0), Vector3(350, 45, 5)}) {
        const Vector3 back = EulerAngles(Euler(e));
        ExpectNear(Euler(back) * Vec3::forward, Euler(e) * Vec3::forward);
    }
    ExpectNear(EulerAngles(Euler(0, 90, 0)), {0, 90, 0});
}

TEST_F(SceneGraphTest, LookupsInChildrenAndParentsHonourInactive) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid");
    auto* leaf = GameObject::Create("Leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    auto* target = leaf->AddComponent<Target>();
    root->AddComponent<Marker>();

    EXPECT_EQ(root->GetComponentInChildren<Target>(), target);
    EXPECT_EQ(leaf->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
    // Interfaces are found like components.
    ASSERT_NE(root->GetComponentInChildren<IHittable>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<IHittable>()->Hits(), 3);

    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Target>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Target>(true), target);
    EXPECT_EQ(root->GetComponentsInChildren<Target>(true).size(), 1u);
    EXPECT_EQ(FindObjectOfType<Target>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Target>(true), target);
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
}

// Type lookups keep a list per type between calls: every change of the scenes must show in
// the next call, in scene order (kept objects first, then by creation, then component order).
TEST_F(SceneGraphTest, TypeLookupsFollowEveryChangeOfTheScenes) {
    auto* a = GameObject::Create("A")->AddComponent<Target>();
    auto* b = GameObject::Create("B")->AddComponent<Target>();
    using List = std::vector<Target*>;
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{a, b}));
    EXPECT_EQ(FindObjectsOfType<Marker>(), std::vector<Marker*>{});

    // A component added to an object already listed, and a new object.
    auto* a2 = a->gameObject()->AddComponent<Target>();
    auto* c = GameObject::Create("C")->AddComponent<Target>();
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{a, a2, b, c}));
    // Interfaces have lists of their own, changed by the same events.
    EXPECT_EQ(FindObjectsOfType<IHittable>().size(), 4u);

    // An object made inactive drops out at once, and comes back.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{a, a2, c}));
    EXPECT_EQ(FindObjectsOfType<Target>(true), (List{a, a2, b, c}));
    EXPECT_EQ(FindObjectOfType<Target>(), a);
    b->gameObject()->SetActive(true);

    // A destroyed object drops out at once; a removed component once the frame ends.
    Object::Destroy(a);
    Object::Destroy(c->gameObject());
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{a, a2, b}));
    Tick();
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{a2, b}));
    EXPECT_EQ(FindObjectsOfType<IHittable>().size(), 2u);

    // A kept object moves ahead of the scene's own.
    SceneManager::DontDestroyOnLoad(b->gameObject());
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{b, a2}));
    EXPECT_EQ(FindObjectOfType<Target>(), b);

    // Changes made under another runtime never leave this one's lists stale.
    {
        Runtime inner;
        GameObject::Create("Inner")->AddComponent<Target>();
        EXPECT_EQ(FindObjectsOfType<Target>().size(), 1u);
    }
    EXPECT_EQ(FindObjectsOfType<Target>(), (List{b, a2}));
}

TEST_F(SceneGraphTest, TypeLookupsCastEveryClassToTheLookedForType) {
    GameObject* one = GameObject::Create("One");
    auto* late = one->AddComponent<CountedLate>();
    late->n_ = 4;
    auto* first = one->AddComponent<CountedFirst>();
    auto* child = GameObject::Create("Two")->AddComponent<TargetChild>();
    auto* target = child->gameObject()->AddComponent<Target>();
    GameObject::Create("Three")->AddComponent<Padded>();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first walk" : "walk after a change");
        const std::vector<ICounted*> counted = FindObjectsOfType<ICounted>();
        ASSERT_EQ(counted.size(), 2u);
        EXPECT_EQ(counted[0], static_cast<ICounted*>(late));
        EXPECT_EQ(counted[1], static_cast<ICounted*>(first));
        EXPECT_EQ(counted[0]->Count(), 4);
        EXPECT_EQ(counted[1]->Count(), 7);
        // A base class finds its subclasses; a subclass never finds its base.
        EXPECT_EQ(FindObjectsOfType<Target>(), (std::vector<Target*>{child, target}));
        EXPECT_EQ(FindObjectsOfType<TargetChild>(), std::vector<TargetChild*>{child});
        const std::vector<IHittable*> hittable = FindObjectsOfType<IHittable>();
        ASSERT_EQ(hittable.size(), 2u);
        EXPECT_EQ(hittable[0]->Hits(), 5);
        EXPECT_EQ(hittable[1]->Hits(), 3);
        EXPECT_EQ(FindObjectsOfType<Padded>().size(), 2u);  // CountedLate is one
        // More of the same classes: the lists are walked again.
        late = GameObject::Create("Four")->AddComponent<CountedLate>();
        late->n_ = 9;
        EXPECT_EQ(FindObjectsOfType<ICounted>().back()->Count(), 9);
        Object::Destroy(late->gameObject());
        Tick();
        late = one->GetComponent<CountedLate>();
        child->gameObject()->AddComponent<Marker>();
    }
}

// What a lookup must answer: a walk of the scenes as they stand, in scene order.
template <class T>
std::vector<T*> WalkedLookup(bool includeInactive) {
    std::vector<T*> out;
    Runtime& rt = Runtime::Current();
    for (Scene* s : {rt.persistentScene(), rt.activeScene()})
        for (auto& go : s->objects()) {
            if (!go->IsAlive() || go->IsDestroyRequested() ||
                (!includeInactive && !go->activeInHierarchy()))
                continue;
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive())
                    out.push_back(t);
        }
    return out;
}

// Random changes of every kind the scenes see, each followed by lookups checked against a walk:
// the kept lists must match a walk in content and order whatever the history.
class SceneChurn {
public:
    explicit SceneChurn(unsigned seed) : rng_(seed) {}

    void Change() {
        std::vector<GameObject*> live;
        Runtime& rt = Runtime::Current();
        for (Scene* s : {rt.persistentScene(), rt.activeScene()})
            for (auto& go : s->objects())
                if (go->IsAlive() && !go->IsDestroyRequested())
                    live.push_back(go.get());
        auto any = [&]() -> GameObject* {
            return live.empty() ? nullptr : live[Pick(live.size())];
        };
        GameObject* go = any();
        switch (live.empty() ? 0 : Pick(9)) {
            case 0:  // a new object, sometimes with a component at once
            case 1: {
                GameObject* made = GameObject::Create("Made");
                if (Pick(2))
                    AddSome(made);
                break;
            }
            case 2:  // a component on an older object
                AddSome(go);
                break;
            case 3:  // one component removed (now or at the end of the frame)
                if (go->components().size() > 1) {
                    Component* c = go->components()[1 + Pick(go->components().size() - 1)].get();
                    if (Pick(2))
                        Object::DestroyImmediate(c);
                    else
                        Object::Destroy(c);
                }
                break;
            case 4:  // an object with its children
                if (Pick(2))
                    Object::DestroyImmediate(go);
                else
                    Object::Destroy(go);
                break;
            case 5:  // reparented, which may move it between the scenes
                if (GameObject* parent = any(); parent && parent != go && !IsBelow(parent, go))
                    go->transform()->SetParent(parent->transform());
                else
                    go->transform()->SetParent(nullptr);
                break;
            case 6:
                SceneManager::DontDestroyOnLoad(go);
                break;
            case 7:
                go->SetActive(!go->activeSelf());
                break;
            default:
                break;
        }
    }

    static void Check() {
        for (bool inactive : {false, true}) {
            SCOPED_TRACE(inactive ? "inactive included" : "active only");
            ASSERT_EQ(FindObjectsOfType<Target>(inactive), WalkedLookup<Target>(inactive));
            ASSERT_EQ(FindObjectsOfType<IHittable>(inactive), WalkedLookup<IHittable>(inactive));
            ASSERT_EQ(FindObjectsOfType<ICounted>(inactive), WalkedLookup<ICounted>(inactive));
            ASSERT_EQ(FindObjectsOfType<Marker>(inactive), WalkedLookup<Marker>(inactive));
            ASSERT_EQ(FindObjectsOfType<Transform>(inactive), WalkedLookup<Transform>(inactive));
        }
    }

private:
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
    }
    void AddSome(GameObject* go) {
        switch (Pick(4)) {
            case 0:
                go->AddComponent<Target>();
                break;
            case 1:
                go->AddComponent<TargetChild>();
                break;
            case 2:
                go->AddComponent<CountedLate>();
                break;
            default:
                go->AddComponent<Marker>();
                break;
        }
    }
    static bool IsBelow(GameObject* a, GameObject* b) {
        for (Transform* t = a->transform(); t; t = t->parent())
            if (t == b->transform())
                return true;
        return false;
    }
    std::mt19937 rng_;
};

// Changes the scenes from inside the frame's update pass and looks up while it does.
class Churner : public Component {
public:
    void Update() override {
        for (int i = 0; i < 3 && churn; ++i) {
            churn->Change();
            SceneChurn::Check();
        }
    }
    SceneChurn* churn = nullptr;
};

TEST_F(SceneGraphTest, TypeListsKeptInPlaceMatchAWalkAfterAnyHistory) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SceneChurn churn(seed);
        SceneChurn::Check();  // every list built before the changes start
        const std::uint64_t walks = runtime->typeListWalks();
        for (int step = 0; step < 400 && !HasFatalFailure(); ++step) {
            churn.Change();
            SceneChurn::Check();
            if (step % 25 == 0)
                Tick();  // the end of a frame takes what was destroyed
        }
        // A kept scene object that changes the scenes during the update pass.
        auto* churner = GameObject::Create("Churner")->AddComponent<Churner>();
        SceneManager::DontDestroyOnLoad(churner->gameObject());
        churner->churn = &churn;
        Ref<GameObject> churnerObject(churner->gameObject());
        for (int frame = 0; frame < 20 && !HasFatalFailure(); ++frame) {
            Tick();
            SceneChurn::Check();
        }
        // Nothing above switched scenes, so no list was walked again.
        EXPECT_EQ(runtime->typeListWalks(), walks);
        if (GameObject* left = churnerObject.get())  // the churn may have taken it
            Object::DestroyImmediate(left);
    }
}

TEST_F(SceneGraphTest, TypeListsAreWalkedAgainWhenTheScenesSwitch) {
    SceneManager::RegisterScene(
        "churn-next", [](Scene&) { GameObject::Create("InNext")->AddComponent<Target>(); });
    auto* kept = GameObject::Create("Kept")->AddComponent<Target>();
    SceneManager::DontDestroyOnLoad(kept->gameObject());
    GameObject::Create("Old")->AddComponent<Target>();
    EXPECT_EQ(FindObjectsOfType<Target>().size(), 2u);
    ASSERT_TRUE(SceneManager::LoadScene("churn-next"));
    // What is built behind the load is not in the loaded scenes yet.
    EXPECT_EQ(FindObjectsOfType<Target>().size(), 2u);
    Tick();
    const std::vector<Target*> after = FindObjectsOfType<Target>();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0], kept);
    EXPECT_EQ(after[1]->gameObject()->name(), "InNext");
    EXPECT_EQ(after, WalkedLookup<Target>(false));
    SceneManager::UnregisterScene("churn-next");
}

TEST_F(SceneGraphTest, FindByNameAndTagSeeActiveObjectsOnly) {
    auto* a = GameObject::Create("Car");
    a->SetTag("Destructible");
    auto* b = GameObject::Create("Car");
    b->SetTag("Destructible");
    EXPECT_EQ(GameObject::Find("Car"), a);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Destructible").size(), 2u);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Car"), b);
    EXPECT_EQ(GameObject::FindWithTag("Destructible"), b);
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
}

TEST_F(SceneGraphTest, HandlesToInterfacesReadAbsentAfterDestroy) {
    auto* go = GameObject::Create("T");
    Ref<IHittable> ref(go->AddComponent<Target>());
    EXPECT_TRUE(ref);
    EXPECT_TRUE(IsLive(ref.get()));
    Object::Destroy(go);
    Tick();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
}

TEST_F(SceneGraphTest, LayersOutsideRangeAreRejected) {
    auto* go = GameObject::Create("L");
    LogCapture logs;
    go->SetLayer(40);
    EXPECT_EQ(go->layer(), 0);
    EXPECT_TRUE(logs.Contains("outside"));
    GameObject::SetLayerName(9, "Player");
    EXPECT_EQ(GameObject::NameToLayer("Player"), 9);
    EXPECT_EQ(GameObject::NameToLayer("Nope"), -1);
}

TEST_F(SceneGraphTest, NonFiniteTransformInputIsIgnored) {
    auto* go = GameObject::Create("N");
    go->transform()->SetPosition({1, 2, 3});
    LogCapture logs;
    go->transform()->SetPosition({NAN, 0, 0});
    ExpectNear(go->transform()->position(), {1, 2, 3});
    EXPECT_TRUE(logs.Contains("non-finite"));
}

}  // namespace
