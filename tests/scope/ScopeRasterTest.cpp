// Curve lines in pixels: a line's pixels depend only on its end points, whatever the direction
// and the clipping, so runs of points in one column can be cut to four.
#include "scope/ScopeRaster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Canvas {
    Canvas(int w, int h) : pixels(static_cast<std::size_t>(w) * h, 0), px{pixels.data(), w, h, w} {}
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * px.stride + x]; }
    std::vector<std::uint32_t> pixels;
    ScopePixels px;
};

TEST(ScopeRaster, ALineHasTheSamePixelsEitherWayAndIncludesBothEnds) {
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(0, 63);
    const ScopeRect all{0, 0, 64, 64};
    for (int i = 0; i < 500; ++i) {
        const ScopePoint a{coord(rng), coord(rng)}, b{coord(rng), coord(rng)};
        Canvas forward(64, 64), backward(64, 64);
        DrawScopeLine(forward.px, all, a, b, 1);
        DrawScopeLine(backward.px, all, b, a, 1);
        ASSERT_EQ(forward.pixels, backward.pixels) << a.x << "," << a.y << " " << b.x << "," << b.y;
        EXPECT_EQ(forward.At(a.x, a.y), 1u);
        EXPECT_EQ(forward.At(b.x, b.y), 1u);
    }
}

TEST(ScopeRaster, ClippingFarEndsKeepsThePixelsInsideTheClip) {
    // The same lines on a canvas large enough for them, and clipped to a 40 x 30 window of it.
    const ScopeRect window{500, 500, 540, 530};
    const ScopePoint ends[][2] = {{{0, 0}, {999, 999}},   {{0, 515}, {999, 520}},
                                  {{520, 0}, {523, 999}}, {{490, 999}, {560, 0}},
                                  {{505, 510}, {999, 3}}, {{-100000, 515}, {100000, 516}}};
    for (const auto& e : ends) {
        Canvas big(1000, 1000), clipped(1000, 1000);
        DrawScopeLine(big.px, {0, 0, 1000, 1000}, e[0], e[1], 7);
        DrawScopeLine(clipped.px, window, e[0], e[1], 7);
        for (int y = 0; y < 1000; ++y)
            for (int x = 0; x < 1000; ++x) {
                const bool inside = window.Contains(x, y);
                ASSERT_EQ(clipped.At(x, y), inside ? big.At(x, y) : 0u) << x << "," << y;
            }
    }
}

TEST(ScopeRaster, PointsInOneColumnCoverItFromLowestToHighestWhateverTheirOrder) {
    Canvas zigzag(4, 20), cut(4, 20);
    const ScopeRect all{0, 0, 4, 20};
    DrawScopePolyline(zigzag.px, all, {{0, 2}, {1, 5}, {1, 12}, {1, 3}, {1, 15}, {1, 9}, {2, 9}}, 1);
    // First, highest, lowest, last of column 1.
    DrawScopePolyline(cut.px, all, {{0, 2}, {1, 5}, {1, 3}, {1, 15}, {1, 9}, {2, 9}}, 1);
    EXPECT_EQ(zigzag.pixels, cut.pixels);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(zigzag.At(1, y), y >= 3 && y <= 15 ? 1u : 0u) << y;
}

} // namespace
