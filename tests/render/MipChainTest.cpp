// Mipmap levels made on the CPU: the level sizes GL expects, exact 2x2 means on even sides,
// the bilinear footprint on odd ones, flat images staying flat, and bad input giving nothing.
#include <gtest/gtest.h>

#include "engine/render/MipChain.h"

using namespace Engine::Render;

namespace {

std::vector<std::uint8_t> Flat(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t a) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < w * h; ++i)
        px.insert(px.end(), {r, g, b, a});
    return px;
}

const std::uint8_t* Texel(const MipLevel& m, int x, int y) {
    return m.rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(m.width) +
                            static_cast<std::size_t>(x)) *
                               4;
}

}  // namespace

TEST(RenderMipChain, LevelsHalveEachSideDownToOneTexel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {8, 4, {{4, 2}, {2, 1}, {1, 1}}},
        {128, 128, {{64, 64}, {32, 32}, {16, 16}, {8, 8}, {4, 4}, {2, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {2, 1, {{1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const auto chain = BuildMipChain(c.w, c.h, Flat(c.w, c.h, 1, 2, 3, 4));
        ASSERT_EQ(chain.size(), c.sizes.size());
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].width, c.sizes[i].first);
            EXPECT_EQ(chain[i].height, c.sizes[i].second);
            EXPECT_EQ(chain[i].rgba.size(), static_cast<std::size_t>(chain[i].width) *
                                                static_cast<std::size_t>(chain[i].height) * 4);
        }
    }
}

TEST(RenderMipChain, EvenSidesTakeTheRoundedMeanOfEachBlockPerChannel) {
    // 4x2: two 2x2 blocks with different values in every channel.
    const std::vector<std::uint8_t> px = {
        0, 10, 255, 0,   1, 20, 255, 255, /**/ 200, 0, 0, 0, 100, 0, 0, 0,
        2, 30, 255, 255, 2, 41, 255, 255, /**/ 50,  0, 0, 0, 50,  0, 0, 1,
    };
    const auto chain = BuildMipChain(4, 2, px);
    ASSERT_EQ(chain.size(), 2u);
    const std::uint8_t* a = Texel(chain[0], 0, 0);
    EXPECT_EQ(a[0], 1);    // (0+1+2+2)/4 = 1.25
    EXPECT_EQ(a[1], 25);   // (10+20+30+41)/4 = 25.25
    EXPECT_EQ(a[2], 255);  // never overflows
    EXPECT_EQ(a[3], 191);  // (0+255*3)/4 = 191.25
    const std::uint8_t* b = Texel(chain[0], 1, 0);
    EXPECT_EQ(b[0], 100);  // 400/4
    EXPECT_EQ(b[3], 0);    // 1/4 rounds down
    // The last level is the mean of the level above it.
    EXPECT_EQ(Texel(chain[1], 0, 0)[0], 51);  // (1+100)/2 = 50.5 rounds up
}

TEST(RenderMipChain, OddSidesSampleTheScaledTexelCentre) {
    // A 3x1 row halves to one texel whose centre falls on the middle source texel.
    const std::vector<std::uint8_t> row = {0, 0, 0, 255, 90, 90, 90, 255, 255, 255, 255, 255};
    const auto one = BuildMipChain(3, 1, row);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(Texel(one[0], 0, 0)[0], 90);
    // 5 texels into 2: centres at 0.75 and 3.25 of the source's texel grid.
    const std::vector<std::uint8_t> five = {0, 0, 0,  0, 100, 0, 0,  0, 200, 0,
                                            0, 0, 40, 0, 0,   0, 80, 0, 0,   0};
    const auto two = BuildMipChain(5, 1, five);
    ASSERT_FALSE(two.empty());
    EXPECT_EQ(Texel(two[0], 0, 0)[0], 75);  // 0 + (100 - 0) * 0.75
    EXPECT_EQ(Texel(two[0], 1, 0)[0], 50);  // 40 + (80 - 40) * 0.25
}

TEST(RenderMipChain, FlatImagesStayFlatAtEveryLevel) {
    for (auto [w, h] : {std::pair{64, 16}, std::pair{7, 5}, std::pair{33, 1}}) {
        for (const MipLevel& m : BuildMipChain(w, h, Flat(w, h, 12, 200, 77, 130))) {
            for (std::size_t i = 0; i < m.rgba.size(); i += 4) {
                ASSERT_EQ(m.rgba[i], 12) << w << "x" << h << " level " << m.width;
                ASSERT_EQ(m.rgba[i + 1], 200);
                ASSERT_EQ(m.rgba[i + 2], 77);
                ASSERT_EQ(m.rgba[i + 3], 130);
            }
        }
    }
}

TEST(RenderMipChain, PixelsThatDoNotMatchTheSizeGiveNoLevels) {
    EXPECT_TRUE(BuildMipChain(4, 4, Flat(4, 3, 0, 0, 0, 0)).empty());
    EXPECT_TRUE(BuildMipChain(0, 4, {}).empty());
    EXPECT_TRUE(BuildMipChain(-2, 2, Flat(2, 2, 0, 0, 0, 0)).empty());
}
