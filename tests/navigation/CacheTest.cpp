/*
 * Exercises the on-disk cache of built navigation meshes together with the world that uses it. A
 * first build misses and writes an entry, a second world then loads that entry, and changed
 * geometry or settings lead to another key. The parameterised test builds a good file, replaces it
 * with a damaged copy and expects a new world to call it stale, rebuild the mesh and overwrite the
 * file. Some damages edit the raw file bytes; others alter the decoded data and serialize it
 * again, so that the file is consistent apart from the one planted error.
 */
#include <recastnavigation/DetourNavMesh.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "NavTestWorld.h"

namespace NavTest {
namespace {

using CacheTest = NavWorldTest;

// A failed read marks the test as failed but does not stop it, since ASSERT macros need a function
// returning void; the caller then works on whatever s holds.
std::string ReadFile(const std::string& path) {
    std::string s;
    EXPECT_TRUE(ReadWholeFile(path, s));
    return s;
}

TEST_F(CacheTest, MissWritesTheEntryAndTheNextBuildHitsIt) {
    ASSERT_TRUE(world->Build(FloorWithWall()));
    const NavBuildReport first = world->lastBuild();
    EXPECT_TRUE(first.cacheUsed);
    EXPECT_EQ(first.cache, NavCacheResult::Miss);
    EXPECT_FALSE(first.fromCache);
    const std::string path = NavMeshCache::PathFor(first.key);
    EXPECT_TRUE(std::filesystem::exists(path));
    // rfind with start position 0 can match at index 0 alone, so a result of 0 means that the path
    // begins with the cache folder.
    EXPECT_EQ(path.rfind(Paths::DataDir() + "/navcache/", 0), 0u);

    // A fresh world (as after a scene reload) takes the cached mesh.
    NavigationWorld second;
    ASSERT_TRUE(second.Build(FloorWithWall()));
    EXPECT_EQ(second.lastBuild().cache, NavCacheResult::Hit);
    EXPECT_TRUE(second.lastBuild().fromCache);
    EXPECT_EQ(second.lastBuild().polygons, first.polygons);
    // The straight line between the two points is blocked by the wall, so the paths have to bend
    // around it. Corners are compared exactly, because the cached mesh has to give the same path
    // as the built one.
    NavMeshPath a, b;
    ASSERT_TRUE(world->CalculatePath({-6, 0, 0}, {6, 0, 0}, a));
    ASSERT_TRUE(second.CalculatePath({-6, 0, 0}, {6, 0, 0}, b));
    ASSERT_EQ(a.corners.size(), b.corners.size());
    for (std::size_t i = 0; i < a.corners.size(); ++i)
        EXPECT_EQ(a.corners[i], b.corners[i]);
}

TEST_F(CacheTest, ChangedGeometryOrSettingsUseAnotherEntry) {
    ASSERT_TRUE(world->Build(FloorWithWall()));
    // Copied by value, as the later builds replace the world's report.
    const auto key = world->lastBuild().key;

    NavMeshInput moved = FloorWithWall();
    // One vertex shifted by 1 cm has to be enough to change the key.
    moved.vertices.back().x += 0.01f;
    ASSERT_TRUE(world->Build(moved));
    EXPECT_NE(world->lastBuild().key, key);
    EXPECT_EQ(world->lastBuild().cache, NavCacheResult::Miss);

    // Vertices and triangles stay the same here and just one area label differs. The key is
    // computed directly, without a build.
    NavMeshInput relabelled = FloorWithWall();
    relabelled.areas.back() = NavArea::Walkable;
    EXPECT_NE(NavMeshBuilder::CacheKey(relabelled, world->settings()), key);

    // Starting from the world's current settings leaves the radius as the single difference, so a
    // new key can come from nothing else.
    NavMeshBuildSettings s = world->settings();
    s.agentRadius = 0.6f;
    world->SetSettings(s);
    ASSERT_TRUE(world->Build(FloorWithWall()));
    EXPECT_NE(world->lastBuild().key, key);
    EXPECT_EQ(world->lastBuild().cache, NavCacheResult::Miss);
}

TEST_F(CacheTest, CacheCanBeTurnedOff) {
    NavMeshBuildSettings s;
    s.useCache = false;
    world->SetSettings(s);
    ASSERT_TRUE(world->Build(Floor()));
    EXPECT_FALSE(world->lastBuild().cacheUsed);
    // The flag in the report is not enough: the disk must also hold no entry for the reported key.
    EXPECT_FALSE(std::filesystem::exists(NavMeshCache::PathFor(world->lastBuild().key)));
}

// Ways a cache file goes bad; each must be detected, logged, rebuilt and overwritten.
struct Damage {
    // Becomes the suffix of the generated test name, so it has to be unique and made of letters
    // and digits.
    const char* name;
    // Gets the good file's bytes, its key and its decoded data, and returns the bytes to write in
    // the file's place.
    std::function<std::string(const std::string& file, std::uint64_t key, const NavMeshData& data)>
        apply;
};

// Builds with default settings straight through the builder, so neither a world nor the cache
// takes part.
NavMeshData Rebuilt(const NavMeshInput& in) {
    NavMeshData d;
    NavMeshBuildSettings s;
    EXPECT_TRUE(NavMeshBuilder::Build(in, s, d));
    return d;
}

// Offset of the first polygon of a tile blob (after the header and vertices).
std::size_t FirstPolyOffset(const std::vector<unsigned char>& tile) {
    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    // Rounds up to a multiple of 4, as Detour aligns the sections of a tile: 5 becomes 8, while 8
    // stays 8.
    auto align = [](std::size_t x) { return (x + 3) & ~std::size_t(3); };
    return align(sizeof(dtMeshHeader)) +
           align(sizeof(float) * 3 * static_cast<std::size_t>(h.vertCount));
}

// Joins the navigation fixture with the parameter interface, so that every damage runs as a test
// of its own with a newly set up world.
class StaleCacheTest : public NavWorldTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StaleCacheTest, IsRebuiltAndReplaced) {
    ASSERT_TRUE(world->Build(FloorWithWall()));
    const auto key = world->lastBuild().key;
    const int polygons = world->lastBuild().polygons;
    const std::string path = NavMeshCache::PathFor(key);
    NavMeshData data;
    // The untouched file must decode first; the damages that edit the data start from this copy.
    ASSERT_TRUE(NavMeshCache::Deserialize(ReadFile(path), key, data));
    ASSERT_TRUE(WriteFileAtomically(path, GetParam().apply(ReadFile(path), key, data)));

