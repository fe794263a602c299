#include "engine/render/MeshWeld.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <thread>

namespace Engine::Render {
namespace {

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

}  // namespace

WeldedMesh WeldVertices(const std::vector<Vertex>& src) {
    WeldedMesh out;
    out.vertices.reserve(src.size() / 2);
    std::vector<std::uint32_t> indices;
    indices.reserve(src.size());
    // Open addressing over a power-of-two table at most half full: slots hold a vertex's
    // index plus one (0 is empty). No allocation per vertex, unlike a node-based map.
    const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, src.size() * 2));
    const std::size_t mask = slots - 1;
    std::vector<std::uint32_t> table(slots, 0);
    for (const Vertex& v : src) {
        const GpuVertex gv{v.position, v.color, v.uv};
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
        for (std::size_t i = next++; i < meshes.size(); i = next++)
            if (meshes[i])
                out[i] = WeldVertices(*meshes[i]);
    };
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
