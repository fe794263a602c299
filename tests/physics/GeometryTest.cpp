// Bad geometry is refused with a log line; the layer collision matrix; static triangles for
// navigation; debug lines.
#include "PhysicsTestSupport.h"

namespace PhysicsTest {
namespace {

class GeometryTest : public PhysicsFixture {};

TEST_F(GeometryTest, BadShapesAreRefusedWithALogLineAndChangeNothing) {
    // Has to exist before the colliders are made, to catch their messages.
    LogCapture logs;
    Floor();
    struct Case {
        const char* name;
        const char* message;
        // Adds the faulty collider to an object that is already named and placed.
        std::function<void(GameObject*)> make;
    } cases[] = {
        {"zero box", "zero or invalid size",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({2, 0, 2});
         }},
        {"nan box", "zero or invalid size",
         [](GameObject* g) {
             g->AddComponent<BoxCollider>()->SetSize({NAN, 1, 1});
         }},
        {"zero sphere", "zero or invalid radius",
         [](GameObject* g) { g->AddComponent<SphereCollider>()->SetRadius(0); }},
        {"negative capsule", "zero or invalid radius",
         [](GameObject* g) { g->AddComponent<CapsuleCollider>()->SetRadius(-1); }},
        {"squashed box", "zero or invalid size",
         [](GameObject* g) {
             // The size itself is left at its default; the zero in the scale is what flattens the
             // box.
             g->transform()->SetLocalScale({1, 0, 1});
             g->AddComponent<BoxCollider>();
         }},
        {"empty mesh", "no mesh", [](GameObject* g) { g->AddComponent<MeshCollider>(); }},
        {"flat mesh", "no usable triangles",
         [](GameObject* g) {
             // The three points lie on one line, so the triangle has no area.
             g->AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {0, 1, 2});
         }},
    };
    float x = -8;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition({x += 2, 3, 0});
        c.make(go);
        Body(go);
    }
    // In these 0.4 s gravity moves a body by about 0.8 m, so the objects stay above y = 2. The
    // rays below end 0.1 m under each origin and thus cannot hit the floor instead.
    Steps(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(logs.Contains(c.message));
        // Looked up by name, so the names in the table have to be unique.
        GameObject* go = GameObject::Find(c.name);
        ASSERT_NE(go, nullptr);
        // No shape: nothing to hit, and the body falls through the floor untouched.
        EXPECT_FALSE(Physics::Raycast(go->transform()->position() + Vector3(0, 0.5f, 0.0f),
                                      Vec3::down, 0.6f));
        EXPECT_FALSE(go->GetComponent<Collider>()->isInWorld());
    }
    // A NaN centre is refused by the setter; the collider keeps its old one.
    GameObject* centred = Box("centred", {0, 10, 5}, {1, 1, 1});
    centred->GetComponent<BoxCollider>()->SetCenter({0, NAN, 0});
    EXPECT_TRUE(logs.Contains("non-finite centre"));
    EXPECT_EQ(centred->GetComponent<BoxCollider>()->center(), Vec3::zero);
    // Fixing the parameter brings the collider in.
    GameObject* zero = GameObject::Find("zero box");
    // The refused collider is still attached to its object; a valid size lets it join the world by
    // the next step.
    zero->GetComponent<BoxCollider>()->SetSize({1, 1, 1});
    Steps(1);
    EXPECT_TRUE(zero->GetComponent<Collider>()->isInWorld());
}

TEST_F(GeometryTest, MeshesDropDegenerateTrianglesAndKeepTheRest) {
    LogCapture logs;
    // Vertex 4 lies on the diagonal from 0 to 2, so triangle 0, 4, 2 has no area. Vertex 5 has the
    // NaN, and index 9 is past the six vertices. That makes three dropped and two kept.
    const std::vector<Vector3> v = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5},
                                    {-5, 0, 5},  {0, 0, 0},  {NAN, 0, 0}};
    // A good quad, a triangle without area, one with a NaN corner, one with a bad index.
    auto mesh = TriangleMesh::Create(v, {0, 2, 1, 0, 3, 2, 0, 4, 2, 0, 5, 1, 0, 1, 9}, "ground");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->triangleCount(), 2);
    EXPECT_TRUE(logs.Contains("dropped 3 of 5 triangles"));
    GameObject* g = GameObject::Create("Ground");
    g->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    // Lands on the diagonal x = z, the edge shared by the two triangles that were kept.
    Rigidbody* ball = Body(Ball("Ball", {1, 2, 1}));
    Steps(100);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, -2}, Vec3::down, &hit, 10));
    EXPECT_EQ(hit.collider, g->GetComponent<MeshCollider>());
}

TEST_F(GeometryTest, NonFiniteInputsToBodiesAreIgnoredWithALogLine) {
    LogCapture logs;
    Rigidbody* rb = Body(Ball("b", {0, 10, 0}), 2.0f);
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    // Follows a valid call, so the earlier 1 m/s must survive it.
    rb->SetVelocity({NAN, 0, 0});
    rb->AddForce({0, INFINITY, 0}, ForceMode::Impulse);
    rb->AddTorque({NAN, 0, 0});
    rb->MovePosition({0, NAN, 0});
    rb->SetMass(0);
    rb->SetMass(NAN);
    // Goes through the transform and not through a setter of the body, so the bad value has to be
    // stopped on that route as well.
    rb->transform()->SetPosition({NAN, 0, 0});
    Steps(5);
    EXPECT_EQ(rb->mass(), 2.0f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    EXPECT_TRUE(IsFinite(rb->position()));
    EXPECT_NEAR(rb->position().y, 10.0f, 1e-5f);
    // A lower bound and not the exact number of bad calls, so the test does not depend on how each
    // one is worded.
    EXPECT_GE(logs.Count("ignored"), 4);
    EXPECT_TRUE(logs.Contains("mass"));
}

TEST_F(GeometryTest, LayerCollisionMatrixLetsLayersPassThrough) {
    constexpr int kFloor = 8, kGhost = 9;
    Floor(kFloor);
    Rigidbody* solid = Body(Ball("solid", {-2, 1, 0}));
    Rigidbody* ghost = Body(Ball("ghost", {2, 1, 0}, 0.5f, kGhost));
    Physics::IgnoreLayerCollision(kFloor, kGhost);
    // Asked with the layers in the opposite order, since the setting has to hold both ways.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGhost, kFloor));
    Steps(50);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost->position().y, -2.0f);

    // Changing the matrix while a body rests: it starts to fall through.
    Physics::IgnoreLayerCollision(kFloor, 0);
    // The ball loses the floor at y = 0.5 and falls about 4.9 m in one second, well below -2.
    Steps(50);
    EXPECT_LT(solid->position().y, -2.0f);
}

