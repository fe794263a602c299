/*
 * Keeps built navigation meshes on disk, one file per key, and reads them back. Store turns a mesh
 * into a header plus size-prefixed tiles and writes it; Load finds the file by key and hands its
 * bytes to Deserialize. That checks the header, then the checksum, then the inside of each tile,
 * because Detour later follows the stored indices without checking them. The caller gets a mesh
 * only when every check passes; otherwise it gets an empty one and has to build anew.
 */
#include "engine/navigation/NavMeshCache.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/navigation/NavHash.h"

namespace Engine {

namespace {

constexpr std::uint32_t kMagic = 0x434E5653;  // "SVNC" little-endian: saved nav cache
// Raise this when FileHeader or the payload layout changes, so that files in the old layout are
// refused instead of misread.
constexpr std::uint32_t kVersion = 1;

#pragma pack(push, 1)
// Copied to and from the file byte for byte in native byte order, which is why it is packed: the
// fields take 76 bytes, and without packing the compiler would normally pad before payloadSize at
// offset 60.
struct FileHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint64_t key;
    std::uint32_t detourMagic;
    std::uint32_t detourVersion;
    std::uint32_t polyRefSize;
    float origin[3];
    float tileWidth, tileHeight;
    std::int32_t maxTiles, maxPolysPerTile;
    std::uint32_t tileCount;
    std::uint64_t payloadSize;
    // Covers the bytes after the header, not the header itself, whose fields are checked one by
    // one.
    std::uint64_t payloadChecksum;
};
#pragma pack(pop)

// Rounds up to a multiple of 4, as Detour does for each section of a tile: 5 becomes 8 and 8 stays
// 8.
int Align4(int x) {
    return (x + 3) & ~3;
}

// The layout dtCreateNavMeshData writes; a tile whose size differs is not ours.
bool TileSizeMatches(const dtMeshHeader& h, std::size_t size) {
    // The single products are computed in int, so the counts must already be limited, as TileValid
    // does before calling this.
    const long long total =
        static_cast<long long>(Align4(sizeof(dtMeshHeader))) +
        Align4(static_cast<int>(sizeof(float)) * 3 * h.vertCount) +
        Align4(static_cast<int>(sizeof(dtPoly)) * h.polyCount) +
        Align4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount) +
        Align4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
        Align4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount) +
        Align4(4 * h.detailTriCount) + Align4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount) +
        Align4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
    return total == static_cast<long long>(size);
}

