// The shipped districts as the game loads them: what stands where, on which layer and with
// which tag; the lane and sidewalk loops; the start points; the navigation mesh.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "content/City/CityLayers.h"
#include "content/City/DistrictBuilder.h"
#include "content/City/DistrictData.h"
#include "content/City/PropKinds.h"
#include "content/Content.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/FrameBatches.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSystem.h"
#include "game/Data/GameData.h"
#include "game/Foundation/Utils/PathPointSpawner.h"
#include "game/Foundation/Utils/Point.h"
#include "game/Game/Destruction/Destructible.h"
#include "game/Game/LevelRun/GameState.h"
#include "game/Game/Pickups/ItemController.h"
#include "game/Game/Player/Character.h"
#include "game/Sound/SoundController.h"
#include "tests/support/TestRuntime.h"

namespace {

using namespace Engine;
using namespace Content::City;
using Quorvale::Utils::PathPointSpawner;
using Quorvale::Utils::Point;

// Runs each test below once per shipped district, whose name is the test parameter. The fixture
// keeps the parsed data beside the loaded scene, so tests can hold what was built against what the
// data asks for.
class DistrictScene : public TestSupport::RuntimeTest,
                      public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetSettings();
        Content::RegisterAll();
        std::string error;
        auto d = DistrictData::Load(GetParam(), error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on data
        // and a loaded scene.
        ASSERT_TRUE(d) << error;
        data = *d;
        ASSERT_TRUE(SceneManager::LoadScene(GetParam()));
        Tick(2);  // the load, then the first frame (which builds the navigation)
    }

    std::vector<PathPointSpawner*> Groups(const std::string& prefix) const {
        std::vector<PathPointSpawner*> out;
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        for (PathPointSpawner* g : FindObjectsOfType<PathPointSpawner>())
            if (g->gameObject()->name().rfind(prefix, 0) == 0)
                out.push_back(g);
        return out;
    }

    DistrictData data;
};

TEST_P(DistrictScene, PropsAreDestructibleModelsWithCollidersOffTheGround) {
    const auto props = GameObject::FindGameObjectsWithTag("Destructible");
    EXPECT_GE(props.size(), 200u);
    std::map<std::string, int> kinds;
    // Holds raw pointers, so it counts distinct mesh objects, not equal shapes.
    std::set<const Render::Mesh*> meshes;
    for (GameObject* p : props) {
        auto* prop = p->GetComponent<CityProp>();
        ASSERT_NE(prop, nullptr) << p->name();
        ASSERT_NE(prop->kind, nullptr);
        ++kinds[prop->kind->name];
        EXPECT_EQ(p->layer(), kPropLayer) << p->name();
        EXPECT_NE(p->GetComponent<BoxCollider>(), nullptr) << p->name();
        auto* mr = p->GetComponent<Render::MeshRenderer>();
        ASSERT_NE(mr, nullptr);
        meshes.insert(mr->mesh.get());
    }
    // Every kind of prop turns up, each with a model of its own shared by all of its kind.
    EXPECT_EQ(kinds.size(), PropKinds().size());
    // A mesh built anew for each prop would make this set larger than the number of kinds, and two
    // kinds sharing one model would make it smaller.
    EXPECT_EQ(meshes.size(), PropKinds().size());
}

TEST_P(DistrictScene, BuildingsAreSolidObstaclesAndTheGroundIsOneCollider) {
    int buildings = 0;
    for (GameObject* b : GameObject::FindGameObjectsWithTag("Building")) {
        EXPECT_EQ(b->layer(), kObstacleLayer) << b->name();
        // Searches the children as well, so a building may carry its colliders on its parts.
        EXPECT_FALSE(b->GetComponentsInChildren<Collider>().empty()) << b->name();
        ++buildings;
    }
    EXPECT_GE(buildings, 60);
    std::vector<GameObject*> onGround;
    Scene* scene = SceneManager::GetActiveScene();
    // Collects by layer rather than by name, so a second object that strays onto the ground layer
    // is caught whatever it is called.
    for (const auto& go : scene->objects())
        if (go->layer() == kGroundLayer)
            onGround.push_back(go.get());
    ASSERT_EQ(onGround.size(), 1u);
    EXPECT_EQ(onGround[0]->name(), "Ground");
    EXPECT_EQ(onGround[0]->GetComponents<Collider>().size(), 1u);
    EXPECT_EQ(onGround[0]->GetComponent<Rigidbody>(), nullptr);
}

