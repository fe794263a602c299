/*
 * Turns triangles and solids into Detour tile blobs, one for each grid cell where something
 * walkable is left. Build clamps a copy of the settings, sanitizes the input, sorts triangles into
 * walkable and blocking by slope, and lays a square tile grid over their xz bounds. Triangles and
 * solids go into the tiles they touch, and BuildTile takes one such job through voxels, regions,
 * contours and polygons to a blob. The jobs borrow vertices and solids from the sanitized input,
 * which has to outlive them. CacheKey hashes the geometry, settings and format versions, so a
 * change in them gives another cache entry.
 */
#include "engine/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/navigation/NavHash.h"

namespace Engine {

namespace {

// Bumped whenever the build steps or the tile layout change, so old cache files miss.
constexpr std::uint32_t kBuilderVersion = 1;
// Polygon references are 32 bits: tile bits + polygon bits + at least 10 salt bits.
constexpr int kRefBits = 22;

// Tiles are stored row by row; x and z are inside the grid.
std::size_t TileSlot(int x, int z, int tilesWide) {
    // Widening before the multiplication keeps the product out of int range trouble. With 5 tiles
    // per row, x = 2 and z = 3 give slot 17.
    return static_cast<std::size_t>(z) * static_cast<std::size_t>(tilesWide) +
           static_cast<std::size_t>(x);
}

// Passes Recast's errors and warnings on to the engine log and drops its progress messages.
class RecastLog : public rcContext {
public:
    RecastLog() : rcContext(true) {}

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR)
            Log::Error("Navigation build: " + std::string(msg, static_cast<std::size_t>(len)));
        else if (category == RC_LOG_WARNING)
            Log::Warning("Navigation build: " + std::string(msg, static_cast<std::size_t>(len)));
    }
};

// Recast objects must go back through their own free functions. These deleters let unique_ptr do
// that on each early return of BuildTile.
struct HfDel {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct ChfDel {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct CsetDel {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PmDel {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DmDel {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Smallest number of bits that can count v different values: 1 gives 0, 5 gives 3, 8 gives 3. v
// must not exceed 2^31, or the shift would reach the width of the type.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v)
        ++bits;
    return bits;
}

// Returns false in every case, so a caller can log, hand out the reason and leave in one return
// statement. error may be null.
bool Fail(std::string* error, const std::string& why) {
    Log::Error("Navigation: " + why);
    if (error)
        *error = why;
    return false;
}

// Input of one tile. verts points at the vertex array of the whole mesh and tris indexes into
// that, three entries per element of areas. verts and solids are borrowed, not owned.
struct TileJob {
    int tx, tz;
    const float* verts;
    int nverts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<const NavSolid*> solids;
};

// One tile through the Recast pipeline; empty output when the tile has nothing walkable.
bool BuildTile(rcContext& ctx, const rcConfig& base, const float* meshMin, const TileJob& job,
               const NavMeshBuildSettings& s, std::vector<unsigned char>& out, int& polys) {
    // Clearing both outputs first lets the caller tell the outcomes apart: false is a failure,
    // true with an empty out is a tile without walkable floor.
    out.clear();
    polys = 0;
    rcConfig cfg = base;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    // Only x and z are set per tile; the vertical range comes from base. With tileSize 64 and cs
    // 0.25 a tile is 16 units wide, so tx = 2 starts 32 units from meshMin.
    cfg.bmin[0] = meshMin[0] + static_cast<float>(job.tx) * tileWorld;
    cfg.bmin[2] = meshMin[2] + static_cast<float>(job.tz) * tileWorld;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld;
    // The border lets erosion and region building see the geometry just outside the tile, so that
    // neighbouring tiles agree along their shared edge. A borderSize of 5 at cs 0.25 adds 1.25
    // units on each side, matching the extra cells in cfg.width and cfg.height.
    cfg.bmin[0] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[2] -= static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[0] += static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmax[2] += static_cast<float>(cfg.borderSize) * cfg.cs;

    std::unique_ptr<rcHeightfield, HfDel> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return false;
    const int ntris = static_cast<int>(job.areas.size());
    if (!rcRasterizeTriangles(&ctx, job.verts, job.nverts, job.tris.data(), job.areas.data(), ntris,
                              *solid, cfg.walkableClimb))
        return false;
    // The order matters. This filter can make low steps walkable again, while the next two take
    // walkability away at ledges and under low ceilings; run after them, it could undo their
    // result.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, ChfDel> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return false;
    // The compact heightfield holds what the later steps need, so the voxel spans are released
    // before more memory is taken.
    solid.reset();
    // Floor inside solids is no floor; done before erosion so walls keep the agent radius.
    for (const NavSolid* sol : job.solids) {
        std::vector<float> poly;
        for (const Vector2& p : sol->footprint)
            poly.insert(poly.end(), {p.x, 0.0f, p.y});
        // The range starts one cell below the base of the solid, so a floor it stands on is
        // cleared despite voxel rounding: minY 2.0 with ch 0.2 starts at 1.8. A surface on top of
        // the solid comes out one cell above maxY and stays walkable.
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(sol->footprint.size()),
                             sol->minY - cfg.ch, sol->maxY, RC_NULL_AREA, *chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return false;
    // rcBuildRegions grows its regions from this distance field, so the field has to exist first,
    // and has to be computed after the erosion.
    if (!rcBuildDistanceField(&ctx, *chf))
        return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return false;

    std::unique_ptr<rcContourSet, CsetDel> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return false;
    // Erosion or the region filter may have left nothing. That is a valid result, and Build skips
    // the tile because out is still empty.
    if (cset->nconts == 0)
        return true;

    std::unique_ptr<rcPolyMesh, PmDel> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return false;
    std::unique_ptr<rcPolyMeshDetail, DmDel> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                         cfg.detailSampleMaxError, *dmesh))
        return false;
    if (pmesh->npolys == 0)
        return true;
    // Detour addresses the vertices of a tile with 16-bit indices and keeps 0xffff as a null
    // value. dtCreateNavMeshData would refuse such a tile as well, but without saying why.
    if (pmesh->nverts >= 0xffff) {
        Log::Error("Navigation: tile " + std::to_string(job.tx) + "," + std::to_string(job.tz) +
                   " has too many vertices; use a smaller tileSize");
        return false;
    }
    // Recast puts a surface on top of the voxel that holds it, one cell height high; shift
    // the tile down by that cell so floors on the voxel grid come out at their real height.
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[3 * i + 1] -= cfg.ch;
    for (int i = 0; i < pmesh->npolys; ++i) {
        // One walkable area; every polygon can be walked.
        pmesh->areas[i] = 0;
        // A Detour query filter accepts a polygon by matching flag bits, so with flags of 0 no
        // filter could ever pass it.
        pmesh->flags[i] = 1;
    }