// Checks the indices Detour follows without bounds checks of its own.
bool TileValid(const std::vector<unsigned char>& blob, const FileHeader& fh, std::string& why) {
    // The comma expression sets the reason and then returns false; the checks below use the same
    // form.
    if (blob.size() < sizeof(dtMeshHeader))
        return why = "tile smaller than its header", false;
    dtMeshHeader h;
    std::memcpy(&h, blob.data(), sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION)
        return why = "tile magic/version", false;
    const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                          h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
    // The upper limit also keeps the size products in TileSizeMatches within int.
    for (int c : counts)
        if (c < 0 || c > (1 << 20))
            return why = "tile counts out of range", false;
    // The builder makes no off-mesh links. Without them their base index equals the polygon count,
    // and every polygon must be of the ground type, as tested further down.
    if (h.offMeshConCount != 0 || h.offMeshBase != h.polyCount)
        return why = "unexpected off-mesh links", false;
    if (h.polyCount > fh.maxPolysPerTile)
        return why = "tile has more polygons than the mesh allows", false;
    // The loop below reads polygon i and detail mesh i side by side, so both arrays need the same
    // length.
    if (h.detailMeshCount != h.polyCount)
        return why = "detail mesh count", false;
    if (h.layer != 0 || h.x < 0 || h.y < 0)
        return why = "tile coordinates", false;
    // Must pass before the pointers below are formed; it ensures that every section they step over
    // lies inside the blob.
    if (!TileSizeMatches(h, blob.size()))
        return why = "tile size does not match its counts", false;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(h.bmin[k]) || !std::isfinite(h.bmax[k]))
            return why = "tile bounds", false;
    if (!std::isfinite(h.bvQuantFactor))
        return why = "tile bounds", false;

    // Walks the sections in the order Detour lays them out. The links are skipped unchecked, since
    // Detour fills them in when the tile is added to a mesh.
    const unsigned char* p = blob.data() + Align4(sizeof(dtMeshHeader));
    p += Align4(static_cast<int>(sizeof(float)) * 3 * h.vertCount);
    const auto* polys = reinterpret_cast<const dtPoly*>(p);
    p += Align4(static_cast<int>(sizeof(dtPoly)) * h.polyCount);
    p += Align4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount);
    const auto* details = reinterpret_cast<const dtPolyDetail*>(p);
    p += Align4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount);
    p += Align4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount);
    const unsigned char* dtris = p;
    p += Align4(4 * h.detailTriCount);
    const auto* nodes = reinterpret_cast<const dtBVNode*>(p);

    for (int i = 0; i < h.polyCount; ++i) {
        dtPoly poly;
        std::memcpy(&poly, &polys[i], sizeof poly);
        // Comes before the vertex loop, which would otherwise read past the fixed arrays in
        // dtPoly.
        if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON)
            return why = "polygon vertex count", false;
        if (poly.getType() != DT_POLYTYPE_GROUND)
            return why = "polygon type", false;
        for (int k = 0; k < poly.vertCount; ++k) {
            if (poly.verts[k] >= h.vertCount)
                return why = "polygon vertex index", false;
            // 0 is an edge without neighbour, the DT_EXT_LINK bit marks a portal to another tile
            // with its side (0 to 7) in the low byte, and other values are a polygon index plus
            // one, so 5 means polygon 4.
            const unsigned short nei = poly.neis[k];
            if (nei & DT_EXT_LINK) {
                if ((nei & 0xff) > 7)
                    return why = "polygon portal side", false;
            } else if (nei != 0 && nei - 1 >= h.polyCount) {
                return why = "polygon neighbour index", false;
            }
        }
        dtPolyDetail d;
        std::memcpy(&d, &details[i], sizeof d);
        // Added in 64 bits, because a base near the 32-bit limit could wrap round to a small sum
        // and pass.
        if (static_cast<long long>(d.vertBase) + d.vertCount > h.detailVertCount)
            return why = "detail vertices", false;
        if (static_cast<long long>(d.triBase) + d.triCount > h.detailTriCount)
            return why = "detail triangles", false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri =
                dtris + 4 * (static_cast<std::size_t>(d.triBase) + static_cast<std::size_t>(t));
            // Low indices name the polygon's own vertices and the following ones its extra detail
            // vertices: with 4 and 2 of them, 0 to 5 are valid. The fourth byte of a triangle
            // holds edge flags and is not an index.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= poly.vertCount + d.vertCount)
                    return why = "detail triangle index", false;
        }
    }
    // A skip may land exactly on bvNodeCount, which ends the walk through the tree. With 7 nodes,
    // -3 at node 4 gives 7 and is accepted; at node 5 it gives 8 and is not.
    for (int i = 0; i < h.bvNodeCount; ++i) {
        dtBVNode n;
        std::memcpy(&n, &nodes[i], sizeof n);
        // Leaves name a polygon; inner nodes skip ahead by -i and must land inside the tree.
        if (n.i >= 0 ? n.i >= h.polyCount : static_cast<long long>(i) - n.i > h.bvNodeCount)
            return why = "bounding-volume node", false;
    }
    return true;
}

// Moves at forward only on success. at must not be beyond the end, since the unsigned subtraction
// would wrap, and T must be a type that can be copied as plain bytes.
template <class T>
bool Read(const std::string& bytes, std::size_t& at, T& v) {
    if (bytes.size() - at < sizeof(T))
        return false;
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
}

}  // namespace