TEST_P(DistrictScene, LowDrawsSimplerBlocksAndTreesWithTheSameOutline) {
    // Looks the blocks up anew at each call. The scene is loaded a second time below, and pointers
    // taken before that would belong to the old one.
    auto blocks = [] {
        std::vector<Render::MeshRenderer*> out;
        for (const auto& go : SceneManager::GetActiveScene()->objects())
            if (go->name().rfind("Block_", 0) == 0)
                if (auto* r = go->GetComponent<Render::MeshRenderer>())
                    out.push_back(r);
        return out;
    };
    // Opened at Medium: no block holds a second model.
    ASSERT_FALSE(blocks().empty());
    for (Render::MeshRenderer* r : blocks())
        EXPECT_EQ(r->lowMesh, nullptr) << r->gameObject()->name();

    const Render::QualityLevel before = Render::CurrentQuality();
    // The level has to be set before the load, because the simpler models are made while the
    // district is built; the first load at Medium left them out.
    Render::SetCurrentQuality(Render::QualityLevel::Low);
    ASSERT_TRUE(SceneManager::LoadScene(GetParam()));
    Tick(2);
    // Put back as soon as the scene stands. The checks below read the models held by the
    // renderers, not the current level.
    Render::SetCurrentQuality(before);
    std::size_t full = 0, simple = 0;
    int withBuildings = 0;
    for (Render::MeshRenderer* r : blocks()) {
        const std::string& name = r->gameObject()->name();
        if (!r->lowMesh)
            continue;  // a park, plaza, yard or empty lot: nothing simpler to draw
        ++withBuildings;
        full += r->mesh->TriangleCount();
        simple += r->lowMesh->TriangleCount();
        // Each block has to save something, while the total below must drop by more than a
        // quarter: 10000 triangles at full detail allow fewer than 7500.
        EXPECT_LT(r->lowMesh->TriangleCount(), r->mesh->TriangleCount()) << name;
        // The same block seen from the street: its bounds within the roof rim's few cm.
        const Render::Bounds a = r->mesh->GetBounds(), b = r->lowMesh->GetBounds();
        // Both corners of the bounds are compared on all three axes, so a block that is lower,
        // narrower or shifted fails even when its size matches.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(a.min[i], b.min[i], 0.05f) << name << " axis " << i;
            EXPECT_NEAR(a.max[i], b.max[i], 0.05f) << name << " axis " << i;
        }
    }
    EXPECT_GE(withBuildings, 4);
    EXPECT_LT(static_cast<double>(simple), 0.75 * static_cast<double>(full));
    // Only a district with water has this object, so its absence is no failure.
    if (GameObject* water = GameObject::Find("Water")) {  // the quay's bollards
        auto* r = water->GetComponent<Render::MeshRenderer>();
        ASSERT_NE(r->lowMesh, nullptr);
        EXPECT_LT(r->lowMesh->TriangleCount(), r->mesh->TriangleCount());
    }
    // Tree crowns keep their far stand-in and take a coarser one still at Low.
    int trees = 0;
    for (GameObject* p : GameObject::FindGameObjectsWithTag("Destructible")) {
        auto* prop = p->GetComponent<CityProp>();
        if (!prop || prop->kind->name != std::string("tree"))
            continue;
        Transform* crown = p->transform()->Find("Crown");
        ASSERT_NE(crown, nullptr) << p->name();
        auto* mr = crown->gameObject()->GetComponent<Render::MeshRenderer>();
        ASSERT_NE(mr->farMesh, nullptr);
        ASSERT_NE(mr->lowFarMesh, nullptr);
        // Less than half the triangles of the normal far model, a stricter demand than the one on
        // the blocks.
        EXPECT_LT(mr->lowFarMesh->TriangleCount(), mr->farMesh->TriangleCount() / 2);
        ++trees;
    }
    EXPECT_GT(trees, 0);
}

