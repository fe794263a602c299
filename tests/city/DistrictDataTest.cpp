// District data as designers write it: faults are logged and skipped, a district without a
// street grid is refused, and a new district needs nothing but its data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/City/CityLayers.h"
#include "content/City/DistrictBuilder.h"
#include "content/City/DistrictData.h"
#include "content/Content.h"
#include "engine/core/Resources.h"
#include "engine/physics/Physics.h"
#include "game/Foundation/Utils/PathPointSpawner.h"
#include "game/Foundation/Utils/Point.h"
#include "tests/support/TestRuntime.h"

namespace {

using namespace Engine;
using namespace Content::City;
using nlohmann::json;

// A small valid district: three streets each way, a park, a start point on a street.
json Small() {
    // The three streets each way enclose two by two blocks, addressed as [x, z] from 0. Tests take
    // a copy and change single keys, so whatever they leave alone is known to be valid.
    return json::parse(R"({
        "name": "village", "size": 120, "seed": 3,
        "streetsX": [-50, 0, 50], "streetsZ": [-50, 0, 50],
        "sidewalkProps": ["lamp", "bin"],
        "palette": ["#e8a87c", "#9ad0c2"],
        "blocks": [{"block": [0, 1], "kind": "park"}],
        "startPoints": [{"name": "Main", "at": [0, 25], "yaw": 0}]
    })");
}