// Creates the folder on each call and ignores an error there; if the folder is still missing, the
// later read or write shows it.
std::string NavMeshCache::Folder() {
    const std::string data = Paths::DataDir();
    if (data.empty())
        return {};  // no usable data folder: nothing is cached
    std::string dir = data + "/navcache";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

// The key is padded to 16 hex digits, so 255 becomes 00000000000000ff.bin. An empty result means
// there is no place to cache.
std::string NavMeshCache::PathFor(std::uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016" PRIx64 ".bin", key);
    const std::string folder = Folder();
    return folder.empty() ? std::string() : folder + "/" + name;
}

// Each tile is written as a 32-bit size and its bytes, so tiles of 100 and 60 bytes make a payload
// of 168. Deserialize must read in exactly this order.
std::string NavMeshCache::Serialize(std::uint64_t key, const NavMeshData& d) {
    std::string payload;
    for (const auto& t : d.tiles) {
        const auto size = static_cast<std::uint32_t>(t.size());
        payload.append(reinterpret_cast<const char*>(&size), sizeof size);
        payload.append(reinterpret_cast<const char*>(t.data()), t.size());
    }
    FileHeader h{};
    h.magic = kMagic;
    h.version = kVersion;
    h.key = key;
    h.detourMagic = DT_NAVMESH_MAGIC;
    h.detourVersion = DT_NAVMESH_VERSION;
    h.polyRefSize = sizeof(dtPolyRef);
    std::memcpy(h.origin, d.origin, sizeof h.origin);
    h.tileWidth = d.tileWidth;
    h.tileHeight = d.tileHeight;
    h.maxTiles = d.maxTiles;
    h.maxPolysPerTile = d.maxPolysPerTile;
    h.tileCount = static_cast<std::uint32_t>(d.tiles.size());
    h.payloadSize = payload.size();
    h.payloadChecksum = NavHash::Bytes(NavHash::kSeed, payload.data(), payload.size());
    std::string out(reinterpret_cast<const char*>(&h), sizeof h);
    out += payload;
    return out;
}

// Fills a local mesh and moves it to out at the very end, so a failure halfway leaves out empty
// rather than partly loaded.
bool NavMeshCache::Deserialize(const std::string& bytes, std::uint64_t key, NavMeshData& out,
                               std::string* whyOut) {
    std::string why;
    auto fail = [&](const std::string& w) {
        if (whyOut)
            *whyOut = w;
        return false;
    };
    out = NavMeshData{};
    FileHeader h{};
    std::size_t at = 0;
    if (!Read(bytes, at, h))
        return fail("shorter than its header");
    if (h.magic != kMagic)
        return fail("not a navigation cache file");
    if (h.version != kVersion)
        return fail("cache format version " + std::to_string(h.version));
    // The file name holds the key too, but this also catches a file that was copied or renamed to
    // another key.
    if (h.key != key)
        return fail("written for other geometry or settings");
    if (h.detourMagic != DT_NAVMESH_MAGIC || h.detourVersion != DT_NAVMESH_VERSION ||
        h.polyRefSize != sizeof(dtPolyRef))
        return fail("written by another navigation library version");
    // Written as a negated comparison, the size test refuses NaN along with zero and negative
    // values.
    if (!std::isfinite(h.origin[0]) || !std::isfinite(h.origin[1]) || !std::isfinite(h.origin[2]) ||
        !(h.tileWidth > 0) || !(h.tileHeight > 0) || !std::isfinite(h.tileWidth) ||
        !std::isfinite(h.tileHeight))
        return fail("bad mesh origin or tile size");
    // The limit of 1 << 22 matches the 22 bits the builder shares between tiles and polygons.
    // maxTiles is known to be positive by the time it is cast to unsigned.
    if (h.maxTiles < 1 || h.maxTiles > (1 << 22) || h.maxPolysPerTile < 1 ||
        h.maxPolysPerTile > (1 << 22) || h.tileCount > static_cast<std::uint32_t>(h.maxTiles))
        return fail("bad tile limits");
    if (h.payloadSize != bytes.size() - at)
        return fail("truncated or padded (payload size)");
    if (NavHash::Bytes(NavHash::kSeed, bytes.data() + at, bytes.size() - at) != h.payloadChecksum)
        return fail("checksum mismatch");
    NavMeshData d;
    std::memcpy(d.origin, h.origin, sizeof d.origin);
    d.tileWidth = h.tileWidth;
    d.tileHeight = h.tileHeight;
    d.maxTiles = h.maxTiles;
    d.maxPolysPerTile = h.maxPolysPerTile;
    for (std::uint32_t i = 0; i < h.tileCount; ++i) {
        std::uint32_t size = 0;
        // Read has already moved past the size field, so the second test compares the size with
        // the bytes that really remain.
        if (!Read(bytes, at, size) || bytes.size() - at < size)
            return fail("tile " + std::to_string(i) + " truncated");
        std::vector<unsigned char> blob(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        if (!TileValid(blob, h, why))
            return fail("tile " + std::to_string(i) + ": " + why);
        d.tiles.push_back(std::move(blob));
    }
    if (at != bytes.size())
        return fail("trailing bytes");
    out = std::move(d);
    return true;
}

// Miss means no file or no cache folder, Stale a file that was found but cannot be used. Neither
// rebuilds nor deletes here; a stale file stays until Store writes to the same path.
NavCacheResult NavMeshCache::Load(std::uint64_t key, NavMeshData& out) {
    const std::string path = PathFor(key);
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec))
        return NavCacheResult::Miss;
    std::string bytes;
    std::string why;
    if (!ReadWholeFile(path, bytes))
        why = "unreadable";
    else if (Deserialize(bytes, key, out, &why))
        return NavCacheResult::Hit;
    Log::Warning("Navigation: cached mesh " + path + " is stale (" + why + "); rebuilding");
    // Leaves out empty even when the file could not be read and Deserialize never ran.
    out = NavMeshData{};
    return NavCacheResult::Stale;
}

// A failed write is logged and costs only the cached copy; data is not changed. Without a cache
// folder it returns false quietly.
bool NavMeshCache::Store(std::uint64_t key, const NavMeshData& data) {
    const std::string path = PathFor(key);
    if (path.empty())
        return false;
    std::string err;
    if (!WriteFileAtomically(path, Serialize(key, data), &err)) {
        Log::Warning("Navigation: could not write the mesh cache " + path + ": " + err);
        return false;
    }
    return true;
}

}  // namespace Engine