TEST_P(DistrictScene, LaneLoopsAreClosedOneWayAndOnTheRightOfTheRoad) {
    const auto lanes = Groups(kLaneGroupPrefix);
    // One loop around each block and one ring around the whole grid; a grid of two by two blocks
    // gives 5.
    ASSERT_EQ(static_cast<int>(lanes.size()), data.blocksX() * data.blocksZ() + 1);
    const float half = data.roadWidth / 2;
    int checked = 0;
    for (PathPointSpawner* g : lanes) {
        ASSERT_GE(g->objects.size(), 8u) << g->gameObject()->name();
        // The points of this group. Following the links must never lead into another group's loop.
        std::set<Point*> members;
        for (auto& t : g->objects)
            members.insert(t->GetComponent<Point>());
        Point* first = g->objects[0]->GetComponent<Point>();
        Point* p = first;
        std::size_t steps = 0;
        // Walks the links from the first point until it comes round again, checking each point and
        // the stretch to its successor on the way.
        do {
            ASSERT_TRUE(members.count(p)) << g->gameObject()->name();
            EXPECT_EQ(p->previousPoint.get(), nullptr);  // one-way
            Point* next = p->nextPoint.get();
            ASSERT_NE(next, nullptr);
            const Vector3 a = p->transform()->position(), b = next->transform()->position();
            const float gap = Magnitude(b - a);
            // The points are spread evenly over stretches of varying length, so a gap may differ
            // from the nominal spacing: with a spacing of 4 it may lie between 2 and 5.2.
            EXPECT_GT(gap, data.laneSpacing * 0.5f);
            EXPECT_LT(gap, data.laneSpacing * 1.3f);
            // On a straight stretch of a street, the lane lies right of the centre line.
            const Vector3 dir = Normalized(b - a);
            // The horizontal right of the heading with y up: driving towards +z, (0, 0, 1), gives
            // (1, 0, 0).
            const Vector3 right(dir.z, 0, -dir.x);
            for (float x : data.streetsX)
                if (std::fabs(a.x - x) < half && std::fabs(dir.z) > 0.99f) {
                    // The offset from the centre line, measured to the right. On a street at x =
                    // 0, a lane at x = 2 heading +z gives 2, and one at x = -2 heading -z gives 2
                    // as well; a lane on the wrong side comes out negative. The 0.99 above leaves
                    // out corners and traffic that merely crosses this street.
                    EXPECT_GT(glm::dot(a - Vector3(x, 0, a.z), right), 0.5f)
                        << g->gameObject()->name();
                    ++checked;
                }
            for (float z : data.streetsZ)
                if (std::fabs(a.z - z) < half && std::fabs(dir.x) > 0.99f) {
                    // The same test for streets that run along x, where the offset lies in z.
                    EXPECT_GT(glm::dot(a - Vector3(a.x, 0, z), right), 0.5f)
                        << g->gameObject()->name();
                    ++checked;
                }
            p = next;
            // Bounds the walk. Links that run into a cycle without the first point would otherwise
            // never end it.
            ASSERT_LE(++steps, g->objects.size());
        } while (p != first);
        EXPECT_EQ(steps, g->objects.size()) << "every point of the loop is on it once";
    }
    // The lane check applies only to points on straight stretches, so this makes sure that it
    // really ran, and often.
    EXPECT_GT(checked, 500);
}

TEST_P(DistrictScene, SidewalkLoopsRunBothWaysOffTheRoad) {
    const auto walks = Groups(kSidewalkGroupPrefix);
    ASSERT_EQ(static_cast<int>(walks.size()), data.blocksX() * data.blocksZ() + 1);
    for (PathPointSpawner* g : walks)
        for (auto& t : g->objects) {
            Point* p = t->GetComponent<Point>();
            ASSERT_NE(p->nextPoint.get(), nullptr);
            ASSERT_NE(p->previousPoint.get(), nullptr);
            // Going forward and back again has to return to the same point, and the next line asks
            // the same the other way round. Walkers may take either direction, so a one-sided link
            // would send them astray.
            EXPECT_EQ(p->nextPoint->previousPoint.get(), p);
            EXPECT_EQ(p->previousPoint->nextPoint.get(), p);
            EXPECT_LT(Magnitude(p->nextPoint->transform()->position() - p->transform()->position()),
                      data.sidewalkSpacing * 1.3f);
            const Vector3 at = p->transform()->position();
            // A road is a strip of half a road width on either side of its centre line, and it
            // ends at the outermost cross streets. With streets from -50 to 50, a point at x = 0,
            // z = 55 is in line with a street but not on it. Without that limit the outer ring
            // would fail where it passes the ends of the streets.
            bool onRoad = false;
            for (float x : data.streetsX)
                onRoad |= std::fabs(at.x - x) < data.roadWidth / 2 &&
                          at.z > data.streetsZ.front() && at.z < data.streetsZ.back();
            for (float z : data.streetsZ)
                onRoad |= std::fabs(at.z - z) < data.roadWidth / 2 &&
                          at.x > data.streetsX.front() && at.x < data.streetsX.back();
            EXPECT_FALSE(onRoad) << g->gameObject()->name();
        }
}

