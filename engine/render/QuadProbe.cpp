#include "engine/render/QuadProbe.h"

#include <cstdlib>

namespace Engine::Render::QuadProbe {
namespace {

// Every red differs, and no two rows (or columns) of a quad step by the same amount, so a
// derivative shared by the quad lands on a wrong red.
std::uint8_t RedAt(int x, int y) {
    constexpr std::uint8_t kReds[kSize * kSize] = {8,  200, 40, 120, 248, 16, 168, 88,
                                                   56, 232, 24, 136, 184, 72, 104, 152};
    return kReds[y * kSize + x];
}

}  // namespace

std::vector<std::uint8_t> Picture() {
    std::vector<std::uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = RedAt(x, y);
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
        }
    return px;
}

bool NeighboursFound(const std::vector<std::uint8_t>& drawn) {
    if (drawn.size() != static_cast<std::size_t>(kSize * kSize * 4))
        return false;
    auto near = [](int got, int want) { return std::abs(got - want) <= 2; };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const std::uint8_t* p = &drawn[static_cast<std::size_t>((y * kSize + x) * 4)];
            if (!near(p[0], RedAt(x ^ 1, y)) || !near(p[1], RedAt(x, y ^ 1)))
                return false;
        }
    return true;
}

}  // namespace Engine::Render::QuadProbe
