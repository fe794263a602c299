// Scene and template names are unique: a second registration under a taken name is refused
// with an error that names it, and the first builder stays in use.
#include "support/TestRuntime.h"

using namespace Engine;

namespace {

class RegistrationTest : public TestSupport::RuntimeTest {
protected:
    // Both registries are static, so a name left behind would make a later registration fail. Both
    // names are removed after every test, even if it registered only one of them or neither.
    void TearDown() override {
        SceneManager::UnregisterScene("dup-scene");
        Templates::Unregister("dup-template");
        RuntimeTest::TearDown();
    }
};

TEST_F(RegistrationTest, ASecondSceneOfTheSameNameIsRefusedAndTheFirstStays) {
    LogCapture log;
    // The two builders differ only in the name of the object they create, so the objects found
    // after loading tell which builder is in use.
    EXPECT_TRUE(SceneManager::RegisterScene("dup-scene",
                                            [](Scene& s) { GameObject::Create("First", &s); }));
    EXPECT_FALSE(SceneManager::RegisterScene("dup-scene",
                                             [](Scene& s) { GameObject::Create("Second", &s); }));
    EXPECT_TRUE(log.Contains("Scene 'dup-scene' is already registered"));
    ASSERT_TRUE(SceneManager::LoadScene("dup-scene"));
    // Gives the load a frame to complete before the objects are looked up.
    Tick();
    EXPECT_NE(GameObject::Find("First"), nullptr);
    EXPECT_EQ(GameObject::Find("Second"), nullptr);

    // Replacing on purpose goes through unregistering.
    SceneManager::UnregisterScene("dup-scene");
    EXPECT_FALSE(SceneManager::HasScene("dup-scene"));
    // The name is free again, so the builder refused above is now accepted.
    EXPECT_TRUE(SceneManager::RegisterScene("dup-scene",
                                            [](Scene& s) { GameObject::Create("Second", &s); }));
}

TEST_F(RegistrationTest, ASecondTemplateOfTheSameNameIsRefusedAndTheFirstStays) {
    LogCapture log;
    EXPECT_TRUE(Templates::Register("dup-template", [](GameObject& root) {
        // The part is placed below the root, where the search from the clone's transform can find
        // it.
        GameObject::Create("FirstPart")->transform()->SetParent(root.transform(), false);
    }));
    EXPECT_FALSE(Templates::Register("dup-template", [](GameObject& root) {
        GameObject::Create("SecondPart")->transform()->SetParent(root.transform(), false);
    }));
    EXPECT_TRUE(log.Contains("Object template 'dup-template' is already registered"));
    GameObject* clone = Templates::Instantiate("dup-template", Vector3(0), Quaternion(1, 0, 0, 0));
    // Stops the test here on a null clone, since the next lines dereference it.
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->transform()->Find("FirstPart"), nullptr);
    EXPECT_EQ(clone->transform()->Find("SecondPart"), nullptr);
}

TEST_F(RegistrationTest, NamelessOrEmptyRegistrationsAreRefused) {
    LogCapture log;
    // Each of the four calls lacks just one thing, the name or the builder, so both conditions are
    // checked separately for scenes and templates.
    EXPECT_FALSE(SceneManager::RegisterScene("", [](Scene&) {}));
    EXPECT_FALSE(SceneManager::RegisterScene("dup-scene", nullptr));
    EXPECT_FALSE(Templates::Register("", [](GameObject&) {}));
    EXPECT_FALSE(Templates::Register("dup-template", nullptr));
    // A refused call must leave no entry, or the name would count as taken.
    EXPECT_FALSE(SceneManager::HasScene("dup-scene"));
    EXPECT_FALSE(Templates::Has("dup-template"));
    // One message for each refused call: two for scenes and two for templates.
    EXPECT_EQ(log.Count("refused: it needs a name and a builder"), 4);
}

}  // namespace