TEST_P(DistrictScene, EveryStartPointHasGroundAndRoomAndThePigStartsOnTheFirst) {
    int starts = 0;
    // Brings the colliders to where their transforms are before the physics queries below.
    Physics::SyncTransforms();
    GameObject* first = nullptr;
    for (const auto& go : SceneManager::GetActiveScene()->objects()) {
        if (go->name().rfind(kStartPointPrefix, 0) != 0)
            continue;
        // Keeps the first in scene order, which is the one the pig is expected to start on.
        first = first ? first : go.get();
        ++starts;
        const Vector3 at = go->transform()->position();
        RaycastHit hit;
        // Goes from 5 above the point to 5 below it and sees the ground layer only, so a prop or
        // roof overhead cannot pass for ground.
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0, 5, 0), {0, -1, 0}, &hit, 10,
                                     LayerMask(static_cast<int>(Bit(kGroundLayer)))))
            << go->name();
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        // The sphere reaches from 0.2 to 1.8 above the ground, about the room a character needs,
        // and looks for obstacles only.
        EXPECT_TRUE(Physics::OverlapSphere(at + Vector3(0, 1, 0), 0.8f,
                                           LayerMask(static_cast<int>(Bit(kObstacleLayer))))
                        .empty())
            << go->name();
    }
    // Equality means that the builder skipped none of the start points in the data.
    EXPECT_EQ(starts, static_cast<int>(data.startPoints.size()));
    ASSERT_NE(first, nullptr);
    auto* pig = FindObjectOfType<Quorvale::Game::Character>();
    ASSERT_NE(pig, nullptr);
    // Some frames have run since the load, so the place is compared with a tolerance.
    EXPECT_LT(Magnitude(pig->transform()->position() - first->transform()->position()), 0.5f);
}

TEST_P(DistrictScene, TheSceneIsWiredForALevelRun) {
    auto* hub = Quorvale::Game::GameState::instance();
    ASSERT_NE(hub, nullptr);
    // The hub must point at the one character in the scene, not merely at some player.
    EXPECT_EQ(hub->player.get(), FindObjectOfType<Quorvale::Game::Character>());
    EXPECT_NE(Quorvale::Sound::SoundController::Instance(), nullptr);
    auto* gameData = Quorvale::Data::GameData::Instance();
    ASSERT_NE(gameData, nullptr);
    // The container can exist while its parts are unset, so each part is checked.
    EXPECT_TRUE(gameData->moneyData && gameData->upgradeData && gameData->levelData &&
                gameData->saveData);
    EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
    EXPECT_NE(GameObject::Find("Sun"), nullptr);
    EXPECT_NE(hub->hud.get(), nullptr);
    EXPECT_NE(hub->itemController.get(), nullptr);
}

TEST_P(DistrictScene, APropBreaksOnceWithItsOwnBurstAndSound) {
    auto* hub = Quorvale::Game::GameState::instance();
    ASSERT_NE(hub, nullptr);
    std::set<std::string> kindsSeen;
    for (CityProp* prop : FindObjectsOfType<CityProp>()) {
        auto* d = prop->GetComponent<Quorvale::Game::Destructible>();
        ASSERT_NE(d, nullptr) << prop->gameObject()->name();
        // Every prop is checked for its effect and sound, but only the first of each kind goes on
        // to be struck.
        EXPECT_EQ(d->fxName, prop->kind->breakEffect);
        EXPECT_EQ(d->breakSound, prop->kind->sound);
        if (!kindsSeen.insert(prop->kind->name).second)
            continue;
        // The first of each kind is struck twice: it pays once and sounds its own clip once.
        auto* sound = Quorvale::Sound::SoundController::Instance();
        ASSERT_NE(sound, nullptr);
        const int before = hub->Scores();
        // A clip that has not been played has no entry in the map, which counts as 0. Looking it
        // up with find keeps the query from adding one.
        const auto played = [&] {
            auto it = sound->PlayCounts().find(prop->kind->sound);
            return it == sound->PlayCounts().end() ? 0 : it->second;
        };
        // Scores and play counts keep growing from kind to kind, and kinds may share a clip, so
        // only differences from these values mean anything.
        const int playedBefore = played();
        d->GetHit(nullptr, 10);
        Tick(1);
        const int paid = hub->Scores() - before;
        EXPECT_GT(paid, 0) << prop->kind->name;
        EXPECT_TRUE(d->Destroyed());
        // The prop is already destroyed, so this hit must change neither the score nor the play
        // count.
        d->GetHit(nullptr, 10);
        Tick(1);
        EXPECT_EQ(hub->Scores() - before, paid) << prop->kind->name;
        EXPECT_EQ(played() - playedBefore, 1) << prop->kind->name;
        // The voices are few and a request while all are busy is dropped: let this break
        // and the combo it started fall quiet before the next kind is struck.
        Tick(120);
    }
    // Guards the loop above: a kind that the district does not contain would otherwise go untested
    // without a word.
    EXPECT_EQ(kindsSeen.size(), PropKinds().size());
}