    // Zeroed fields mean no off-mesh connections; the tile check in the cache relies on that count
    // being 0.
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts of the same names in cfg.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    // Detour calls the second grid axis y; here it runs along world z.
    p.tileX = job.tx;
    p.tileY = job.tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    // Polygon vertices are stored as cell offsets from bmin, so lowering the bounds moves them by
    // the same cell that was taken off the detail vertices above. Changing one without the other
    // would pull the two surfaces apart.
    p.bmin[1] -= cfg.ch;
    p.bmax[1] -= cfg.ch;
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size))
        return false;
    // Detour allocated the block, so it is copied into the vector and given back with dtFree
    // rather than delete.
    out.assign(data, data + size);
    dtFree(data);
    polys = pmesh->npolys;
    return true;
}

}  // namespace

// Sums the counts found in the header at the start of each blob. A blob too short to hold a header
// adds nothing.
int NavMeshData::polygonCount() const {
    int n = 0;
    for (const auto& t : tiles)
        if (t.size() >= sizeof(dtMeshHeader))
            n += reinterpret_cast<const dtMeshHeader*>(t.data())->polyCount;
    return n;
}

// Changes the settings in place, so a caller that wants to keep its own values passes a copy, as
// Build does.
bool NavMeshBuilder::CheckSettings(NavMeshBuildSettings& s, std::string* error) {
    const float fields[] = {
        s.agentRadius,   s.agentHeight,  s.agentMaxClimb,        s.agentMaxSlope,
        s.cellSize,      s.cellHeight,   s.regionMinSize,        s.regionMergeSize,
        s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError};
    // This has to come before the clamping: comparisons with NaN are false, so a NaN would pass
    // through min and max unchanged.
    for (float f : fields)
        if (!std::isfinite(f))
            return Fail(error, "navigation settings contain a value that is not a number");
    bool clamped = false;
    auto clamp = [&clamped](auto& v, auto lo, auto hi) {
        const auto before = v;
        v = std::min(std::max(v, lo), hi);
        if (v != before)
            clamped = true;
    };
    clamp(s.cellSize, 0.05f, 4.0f);
    clamp(s.cellHeight, 0.05f, 4.0f);
    clamp(s.agentRadius, 0.0f, 50.0f);
    // The lower limit uses cellHeight, which must already be clamped. Three cells is the least
    // walkable height Recast accepts; a cellHeight of 0.2 raises a height of 0.5 to 0.6.
    clamp(s.agentHeight, s.cellHeight * 3.0f, 100.0f);
    clamp(s.agentMaxClimb, 0.0f, 100.0f);
    // Staying below 90 degrees keeps the cosine used in Build above zero, so vertical walls and
    // downward faces cannot count as floor.
    clamp(s.agentMaxSlope, 0.0f, 89.0f);
    clamp(s.tileSize, 16, 1024);
    // Detour polygons hold their vertices in arrays of this fixed size.
    clamp(s.vertsPerPoly, 3, DT_VERTS_PER_POLYGON);
    clamp(s.regionMinSize, 0.0f, 10000.0f);
    clamp(s.regionMergeSize, 0.0f, 10000.0f);
    clamp(s.edgeMaxLength, 0.0f, 1000.0f);
    clamp(s.edgeMaxError, 0.1f, 10.0f);
    clamp(s.detailSampleDistance, 0.0f, 100.0f);
    clamp(s.detailSampleMaxError, 0.0f, 100.0f);
    if (clamped)
        Log::Warning("Navigation: settings out of range were clamped");
    return true;
}

