/*
 * Turns a plain triangle list into a welded vertex buffer and an index list. WeldVertices looks up
 * each corner in a hash table and reuses the index of a bit-identical earlier one.
 * AssignFaceNormals then writes face normals onto closing corners, and the index width is chosen
 * last, once the vertex count is final. WeldAll runs this for many meshes on threads that
 * coordinate through one atomic counter.
 */
#include "engine/render/MeshWeld.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <thread>
#include <unordered_map>

namespace Engine::Render {
namespace {

// Covers the first 24 bytes (position, color, uv) and leaves out faceNormal, which is still 0 in
// the vertices hashed here. The last shift folds high bits into the low ones, since the caller's
// mask keeps only those.
std::uint64_t HashOf(const GpuVertex& v) {
    std::uint32_t w[6];
    std::memcpy(w, &v, sizeof(w));
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t x : w)
        h = (h ^ x) * 1099511628211ull;
    return h ^ (h >> 29);
}

bool SameBits(const GpuVertex& a, const GpuVertex& b) {
    return std::memcmp(&a, &b, sizeof(GpuVertex)) == 0;
}

std::uint32_t PackComponent(float x) {
    const float c = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0.0f;
    // Two's complement in ten bits: 1 gives 511 (0x1ff), -1 gives -511, masked to 0x201. Unmasked,
    // a negative value would spill ones over its neighbours in PackNormal.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(c * 511.0f))) & 0x3ffu;
}

float UnpackComponent(std::uint32_t bits) {
    const std::int32_t v = static_cast<std::int32_t>(bits << 22) >> 22;  // sign-extend 10 bits
    return std::max(static_cast<float>(v) / 511.0f, -1.0f);
}

// Gives each triangle's last corner the triangle's face normal, copying the corner where it
// already closes a face of another direction (two triangles of one flat quad share it).
void AssignFaceNormals(const std::vector<Vertex>& src, WeldedMesh& out,
                       std::vector<std::uint32_t>& indices) {
    constexpr std::uint32_t kUnclaimed = 0;  // a packed unit normal is never all zero
    std::unordered_map<std::uint64_t, std::uint32_t> copies;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        Vector3 n;
        if (!FlatNormal(src[t].position, src[t + 1].position, src[t + 2].position, n))
            continue;  // draws no pixel: whatever its last corner holds will do
        const std::uint32_t packed = PackNormal(n);
        std::uint32_t& last = indices[t + 2];
        // The push_back below can reallocate and leave this reference dangling, so it is not
        // touched after that, and the copy is built as a local first.
        std::uint32_t& claim = out.vertices[last].faceNormal;
        if (claim == kUnclaimed)
            claim = packed;
        if (claim == packed)
            continue;
        // Keyed by welded vertex and direction: a corner closing faces A, B and B again keeps A in
        // place and gets one copy for both B faces.
        const std::uint64_t key = (static_cast<std::uint64_t>(last) << 32) | packed;
        auto [it, added] = copies.try_emplace(key, static_cast<std::uint32_t>(out.vertices.size()));
        if (added) {
            GpuVertex copy = out.vertices[last];
            copy.faceNormal = packed;
            out.vertices.push_back(copy);
        }
        last = it->second;
    }
}

}  // namespace

std::uint32_t PackNormal(const Vector3& n) {
    return PackComponent(n.x) | (PackComponent(n.y) << 10) | (PackComponent(n.z) << 20);
}

Vector3 UnpackNormal(std::uint32_t packed) {
    return {UnpackComponent(packed & 0x3ffu), UnpackComponent((packed >> 10) & 0x3ffu),
            UnpackComponent((packed >> 20) & 0x3ffu)};
}

WeldedMesh WeldVertices(const std::vector<Vertex>& src) {
    WeldedMesh out;
    out.vertices.reserve(src.size() / 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(src.size());
    // Open addressing over a power-of-two table at most half full: slots hold a vertex's
    // index plus one (0 is empty). No allocation per vertex, unlike a node-based map.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, src.size() * 2));
    // 1000 source vertices get 2048 slots, so the mask 2047 wraps a probe like a modulo. At least
    // half the slots stay empty, which ends the probe loop.
    const std::size_t mask = slots - 1;
    std::vector<std::uint32_t> table(slots, 0);
    for (const Vertex& v : src) {
        const GpuVertex gv{v.position, v.color, v.uv, 0};
        std::size_t slot = HashOf(gv) & mask;
        std::uint32_t index = 0;
        for (;; slot = (slot + 1) & mask) {
            const std::uint32_t entry = table[slot];
            if (entry == 0) {
                index = static_cast<std::uint32_t>(out.vertices.size());
                table[slot] = index + 1;
                out.vertices.push_back(gv);
                break;
            }
            if (SameBits(out.vertices[entry - 1], gv)) {
                index = entry - 1;
                break;
            }
        }
        indices.push_back(index);
    }
    // Must follow the loop: SameBits compares faceNormal too, so normals set earlier would keep
    // equal corners apart. It can also append vertices, so the count is tested only afterwards.
    AssignFaceNormals(src, out, indices);
    if (out.vertices.size() <= 65535)
        out.indices16.assign(indices.begin(), indices.end());
    else
        out.indices32 = std::move(indices);
    return out;
}

std::vector<WeldedMesh> WeldAll(const std::vector<const std::vector<Vertex>*>& meshes,
                                unsigned threads) {
    std::vector<WeldedMesh> out(meshes.size());
    if (meshes.empty())
        return out;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // Each index goes to a single thread, so no two write the same element. A null entry
        // leaves its result empty.
        for (std::size_t i = next++; i < meshes.size(); i = next++)
            if (meshes[i])
                out[i] = WeldVertices(*meshes[i]);
    };
    // The caller is one of the workers: 8 threads for 3 meshes start 2 helpers, and 0 threads
    // counts as 1.
    const auto helpers =
        static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1u), meshes.size())) - 1;
    std::vector<std::thread> pool;
    pool.reserve(helpers);
    for (unsigned t = 0; t < helpers; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
    return out;
}

}  // namespace Engine::Render