TEST_P(DistrictScene, TheFixedPickupSpotsOfTheDataAreStocked) {
    // Without spots the loop below would pass without checking anything.
    ASSERT_FALSE(data.pickupSpots.empty());
    Tick(3);  // the spawner's first frame, then the spots'
    auto* items = FindObjectOfType<Quorvale::Game::ItemController>();
    ASSERT_NE(items, nullptr);
    for (const PickupSpotSpec& spot : data.pickupSpots) {
        bool found = false;
        // The list holds references that give null once their object is gone, so those are passed
        // over.
        for (const auto& ref : items->spawnedObjects)
            if (GameObject* go = ref.get()) {
                const Vector3 at = go->transform()->position();
                // A spot is a point on the map whose y is the world's z. The height is ignored,
                // since an item may hover above its spot.
                found |= std::hypot(at.x - spot.at.x, at.z - spot.at.y) < 0.5f;
            }
        EXPECT_TRUE(found) << spot.kind << " at " << spot.at.x << ", " << spot.at.y;
    }
}

TEST_P(DistrictScene, NavigationComesFromTheShippedMeshAndCoversTheStreets) {
    NavigationWorld* nav = NavigationWorld::Active();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->isBuilt());
    // A fresh data folder has no cache: the mesh must be the one shipped with the content.
    // When this fails the district changed: bake again (the release build does it, or
    // `cmake --build --preset release --target bake_navmesh`).
    EXPECT_TRUE(nav->lastBuild().fromShipped)
        << "the shipped mesh of " << GetParam() << " is stale";
    const auto& sp = data.startPoints;
    ASSERT_GE(sp.size(), 2u);
    NavMeshPath path;
    ASSERT_TRUE(
        NavMesh::CalculatePath({sp[0].at.x, 0, sp[0].at.y}, {sp[1].at.x, 0, sp[1].at.y}, path));
    // Asks for the status as well as the return value, because a path that stops short of its goal
    // is not good enough here.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A sidewalk and a crossing are walkable; inside a building is not.
    NavMeshHit hit;
    // The rectangle holds min x, min z, max x, max z. The first sample lies 1.5 inside the block's
    // low x edge, halfway along it, which is on the sidewalk; the second is the crossing of the
    // second street each way.
    const Vector4 block = data.BlockRect(1, 1);
    EXPECT_TRUE(NavMesh::SamplePosition({block.x + 1.5f, 0, (block.y + block.w) / 2}, hit, 0.6f));
    EXPECT_TRUE(NavMesh::SamplePosition({data.streetsX[1], 0, data.streetsZ[1]}, hit, 0.6f));
    GameObject* building = GameObject::FindWithTag("Building");
    ASSERT_NE(building, nullptr);
    // The middle of the building. Nothing walkable may lie within 1.0 of it, so a mesh that runs
    // through the walls fails.
    const Vector3 inside = building->transform()->position();
    EXPECT_FALSE(NavMesh::SamplePosition({inside.x, 0, inside.z}, hit, 1.0f)) << building->name();
}

