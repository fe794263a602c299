#pragma once
// A 64-bit hash for cache keys and payload checksums (not for security). Reads eight bytes
// at a time in four independent lanes, so hashing a city's geometry, a cached mesh or a
// cached sound costs a fraction of a byte-at-a-time hash; the tail goes byte by byte.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Engine::Hash64 {

inline constexpr std::uint64_t kSeed = 1469598103934665603ull;

namespace Detail {
inline constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ull;
inline constexpr std::uint64_t kMulB = 0xC2B2AE3D27D4EB4Full;
inline std::uint64_t Rotl(std::uint64_t x, int r) {
    return (x << r) | (x >> (64 - r));
}
inline std::uint64_t Lane(std::uint64_t acc, std::uint64_t word) {
    return Rotl(acc ^ (word * kMulB), 31) * kMulA;
}
inline std::uint64_t Load64(const unsigned char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
}  // namespace Detail

inline std::uint64_t Bytes(std::uint64_t h, const void* data, std::size_t size) {
    using namespace Detail;
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    if (size >= 32) {
        std::uint64_t a = h ^ kMulA, b = h ^ kMulB, c = h + kMulA, d = h - kMulB;
        for (; i + 32 <= size; i += 32) {
            a = Lane(a, Load64(p + i));
            b = Lane(b, Load64(p + i + 8));
            c = Lane(c, Load64(p + i + 16));
            d = Lane(d, Load64(p + i + 24));
        }
        h = Rotl(a, 1) + Rotl(b, 7) + Rotl(c, 12) + Rotl(d, 18);
        h = (h ^ (h >> 29)) * kMulB;
    }
    for (; i + 8 <= size; i += 8)
        h = Lane(h, Load64(p + i));
    for (; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    // Mixing in the length keeps inputs that differ only by trailing zero words apart.
    h ^= static_cast<std::uint64_t>(size) * kMulA;
    return h ^ (h >> 32);
}

template <class T>
std::uint64_t Value(std::uint64_t h, const T& v) {
    return Bytes(h, &v, sizeof(T));
}

}  // namespace Engine::Hash64
