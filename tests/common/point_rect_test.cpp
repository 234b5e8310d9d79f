// Point and rectangle arithmetic at the int32 limits clamps instead of wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "common/YOXPoint.h"
#include "common/YOXRect.h"

namespace {

// Each result clamps to the int32 range: INT_MIN * -1 becomes INT_MAX, and -65536 * 65536 = -2^32
// becomes INT_MIN.
TEST(PointRect, PointArithmeticSaturates) {
    struct Case {
        YOXPoint a, b, sum, diff, product;
    };
    const Case cases[] = {
        {{1, 2}, {3, 4}, {4, 6}, {-2, -2}, {3, 8}},
        {{INT_MAX, INT_MIN},
         {1, -1},
         {INT_MAX, INT_MIN},
         {INT_MAX - 1, INT_MIN + 1},
         {INT_MAX, INT_MAX}},
        {{INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MAX}, {0, 0}, {INT_MAX, INT_MAX}},
        {{INT_MIN, 5}, {INT_MAX, -7}, {-1, -2}, {INT_MIN, 12}, {INT_MIN, -35}},
        {{-65536, 65536}, {65536, 65536}, {0, 131072}, {-131072, 0}, {INT_MIN, INT_MAX}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a + c.b, c.sum) << c.a.x << "," << c.a.y;
        EXPECT_EQ(c.a - c.b, c.diff) << c.a.x << "," << c.a.y;
        EXPECT_EQ(c.a * c.b, c.product) << c.a.x << "," << c.a.y;
    }
}

TEST(PointRect, RectSizesAndCentreAtTheLimits) {
    // Edges go left, right, top, bottom; INT_MAX - INT_MIN clamps to INT_MAX, and with an edge sum
    // of -1 the centre is -1, not a truncated 0.
    const YOXRect all(INT_MIN, INT_MAX, INT_MIN, INT_MAX);
    EXPECT_EQ(all.Width(), INT_MAX);
    EXPECT_EQ(all.Height(), INT_MAX);
    EXPECT_EQ(all.Center(), (YOXPoint{-1, -1}));
    const YOXRect flipped(INT_MAX, INT_MIN, 10, -10);
    // Reversed edges give negative sizes: -10 - 10 = -20, and INT_MIN - INT_MAX clamps to INT_MIN.
    EXPECT_EQ(flipped.Width(), INT_MIN);
    EXPECT_EQ(flipped.Height(), -20);
    EXPECT_EQ((YOXRect{10, 30, -4, 8}).Center(), (YOXPoint{20, 2}));
}

TEST(PointRect, RectMovesSaturate) {
    YOXRect r(-10, 10, -20, 20);
    // -10 + INT_MIN clamps to INT_MIN while 10 + INT_MIN fits, so only the overflowing edges
    // clamp.
    r.OffsetPoint({INT_MIN, INT_MAX});
    EXPECT_EQ(r, (YOXRect{INT_MIN, INT_MIN + 10, INT_MAX - 20, INT_MAX}));
    r.OffsetPoint({5, -5});
    EXPECT_EQ(r, (YOXRect{INT_MIN + 5, INT_MIN + 15, INT_MAX - 25, INT_MAX - 5}));

    YOXRect g(0, 10, 0, 10);
    g.Inflate(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(g, (YOXRect{-INT_MAX, INT_MAX, -INT_MAX, INT_MAX}));
    g.Inflate(INT_MAX, 0, 0, 0);
    EXPECT_EQ(g.left, INT_MIN);
    g.Deflate(INT_MIN, INT_MIN, INT_MIN, INT_MIN);
    EXPECT_EQ(g, (YOXRect{INT_MIN, INT_MAX, INT_MIN, INT_MAX}));
    YOXRect d(0, 10, 0, 10);
    // Deflate takes left, top, right, bottom: 0 + 1, 0 + 2, 10 - 3, 10 - 4.
    d.Deflate(1, 2, 3, 4);
    EXPECT_EQ(d, (YOXRect{1, 7, 2, 6}));
}

}  // namespace