TEST_F(GeometryTest, StaticTrianglesCoverStaticSolidCollidersOnTheMask) {
    constexpr int kWalk = 8;
    // The top is at y = 0 and the bottom at -1. Turned by 90 degrees, the box spans x from 7 to 13
    // and z from -2 to 2, the bounds checked at the end.
    GameObject* floor = Box("Floor", {10, -0.5f, 0}, {4, 1, 6}, kWalk);
    floor->transform()->SetRotation(AngleAxis(90, Vec3::up));  // 6 along x, 4 along z
    Box("Building", {0, 5, 0}, {2, 10, 2}, 0);
    Ball("Rock", {0, 0, 20}, 1.0f, kWalk);
    GameObject* capsule = GameObject::Create("Post");
    capsule->SetLayer(kWalk);
    capsule->AddComponent<CapsuleCollider>();
    Box("Zone", {0, 0, 0}, {3, 3, 3}, kWalk)->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Body(Box("Crate", {0, 0, -20}, {1, 1, 1}, kWalk));
    Steps(1);

    std::vector<Vector3> v = {{0, 0, 0}};  // indices must account for what is already there
    std::vector<int> idx;
    PhysicsWorld& w = World();
    // The building alone is on layer 0: six faces of two triangles give 12 triangles and 36
    // indices.
    const int boxOnly = w.CollectStaticTriangles(1 << 0, v, idx);
    EXPECT_EQ(boxOnly, 12);
    EXPECT_EQ(idx.size(), 36u);
    for (int i : idx)
        EXPECT_GE(i, 1);

    // Both lists are emptied together, because the indices are positions in v.
    v.clear();
    idx.clear();
    const int walk = w.CollectStaticTriangles(1 << kWalk, v, idx);
    EXPECT_GT(walk, 12 + 2 * 12);  // floor box plus two round hulls; no trigger, no body
    // Starting from reversed extremes lets the first corner replace both bounds.
    Vector3 mn(1e9f), mx(-1e9f);
    int upFacingOnTop = 0;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const Vector3 a = v[static_cast<std::size_t>(idx[t])],
                      b = v[static_cast<std::size_t>(idx[t + 1])],
                      c = v[static_cast<std::size_t>(idx[t + 2])];
        // A triangle without area would give NaN here, which the IsFinite check below reports.
        const Vector3 n = glm::normalize(glm::cross(b - a, c - a));
        // Floor box triangles: every corner is within the rotated box.
        if (a.x > 6.9f) {
            // The other colliders on this layer lie around x = 0, so a corner beyond 6.9 can
            // belong to the floor box alone.
            for (const Vector3& p : {a, b, c}) {
                mn = glm::min(mn, p);
                mx = glm::max(mx, p);
            }
            // Side faces have a corner at y = -1, so three corners near 0 mean the top face.
            if (a.y > -0.01f && b.y > -0.01f && c.y > -0.01f) {
                EXPECT_GT(n.y, 0.99f);  // the top faces up
                ++upFacingOnTop;
            }
        }
        EXPECT_TRUE(IsFinite(n));
    }
    EXPECT_EQ(upFacingOnTop, 2);
    EXPECT_NEAR(mn.x, 7.0f, 1e-4f);
    EXPECT_NEAR(mx.x, 13.0f, 1e-4f);
    EXPECT_NEAR(mn.z, -2.0f, 1e-4f);
    EXPECT_NEAR(mx.z, 2.0f, 1e-4f);
    EXPECT_NEAR(mn.y, -1.0f, 1e-4f);
    EXPECT_NEAR(mx.y, 0.0f, 1e-4f);
}

// Counts the lines it is handed, and separately those in the trigger colour. A non-finite end
// point fails the test that is running.
class LineCounter final : public PhysicsDebugDraw {
public:
    void DrawLine(const Vector3& a, const Vector3& b, const Color& c) override {
        ++lines;
        if (c == PhysicsDebugColors::Trigger)
            ++trigger;
        EXPECT_TRUE(IsFinite(a) && IsFinite(b));
    }
    int lines = 0, trigger = 0;
};

TEST_F(GeometryTest, DebugDrawGivesLinesForEveryCollider) {
    Floor();
    Box("Zone", {0, 2, 0}, {1, 1, 1})->GetComponent<BoxCollider>()->SetIsTrigger(true);
    LineCounter lines;
    Physics::DebugDraw(lines);
    EXPECT_EQ(lines.trigger, 12);  // a box: 12 edges
    // 12 edges for the floor and 12 for the zone, so nothing is drawn twice and nothing else is
    // drawn.
    EXPECT_EQ(lines.lines, 24);
}

}  // namespace
}  // namespace PhysicsTest
