/*
 * Shrinks an RGBA8 image level by level until it is 1x1. BuildMipChain checks the size once, then
 * feeds each level into Downsample to get the next. Downsample averages 2x2 blocks in integers
 * when both sides are even, and otherwise blends four texels using weights that Taps works out per
 * axis.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace Engine::Render {
namespace {

// Where destination texel `i` samples the source along one axis: its centre mapped into the
// source, as two neighbours and the weight of the second (a bilinear tap, edges clamped).
struct Tap {
    int a, b;
    float w;
};

// Going from 5 texels to 2, the ratio is 2.5: texel 0 lands at 0.75 (texels 0 and 1, weight 0.75)
// and texel 1 at 3.25 (texels 3 and 4, weight 0.25). A side of 1 gives texel 0 twice with weight
// 0.
std::vector<Tap> Taps(int src, int dst) {
    std::vector<Tap> taps(static_cast<std::size_t>(dst));
    const float ratio = static_cast<float>(src) / static_cast<float>(dst);
    for (int i = 0; i < dst; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
        const float fl = std::floor(x);
        const int a = static_cast<int>(fl);
        taps[static_cast<std::size_t>(i)] = {std::clamp(a, 0, src - 1),
                                             std::clamp(a + 1, 0, src - 1), x - fl};
    }
    return taps;
}

}  // namespace

// Expects sides of at least 1 and width * height * 4 readable bytes at `rgba`; neither is checked
// here. A side of 1 is odd, so 1xN images take the tap path, where clamping keeps reads inside the
// image.
MipLevel Downsample(int width, int height, const std::uint8_t* rgba) {
    MipLevel out;
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    const auto row = static_cast<std::size_t>(width) * 4;
    std::uint8_t* dst = out.rgba.data();
    if (width % 2 == 0 && height % 2 == 0) {
        // The common case: each texel is the mean of a 2x2 block, rounded to nearest.
        for (int y = 0; y < out.height; ++y) {
            const std::uint8_t* r0 = rgba + static_cast<std::size_t>(2 * y) * row;
            const std::uint8_t* r1 = r0 + row;
            for (int x = 0; x < out.width; ++x, dst += 4) {
                // One step here spans two source texels of 4 bytes. Adding 2 before dividing
                // rounds to nearest: 10, 10, 10 and 12 sum to 42 and give 11.
                const auto c = static_cast<std::size_t>(x) * 8;
                for (std::size_t k = 0; k < 4; ++k)
                    dst[k] = static_cast<std::uint8_t>(
                        (r0[c + k] + r0[c + 4 + k] + r1[c + k] + r1[c + 4 + k] + 2) / 4);
            }
        }
        return out;
    }
    const std::vector<Tap> tx = Taps(width, out.width), ty = Taps(height, out.height);
    for (const Tap& v : ty) {
        const std::uint8_t* ra = rgba + static_cast<std::size_t>(v.a) * row;
        const std::uint8_t* rb = rgba + static_cast<std::size_t>(v.b) * row;
        for (const Tap& u : tx) {
            const auto ca = static_cast<std::size_t>(u.a) * 4,
                       cb = static_cast<std::size_t>(u.b) * 4;
            for (std::size_t k = 0; k < 4; ++k) {
                const float top = ra[ca + k] + (ra[cb + k] - ra[ca + k]) * u.w;
                const float bottom = rb[ca + k] + (rb[cb + k] - rb[ca + k]) * u.w;
                const float value = top + (bottom - top) * v.w;
                *dst++ = static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
            }
        }
    }
    return out;
}

std::vector<MipLevel> BuildMipChain(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<MipLevel> chain;
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return chain;
    while (width > 1 || height > 1) {
        // This pointer looks into the last level, which push_back may move; Downsample has
        // finished reading by then. A 5x3 image yields 2x1, then 1x1.
        const std::uint8_t* src = chain.empty() ? rgba.data() : chain.back().rgba.data();
        chain.push_back(Downsample(width, height, src));
        width = chain.back().width;
        height = chain.back().height;
    }
    return chain;
}

}  // namespace Engine::Render