TEST_P(DistrictScene, TheCameraPullsInInsteadOfEnteringABuilding) {
    GameObject* building = GameObject::FindWithTag("Building");
    ASSERT_NE(building, nullptr);
    auto* box = building->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    auto* pig = FindObjectOfType<Quorvale::Game::Character>();
    ASSERT_NE(pig, nullptr);
    // The pig backs onto the building's south wall, facing away from it: the camera's place
    // behind the pig is inside the building.
    const Vector3 c = building->transform()->position();
    // Places the pig 1.2 in front of the wall. For a box 10 deep centred at z = 20 the wall is at
    // 15 and the pig at 13.8.
    pig->transform()->SetPosition({c.x, 0.05f, c.z - box->size().z / 2 - 1.2f});
    pig->transform()->SetRotation(Euler(0, 180, 0));
    Physics::SyncTransforms();
    // Gives the camera half a minute's worth of nothing but frames to follow the pig to its new
    // place and settle before it is measured.
    Tick(30);
    Transform* cam = GameObject::Find("Main Camera")->transform();
    EXPECT_TRUE(Physics::OverlapSphere(cam->position(), 0.2f,
                                       LayerMask(static_cast<int>(Bit(kObstacleLayer))))
                    .empty())
        << "camera at " << cam->position().x << ", " << cam->position().y << ", "
        << cam->position().z;
}

// The follow camera runs through tree crowns at its height: the crown it stands in is not
// drawn, while the trunk below it, the crown's shadow and the other trees are.
TEST_P(DistrictScene, ACrownTheCameraStandsInIsHiddenAndNothingElse) {
    GameObject* tree = nullptr;
    // Takes the first prop whose kind has a crown, without relying on the name of that kind.
    for (GameObject* p : GameObject::FindGameObjectsWithTag("Destructible"))
        if (auto* prop = p->GetComponent<CityProp>(); prop && prop->kind->crown) {
            tree = p;
            break;
        }
    ASSERT_NE(tree, nullptr);
    GameObject* crownObject = nullptr;
    for (Transform* child : tree->transform()->children())
        if (child->gameObject()->name() == "Crown")
            crownObject = child->gameObject();
    ASSERT_NE(crownObject, nullptr);
    auto* trunk = tree->GetComponent<Render::MeshRenderer>();
    auto* crown = crownObject->GetComponent<Render::MeshRenderer>();
    ASSERT_TRUE(trunk && crown);
    // Both parts may be hidden when the camera is inside them, so the count checked below also
    // shows that the trunk was not.
    EXPECT_TRUE(trunk->hideWhenCameraInside && crown->hideWhenCameraInside);

    const Vector3 at = tree->transform()->position();
    // Whether a batch of `list` draws `mesh` at the tree's place.
    auto drawn = [&](const Render::FrameBatches& fb, const std::vector<Render::DrawBatch>& list,
                     const Render::Mesh* mesh) {
        for (const Render::DrawBatch& b : list)
            for (std::uint32_t i = 0; b.mesh == mesh && i < b.instanceCount; ++i)
                if (Magnitude(Vector3(fb.instances[b.firstInstance + i].model[3]) - at) < 1e-3f)
                    return true;
        return false;
    };
    struct Case {
        const char* name;
        // The two eyes share a height and differ in distance, so hiding by height alone would fail
        // the second case.
        Vector3 eye;  // from the tree's base
        bool crownHidden;
    } cases[] = {
        {"in the crown", {0.3f, 3.6f, 0.2f}, true},
        {"at the same height, 4 m off", {0, 3.6f, -4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Render::SceneView view;
        view.camera.position = at + c.eye;
        // Turns the camera towards a point just above the tree's base, which keeps the tree in
        // view from either place. A crown that is not drawn was then hidden, not left out for
        // being off screen.
        view.camera.rotation = LookRotation(Normalized(at + Vector3(0, 0.5f, 0) - (at + c.eye)));
        view.camera.farClip = 400;
        Render::RenderSystem::CollectScene(view, view.camera.position, Render::QualitySettings{});
        Render::FrameBatches fb;
        Render::BuildFrameBatches(view, Render::GetQualitySettings(Render::QualityLevel::Medium),
                                  16.0f / 9.0f, fb);
        // Exactly one object is hidden, and the checks that follow show that it is the crown.
        EXPECT_EQ(fb.hiddenAroundEye, c.crownHidden ? 1 : 0);
        EXPECT_TRUE(drawn(fb, fb.opaque, trunk->mesh.get()));
        EXPECT_EQ(drawn(fb, fb.opaque, crown->mesh.get()), !c.crownHidden);
        // A caster may be in either of the two lists, so the shadow counts as drawn when one of
        // them has it.
        EXPECT_TRUE(drawn(fb, fb.shadowCasters, crown->mesh.get()) ||
                    drawn(fb, fb.settledCasters, crown->mesh.get()));
    }
}

// Each name must be both a district file and a registered scene, since SetUp loads it as both.
INSTANTIATE_TEST_SUITE_P(Shipped, DistrictScene, ::testing::Values("city", "harbor"));

}  // namespace