// Chains each value into one running hash, so the order of the steps is part of the key. Settings
// are hashed as passed, without clamping: an out-of-range value and its clamped form get different
// keys.
std::uint64_t NavMeshBuilder::CacheKey(const NavMeshInput& in, const NavMeshBuildSettings& s) {
    std::uint64_t h = NavHash::kSeed;
    h = NavHash::Value(h, kBuilderVersion);
    h = NavHash::Value(h, static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    // Separates builds with 32-bit and 64-bit polygon references, whose tile layouts differ.
    h = NavHash::Value(h, static_cast<std::uint32_t>(sizeof(dtPolyRef)));
    const float fs[] = {
        s.agentRadius,   s.agentHeight,  s.agentMaxClimb,        s.agentMaxSlope,
        s.cellSize,      s.cellHeight,   s.regionMinSize,        s.regionMergeSize,
        s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError};
    h = NavHash::Bytes(h, fs, sizeof(fs));
    h = NavHash::Value(h, s.tileSize);
    h = NavHash::Value(h, s.vertsPerPoly);
    h = NavHash::Value(h, s.walkableLayerMask);
    h = NavHash::Value(h, s.obstacleLayerMask);
    const std::uint64_t nv = in.vertices.size(), ni = in.indices.size(), ns = in.solids.size();
    // Each array is preceded by its length, so moving an element from one array to the next cannot
    // produce the same byte sequence.
    h = NavHash::Value(h, ns);
    for (const NavSolid& sol : in.solids) {
        h = NavHash::Value(h, static_cast<std::uint64_t>(sol.footprint.size()));
        h = NavHash::Bytes(h, sol.footprint.data(), sol.footprint.size() * sizeof(Vector2));
        h = NavHash::Value(h, sol.minY);
        h = NavHash::Value(h, sol.maxY);
    }
    h = NavHash::Value(h, nv);
    h = NavHash::Bytes(h, in.vertices.data(), in.vertices.size() * sizeof(Vector3));
    h = NavHash::Value(h, ni);
    h = NavHash::Bytes(h, in.indices.data(), in.indices.size() * sizeof(int));
    for (int t = 0; t < in.triangleCount(); ++t) {
        // The same triangles with another area give another mesh, so the areas belong in the key
        // too.
        h = NavHash::Value(h, in.AreaOf(t));
    }
    return h;
}

bool NavMeshBuilder::Build(const NavMeshInput& rawInput, const NavMeshBuildSettings& settingsIn,
                           NavMeshData& out, std::string* error, NavMeshBuildStats* stats) {
    const auto t0 = std::chrono::steady_clock::now();
    out = NavMeshData{};
    NavMeshBuildSettings s = settingsIn;
    if (!CheckSettings(s, error))
        return false;
    const NavMeshInput in = SanitizeNavMeshInput(rawInput);
    NavMeshBuildStats st;
    st.triangles = in.triangleCount();

    // Triangle areas: walkable ones that are too steep become obstacles.
    const float walkableThr = std::cos(s.agentMaxSlope * 3.14159265f / 180.0f);
    // Every triangle starts as blocking, and only those that pass the slope test below are raised
    // to walkable.
    std::vector<unsigned char> triArea(static_cast<std::size_t>(in.triangleCount()), RC_NULL_AREA);
    bool anyWalkable = false;
    for (int t = 0; t < in.triangleCount(); ++t) {
        if (in.AreaOf(t) != NavArea::Walkable)
            continue;
        const Vector3& a = in.Corner(t, 0);
        const Vector3 n = Normalized(glm::cross(in.Corner(t, 1) - a, in.Corner(t, 2) - a));
        // The y of a unit normal is the cosine of the slope. At a limit of 45 degrees the
        // threshold is about 0.707: flat floor has 1 and passes, a 60 degree ramp has 0.5 and does
        // not. Winding counts, since a floor facing down has -1.
        if (n.y > walkableThr) {
            triArea[static_cast<std::size_t>(t)] = RC_WALKABLE_AREA;
            anyWalkable = true;
        }
    }
    // Success with an empty mesh. Past this point at least one triangle exists, which taking the
    // address of the first vertex below depends on.
    if (!anyWalkable) {
        if (stats)
            *stats = st;
        return true;
    }

    // Bounds of the whole input.
    Vector3 bmin(1e30f), bmax(-1e30f);
    // Goes through the indices, so vertices that no triangle uses cannot stretch the tile grid.
    for (int i : in.indices) {
        bmin = glm::min(bmin, in.vertices[static_cast<std::size_t>(i)]);
        bmax = glm::max(bmax, in.vertices[static_cast<std::size_t>(i)]);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Each rounding goes to the cautious side: height and radius up, climb down. With 0.3 cells, a
    // height of 2.0 becomes 7 cells, a climb of 0.4 becomes 1 and a radius of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
    cfg.maxSimplificationError = s.edgeMaxError;
    // The settings give the side of a square in cells and Recast wants its area, so 8 becomes 64.
    cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
    cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    cfg.tileSize = s.tileSize;
    // Erosion eats up to walkableRadius cells inward from the outer edge, so the border must be
    // wider than that to leave the tile itself untouched.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
    cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
    cfg.bmin[1] = bmin.y;
    cfg.bmax[1] = bmax.y;

    // The count is worked out in double and turned into int only after the limit check, so a huge
    // extent cannot overflow. 1000 by 1000 units with 16-unit tiles gives 63 by 63, or 3969 tiles.
    const double tileWorld = static_cast<double>(cfg.tileSize) * cfg.cs;
    const double tilesX = std::ceil((static_cast<double>(bmax.x) - bmin.x) / tileWorld);
    const double tilesZ = std::ceil((static_cast<double>(bmax.z) - bmin.z) / tileWorld);
    const double tileCount = std::max(1.0, tilesX) * std::max(1.0, tilesZ);
    if (!(tileCount <= static_cast<double>(1 << 16)))
        return Fail(error, "the walkable geometry spans " +
                               std::to_string(static_cast<long long>(tileCount)) +
                               " tiles; raise cellSize or tileSize (at most 65536 tiles)");
    const int tw = std::max(1, static_cast<int>(tilesX));
    const int th = std::max(1, static_cast<int>(tilesZ));
    st.tilesX = tw;
    st.tilesZ = th;

    // Bucket triangles into the tiles their footprint (plus the border) touches.
    std::vector<TileJob> jobs(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
    for (int z = 0; z < th; ++z)
        for (int x = 0; x < tw; ++x) {
            TileJob& j = jobs[TileSlot(x, z, tw)];
            j.tx = x;
            j.tz = z;
            j.verts = &in.vertices[0].x;
            j.nverts = static_cast<int>(in.vertices.size());
        }
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    const float tileW = static_cast<float>(tileWorld);
    for (int t = 0; t < in.triangleCount(); ++t) {
        Vector3 lo(1e30f), hi(-1e30f);
        for (int k = 0; k < 3; ++k) {
            lo = glm::min(lo, in.Corner(t, k));
            hi = glm::max(hi, in.Corner(t, k));
        }
        // The border widens the range, so a triangle can land in several tiles. With 16-unit
        // tiles, a border of 1.25 and bmin.x 0, x from 15 to 17 gives 13.75 and 18.25, thus tiles
        // 0 and 1. The clamps keep triangles at the rim inside the grid.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - border - bmin.x) / tileW)));
        const int x1 =
            std::min(tw - 1, static_cast<int>(std::floor((hi.x + border - bmin.x) / tileW)));
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.z - border - bmin.z) / tileW)));
        const int z1 =
            std::min(th - 1, static_cast<int>(std::floor((hi.z + border - bmin.z) / tileW)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                TileJob& j = jobs[TileSlot(x, z, tw)];
                j.tris.insert(j.tris.end(),
                              {in.CornerIndex(t, 0), in.CornerIndex(t, 1), in.CornerIndex(t, 2)});
                // Blocking triangles go in as well, since walls and steep faces must still fill
                // voxels.
                j.areas.push_back(triArea[static_cast<std::size_t>(t)]);
            }
    }

    for (const NavSolid& sol : in.solids) {
        Vector2 lo(1e30f), hi(-1e30f);
        for (const Vector2& p : sol.footprint) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - border - bmin.x) / tileW)));
        const int x1 =
            std::min(tw - 1, static_cast<int>(std::floor((hi.x + border - bmin.x) / tileW)));
        // A footprint is two-dimensional, and its y is world z.
        const int z0 = std::max(0, static_cast<int>(std::floor((lo.y - border - bmin.z) / tileW)));
        const int z1 =
            std::min(th - 1, static_cast<int>(std::floor((hi.y + border - bmin.z) / tileW)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                jobs[TileSlot(x, z, tw)].solids.push_back(&sol);
    }

    RecastLog ctx;
    const float meshMin[3] = {bmin.x, bmin.y, bmin.z};
    int maxPolys = 0;
    for (TileJob& j : jobs) {
        bool walkable = false;
        for (unsigned char a : j.areas)
            walkable |= (a == RC_WALKABLE_AREA);
        if (!walkable)
            continue;
        std::vector<unsigned char> blob;
        int polys = 0;
        if (!BuildTile(ctx, cfg, meshMin, j, s, blob, polys))
            return Fail(error, "building tile " + std::to_string(j.tx) + "," +
                                   std::to_string(j.tz) + " failed");
        j.tris.clear();
        j.tris.shrink_to_fit();
        // Tiles without polygons are left out, so the position in out.tiles says nothing about the
        // grid; each blob carries its own coordinates in its header.
        if (blob.empty())
            continue;
        maxPolys = std::max(maxPolys, polys);
        st.polygons += polys;
        out.tiles.push_back(std::move(blob));
    }
    st.tilesWithPolygons = static_cast<int>(out.tiles.size());

    // The same corner BuildTile measured from, so that tile coordinates lead back to the same
    // place in the world.
    out.origin[0] = bmin.x;
    out.origin[1] = bmin.y;
    out.origin[2] = bmin.z;
    out.tileWidth = tileW;
    out.tileHeight = tileW;
    // Tile bits cover the whole grid, empty cells included. 70 tiles need 7 bits and 200 polygons
    // need 8, and 15 fits within 22. A full grid of 65536 tiles takes 16, leaving room for 64
    // polygons per tile.
    const int tileBits = Log2Ceil(static_cast<unsigned>(tw * th));
    const int polyBits = Log2Ceil(static_cast<unsigned>(std::max(1, maxPolys)));
    if (tileBits + polyBits > kRefBits) {
        out = NavMeshData{};
        return Fail(
            error,
            "the navigation mesh has too many tiles or polygons per tile for 32-bit references");
    }
    // Rounded up to powers of two, as 70 tiles become 128, because Detour splits a reference into
    // whole bits.
    out.maxTiles = 1 << tileBits;
    out.maxPolysPerTile = 1 << polyBits;
    st.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // Statistics are written only when the build succeeds; after a failure the caller's struct is
    // as it was.
    if (stats)
        *stats = st;
    return true;
}

}  // namespace Engine
