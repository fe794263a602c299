/*
 * Draws all random values from one process-wide Mersenne Twister, so an extra draw anywhere shifts
 * what later callers get.
 */
#include "engine/core/Random.h"

namespace Engine {

std::mt19937& Random::Engine() {
    static std::mt19937 gen(12345u);
    return gen;
}

void Random::InitState(std::uint32_t seed) {
    Engine().seed(seed);
}

float Random::value() {
    // 24 random bits give every float in [0, 1] on an even grid, 1 included.
    const auto bits = static_cast<std::uint32_t>(Engine()() >> 8);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    return min + (max - min) * value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min)
        return min;
    // Widened to long long before subtracting, because the span can exceed int: from -2000000000
    // to 2000000000 it is 4000000000, which still fits 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<long long>(maxExclusive) - min);
    std::uniform_int_distribution<std::uint32_t> d(0, span - 1);
    return static_cast<int>(min + static_cast<long long>(d(Engine())));
}

Vector2 Random::insideUnitCircle() {
    // Points of the square outside the circle are drawn again, which keeps the spread even but
    // makes the number of draws vary.
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

Vector3 Random::insideUnitSphere() {
    for (;;) {
        Vector3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        const float m = glm::length(p);
        // A near-zero vector has no dependable direction, so it is drawn again.
        if (m > 1e-3f)
            return p / m;
    }
}

}  // namespace Engine
