// Planning the kept shadow map's patches: which texels a moving caster may cover (all of
// them, or its shadow would be cut or its old one left behind) and how they fit the atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "engine/render/ShadowPatches.h"

using namespace Engine;
using namespace Engine::Render;

namespace {

// A sun straight down over a 100 m square: 1 m is 10 texels of a 1000 map, x to x, z to y.
Matrix4 SunOver100m() {
    const Matrix4 view = glm::lookAt(Vector3(0, 50, 0), Vector3(0, 0, 0), Vector3(0, 0, -1));
    return glm::ortho(-50.0f, 50.0f, -50.0f, 50.0f, 1.0f, 100.0f) * view;
}

const Bounds kUnitBox{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};

bool Contains(const TexelRect& outer, const TexelRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.XMax() >= inner.XMax() &&
           outer.YMax() >= inner.YMax();
}

bool Overlap(const TexelRect& a, const TexelRect& b) {
    return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax();
}

}  // namespace

TEST(ShadowPatches, CasterTexelsCoverTheProjectedBoxWithATexelToSpareClippedToTheMap) {
    const Matrix4 sun = SunOver100m();
    struct Case {
        const char* what;
        Matrix4 model;
        TexelRect expected;
    };
    const Case cases[] = {
        // 1 m box at the centre: texels 495..505 in x and y, one more each side.
        {"centre", glm::translate(Matrix4(1), {0, 0, 0}), {494, 494, 12, 12}},
        // Scaled and rotated: the rotated box's corners reach 0.707 * 4 m each way.
        {"rotated",
         glm::rotate(glm::scale(Matrix4(1), {4, 1, 4}), glm::radians(45.0f), Vector3(0, 1, 0)),
         {470, 470, 60, 60}},
        // Half over the map's edge at x = -50 m: clipped to texel 0.
        {"edge", glm::translate(Matrix4(1), {-50, 0, 0}), {0, 494, 6, 12}},
        {"beside", glm::translate(Matrix4(1), {-60, 0, 0}), {}},
    };
    for (const Case& c : cases) {
        const TexelRect r = CasterTexels(sun, c.model, kUnitBox, 1000);
        if (c.expected.Empty()) {
            EXPECT_TRUE(r.Empty()) << c.what;
            continue;
        }
        EXPECT_TRUE(Contains(r, c.expected))
            << c.what << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        // Tight: at most two texels more than the expected block on each side.
        EXPECT_LE(r.w, c.expected.w + 4) << c.what;
        EXPECT_LE(r.h, c.expected.h + 4) << c.what;
        EXPECT_GE(r.x, 0) << c.what;
        EXPECT_LE(r.XMax(), 1000) << c.what;
    }
}

TEST(ShadowPatches, BlocksJoinOnlyWhereTheJoinTakesNoMoreTexels) {
    struct Case {
        const char* what;
        std::vector<TexelRect> rects;
        std::vector<TexelRect> expected;  // in any order
    };
    const Case cases[] = {
        {"mostly overlapping", {{0, 0, 10, 10}, {2, 1, 10, 10}}, {{0, 0, 12, 11}}},
        {"one inside the other", {{5, 5, 2, 2}, {0, 0, 10, 10}}, {{0, 0, 10, 10}}},
        // Three parts of one walker: the first join grows into the third.
        {"a chain of parts", {{0, 0, 10, 10}, {3, 0, 10, 10}, {7, 0, 10, 10}}, {{0, 0, 17, 10}}},
        {"corners brushing", {{0, 0, 10, 10}, {8, 8, 10, 10}}, {{0, 0, 10, 10}, {8, 8, 10, 10}}},
        {"a diagonal line of cars",
         {{0, 0, 60, 30}, {50, 25, 60, 30}, {100, 50, 60, 30}},
         {{0, 0, 60, 30}, {50, 25, 60, 30}, {100, 50, 60, 30}}},
        {"touching edges", {{0, 0, 10, 10}, {10, 0, 10, 10}}, {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"empty ones dropped", {{0, 0, 0, 7}, {4, 4, 3, 0}, {1, 1, 2, 2}}, {{1, 1, 2, 2}}},
    };
    auto key = [](const TexelRect& r) { return std::tuple(r.x, r.y, r.w, r.h); };
    for (const Case& c : cases) {
        std::vector<TexelRect> rects = c.rects;
        MergeOverlapping(rects);
        std::vector<std::tuple<int, int, int, int>> got, want;
        for (const TexelRect& r : rects)
            got.push_back(key(r));
        for (const TexelRect& r : c.expected)
            want.push_back(key(r));
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.what;
    }
}

TEST(ShadowPatches, PlanPicksTheSmallestAtlasThatHoldsEveryBlockApart) {
    struct Case {
        const char* what;
        std::vector<TexelRect> rects;
        int minSize, maxSize, expected;
    };
    std::vector<TexelRect> forty;
    for (int i = 0; i < 40; ++i)
        forty.push_back({(i % 8) * 100, (i / 8) * 100, 60, 60});  // 144,000 texels apart
    const Case cases[] = {
        {"nothing moving", {}, 256, 1024, 256},
        {"forty cars", forty, 256, 1024, 512},
        {"forty cars, atlas already grown", forty, 1024, 1024, 1024},
        {"wider than the largest atlas", {{0, 0, 1100, 10}}, 256, 1024, 0},
        {"too many for the largest atlas", forty, 256, 256, 0},
    };
    for (const Case& c : cases) {
        std::vector<ShadowPatch> out = {{{1, 1, 1, 1}, 0, 0}};  // stale entries go
        const int size = PlanShadowPatches(c.rects, c.minSize, c.maxSize, out);
        EXPECT_EQ(size, c.expected) << c.what;
        if (size == 0) {
            EXPECT_TRUE(out.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(out.size(), c.rects.size()) << c.what;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const TexelRect inAtlas{out[i].atlasX, out[i].atlasY, out[i].map.w, out[i].map.h};
            EXPECT_TRUE(Contains({0, 0, size, size}, inAtlas)) << c.what;
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(
                    Overlap(inAtlas, {out[j].atlasX, out[j].atlasY, out[j].map.w, out[j].map.h}))
                    << c.what << " " << i << " " << j;
        }
    }
}