    // Has to exist before the build whose message it is to catch.
    LogCapture log;
    NavigationWorld again;
    ASSERT_TRUE(again.Build(FloorWithWall()));
    // Stale, unlike Miss, says that a file was found but refused.
    EXPECT_EQ(again.lastBuild().cache, NavCacheResult::Stale);
    EXPECT_FALSE(again.lastBuild().fromCache);
    EXPECT_EQ(again.lastBuild().polygons, polygons);
    EXPECT_TRUE(log.Contains("is stale")) << GetParam().name;
    NavMeshPath p;
    EXPECT_TRUE(again.CalculatePath({-6, 0, 0}, {6, 0, 0}, p));

    // Reads the entry from disk without a world; a hit shows that the rebuild replaced the damaged
    // file.
    NavMeshData reread;
    EXPECT_EQ(NavMeshCache::Load(key, reread), NavCacheResult::Hit)
        << "the damaged entry was overwritten";
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StaleCacheTest,
    ::testing::
        Values(Damage{"Empty", [](const std::string&, std::uint64_t,
                                  const NavMeshData&) { return std::string(); }},
               Damage{"Truncated", [](const std::string& f, std::uint64_t,
                                      const NavMeshData&) { return f.substr(0, f.size() / 2); }},
               Damage{"HeaderOnly", [](const std::string& f, std::uint64_t,
                                       const NavMeshData&) { return f.substr(0, 40); }},
               Damage{"TrailingBytes", [](const std::string& f, std::uint64_t,
                                          const NavMeshData&) { return f + "xx"; }},
               Damage{"FlippedPayloadByte",
                      [](const std::string& f, std::uint64_t, const NavMeshData&) {
                          std::string g = f;
                          // Flips a single bit and keeps the length, so a size check cannot notice
                          // it. The file must be at least 100 bytes long, or the index would wrap
                          // around.
                          g[g.size() - 100] ^= 0x40;
                          return g;
                      }},
               Damage{"WrongMagic",
                      [](const std::string& f, std::uint64_t, const NavMeshData&) {
                          std::string g = f;
                          g[0] = 'X';
                          return g;
                      }},
               Damage{"OtherFormatVersion",
                      [](const std::string& f, std::uint64_t, const NavMeshData&) {
                          std::string g = f;
                          // The value has to differ from the byte already there, or the file would
                          // stay intact and count as a hit.
                          g[4] = 99;
                          return g;
                      }},
               // An entry of other geometry saved under this key's name.
               Damage{"OtherKeyInside",
                      [](const std::string&, std::uint64_t key, const NavMeshData&) {
                          // The entry is well formed in itself; the key stored inside is what does
                          // not match the file name.
                          return NavMeshCache::Serialize(key + 1, Rebuilt(Floor()));
                      }},
               // Checksum recomputed over a tile whose polygon points past the vertex list: only
               // the structural check can catch it, and Detour would read out of bounds.
               Damage{"PolygonVertexOutOfRange",
                      [](const std::string&, std::uint64_t key, const NavMeshData& d) {
                          NavMeshData bad = d;
                          auto& tile = bad.tiles.front();
                          dtPoly poly;
                          // The poly is copied out, edited and copied back, because a byte buffer
                          // should not be accessed through a dtPoly pointer.
                          std::memcpy(&poly, tile.data() + FirstPolyOffset(tile), sizeof poly);
                          // 60000 still fits the 16-bit vertex index, whose maximum is 65535.
                          poly.verts[0] = 60000;
                          std::memcpy(tile.data() + FirstPolyOffset(tile), &poly, sizeof poly);
                          return NavMeshCache::Serialize(key, bad);
                      }},
               Damage{"NeighbourOutOfRange",
                      [](const std::string&, std::uint64_t key, const NavMeshData& d) {
                          NavMeshData bad = d;
                          auto& tile = bad.tiles.front();
                          dtPoly poly;
                          std::memcpy(&poly, tile.data() + FirstPolyOffset(tile), sizeof poly);
                          // Detour marks links to other tiles with the bit 0x8000. It is clear
                          // here, so the value reads as an internal neighbour, stored as index
                          // plus one: polygon 28671.
                          poly.neis[0] = 0x7000;
                          std::memcpy(tile.data() + FirstPolyOffset(tile), &poly, sizeof poly);
                          return NavMeshCache::Serialize(key, bad);
                      }},
               Damage{"TileCountsLie",
                      [](const std::string&, std::uint64_t key, const NavMeshData& d) {
                          NavMeshData bad = d;
                          auto& tile = bad.tiles.front();
                          dtMeshHeader h;
                          std::memcpy(&h, tile.data(), sizeof h);
                          // The header now promises 50 more polygons than the blob has room for,
                          // while the blob keeps its size.
                          h.polyCount += 50;
                          std::memcpy(tile.data(), &h, sizeof h);
                          return NavMeshCache::Serialize(key, bad);
                      }},
               Damage{"TileMissingBytes",
                      [](const std::string&, std::uint64_t key, const NavMeshData& d) {
                          NavMeshData bad = d;
                          // The reverse of the previous case: the counts stay right and the blob
                          // is 8 bytes too short for them.
                          bad.tiles.front().resize(bad.tiles.front().size() - 8);
                          return NavMeshCache::Serialize(key, bad);
                      }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(CacheTest, SerializeRoundTripsExactly) {
    const NavMeshData d = Rebuilt(FloorWithWall());
    ASSERT_FALSE(d.tiles.empty());
    NavMeshData back;
    std::string why;
    ASSERT_TRUE(NavMeshCache::Deserialize(NavMeshCache::Serialize(42, d), 42, back, &why)) << why;
    EXPECT_EQ(back.tiles, d.tiles);
    EXPECT_EQ(back.maxTiles, d.maxTiles);
    EXPECT_EQ(back.maxPolysPerTile, d.maxPolysPerTile);
    // A round trip keeps every bit.
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
    EXPECT_EQ(std::memcmp(back.origin, d.origin, sizeof d.origin), 0);
    // back still holds the tiles of the successful call, so finding it empty afterwards proves
    // that a refusal clears the output.
    EXPECT_FALSE(NavMeshCache::Deserialize(NavMeshCache::Serialize(42, d), 43, back, &why));
    EXPECT_TRUE(back.tiles.empty()) << "a refused entry leaves nothing behind";
}

}  // namespace
}  // namespace NavTest
