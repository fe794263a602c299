#pragma once
// 64-bit FNV-1a, used for cache keys and the cache payload checksum (not for security).
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Engine::NavHash {

inline constexpr std::uint64_t kSeed = 1469598103934665603ull;

inline std::uint64_t Bytes(std::uint64_t h, const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

template <class T>
std::uint64_t Value(std::uint64_t h, const T& v) {
    return Bytes(h, &v, sizeof(T));
}

}  // namespace Engine::NavHash