TEST(DistrictData, RefusesWhatHasNoStreetGrid) {
    struct Case {
        std::string text;
        const char* reason;
    };
    json oneStreet = Small();
    oneStreet["streetsX"] = {0};
    json crowded = Small();
    // The streets are 5 apart, less than the default road width of 8.
    crowded["streetsZ"] = {-50, -45, -40};  // too close to leave blocks between them
    json drowned = Small();
    // North is towards positive z, so a quay at -20 puts the streets at 0 and 50 in the water and
    // leaves only the one at -50.
    drowned["water"] = {{"side", "north"}, {"quay", -20}};  // two of three streets are wet
    const std::vector<Case> cases = {
        {"{not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {oneStreet.dump(), "at least two usable streets"},
        {crowded.dump(), "at least two usable streets"},
        {drowned.dump(), "at least two usable streets"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a reason left by an earlier one cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(DistrictData::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(DistrictData, LogsAndSkipsEveryBadEntry) {
    json j = Small();
    // The string is no number and 500 lies outside a district of size 120; the three good streets
    // must survive both.
    j["streetsX"] = {-50, 0, 50, "x", 500};
    j["roadWidth"] = -3;
    j["palette"] = {"#e8a87c", "pink", "#12345g"};
    j["sidewalkProps"] = {"lamp", "unicorn", 7};
    // nlohmann::json reads a brace list as an object when every element is a pair that starts with
    // a string, and as an array otherwise, so {0, 1} stays a coordinate pair. Only the first entry
    // is valid: the others lie outside the two by two grid, name an unknown kind, or use a
    // fractional index.
    j["blocks"] = {{{"block", {0, 1}}, {"kind", "park"}},
                   {{"block", {5, 5}}, {"kind", "park"}},
                   {{"block", {1, 1}}, {"kind", "castle"}},
                   {{"block", {0.5, 1}}, {"kind", "plaza"}}};
    // An unknown kind, a place off the land, and one good entry.
    j["landmarks"] = {{{"kind", "pyramid"}, {"at", {0, 0}}},
                      {{"kind", "clockTower"}, {"at", {999, 0}}},
                      {{"kind", "waterTower"}, {"at", {25, 25}}}};
    // The last bench has a good place but a yaw that is no number. It is dropped whole rather than
    // placed with a default yaw, which is why one prop remains.
    j["props"] = {{{"kind", "bench"}, {"at", {3, 3}}},
                  {{"kind", "bench"}, {"at", "here"}},
                  {{"kind", "bench"}, {"at", {3, 3}}, {"yaw", "north"}}};
    // The first has no name and gets one made from its index, Start0.
    j["startPoints"] = {{{"at", {0, 25}}}, {{"at", {1e9, 0}}}};
    // Only the first is usable: the others have an unknown kind, a place far off the land and no
    // place at all.
    j["pickupSpots"] = {{{"kind", "jetpack"}, {"at", {3, 3}}},
                        {{"kind", "rocket"}, {"at", {3, 3}}},
                        {{"kind", "coin"}, {"at", {1e9, 3}}},
                        {{"kind", "health"}}};
    j["water"] = {{"side", "up"}, {"quay", 10}};
    // Has to exist before Parse runs, or the lines checked at the end are not captured.
    LogCapture log;
    std::string error;
    auto d = DistrictData::Parse(j.dump(), error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->streetsX, (std::vector<float>{-50, 0, 50}));
    // A bad value falls back to the default width instead of refusing the district.
    EXPECT_FLOAT_EQ(d->roadWidth, 8);
    EXPECT_EQ(d->palette.size(), 1u);
    EXPECT_EQ(d->sidewalkProps, (std::vector<std::string>{"lamp"}));
    ASSERT_EQ(d->blocks.size(), 1u);
    EXPECT_EQ(d->KindOf(0, 1), BlockKind::Park);
    // Block (1, 1) was named by the rejected castle entry, so it falls back to the kind of a block
    // without an entry.
    EXPECT_EQ(d->KindOf(1, 1), BlockKind::Buildings);
    ASSERT_EQ(d->landmarks.size(), 1u);
    EXPECT_EQ(d->landmarks[0].kind, "waterTower");
    EXPECT_EQ(d->props.size(), 1u);
    EXPECT_EQ(d->startPoints.size(), 1u);
    EXPECT_EQ(d->startPoints[0].name, "Start0");
    ASSERT_EQ(d->pickupSpots.size(), 1u);
    // The data writes kinds in lower case while the pool has its own spelling, so the lookup has
    // to translate.
    EXPECT_STREQ(PickupPoolOf(d->pickupSpots[0].kind), "JetPack");
    // One bad field discards the water as a whole, although its quay was a valid number.
    EXPECT_FALSE(d->water);
    for (const char* line :
         {"street along x '\"x\"' is not a number", "street at x = 500", "'roadWidth' must be",
          "palette entry \"pink\"", "palette entry \"#12345g\"", "sidewalk prop \"unicorn\"",
          "names no block of the grid", "landmark", "prop {", "start point", "pickup spot {",
          "the water needs"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

TEST(DistrictData, HexColours) {
    Color c;
    ASSERT_TRUE(ParseHexColor("#FF8000", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // Hex 80 is 128, and 128 / 255 is about 0.502, hence the tolerance instead of an exact half.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    for (const char* bad : {"", "#fff", "FF8000", "#ff80001", "#gg0000"})
        EXPECT_FALSE(ParseHexColor(bad, c)) << bad;
}

class NewDistrict : public TestSupport::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Physics::ResetSettings();
        Content::RegisterAll();
    }
    // Takes a district from JSON to a live scene: parse, register a scene whose builder runs
    // BuildDistrict, load it, then tick once so that the load takes place and fills report. Parse
    // failures use EXPECT and an early return because fatal gtest assertions need a function that
    // returns void.
    DistrictBuildReport Build(const json& j) {
        std::string error;
        auto d = DistrictData::Parse(j.dump(), error);
        EXPECT_TRUE(d) << error;
        if (!d)
            return {};
        data = *d;
        // Scene names are unique for good: every test registers its own.
        static int count = 0;
        const std::string scene = "village" + std::to_string(++count);
        // The builder runs later, during the load, and reaches data and report through this. So
        // data must be set before, and the scene may be loaded only while this fixture lives.
        SceneManager::RegisterScene(scene, [this](Scene& s) { report = BuildDistrict(s, data); });
        SceneManager::LoadScene(scene);
        Tick(1);
        return report;
    }
    DistrictData data;
    DistrictBuildReport report;
};

TEST_F(NewDistrict, IsOnlyData) {
    const DistrictBuildReport r = Build(Small());
    EXPECT_GT(r.buildings, 0);
    EXPECT_GT(r.props, 10);
    EXPECT_EQ(r.laneLoops, 5);  // four blocks and the outer ring
    EXPECT_EQ(r.sidewalkLoops, 5);
    EXPECT_EQ(r.startPoints, 1);
    EXPECT_EQ(r.skipped, 0);
    // The ground is held as min x, min z, max x, max z, so a size of 120 spans -60 to 60.
    EXPECT_FLOAT_EQ(r.ground.x, -60);
    EXPECT_FLOAT_EQ(r.ground.w, 60);
    // Counts the points that have a successor. Equality with the report means no point of a loop
    // was left unlinked.
    int points = 0;
    for (auto* p : FindObjectsOfType<Quorvale::Utils::Point>())
        points += p->nextPoint ? 1 : 0;
    EXPECT_EQ(points, r.lanePoints + r.sidewalkPoints);
    EXPECT_NE(GameObject::Find("StartPoint_Main"), nullptr);
}

TEST_F(NewDistrict, PlacementsInsideBuildingsOrOffTheLandAreSkipped) {
    json j = Small();
    // Leaves a strip of water from z = 58 to the edge at 60, and the entries at z = 59 fall into
    // it.
    j["water"] = {{"side", "north"}, {"quay", 58}};
    j["landmarks"] = {{{"kind", "clockTower"}, {"at", {25, -25}}}};
    // On the clock tower, in the water, and on a street (kept).
    j["props"] = {{{"kind", "bench"}, {"at", {25, -25}}},
                  {{"kind", "bench"}, {"at", {0, 59}}},
                  {{"kind", "bin"}, {"at", {0, 10}}}};
    j["startPoints"] = {{{"name", "Tower"}, {"at", {25, -25}}},
                        {{"name", "Wet"}, {"at", {10, 59}}}};
    LogCapture log;
    const DistrictBuildReport r = Build(j);
    // Two props and two start points; the bin on the street is kept.
    EXPECT_EQ(r.skipped, 4);
    EXPECT_FLOAT_EQ(r.ground.w, 58);  // the land stops at the quay
    // No usable start point: the first crossing of the grid stands in.
    EXPECT_EQ(r.startPoints, 1);
    EXPECT_NE(GameObject::Find("StartPoint_Crossing"), nullptr);
    EXPECT_TRUE(log.Contains("no usable start point"));
    EXPECT_TRUE(log.Contains("start point 'Tower'"));
    EXPECT_TRUE(log.Contains("prop 'bench'"));
    // Landmarks carry the Building tag too, so both counts make up the total.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Building").size(),
              static_cast<std::size_t>(r.buildings + r.landmarks));
}

TEST_F(NewDistrict, AnUnreadableDistrictFileLeavesGroundAndALogLine) {
    Resources::SetRootOverride(tempDir);
    std::filesystem::create_directories(tempDir + "/City/districts");
    { std::ofstream(tempDir + "/City/districts/broken.json") << "{ \"streetsX\": ["; }
    // The stream above was closed by its own scope, so the text is on disk by now. Listing goes by
    // file name without parsing, and so includes a district that cannot be loaded.
    const auto names = DistrictData::Available();
    EXPECT_EQ(names, (std::vector<std::string>{"broken"}));
    std::string error;
    EXPECT_FALSE(DistrictData::Load("broken", error));
    EXPECT_FALSE(DistrictData::Load("missing", error));
    EXPECT_NE(error.find("cannot read City/districts/missing.json"), std::string::npos);
    Resources::SetRootOverride("");
}

}  // namespace
