// Layout record: edges, rectangles, limits, move, resize, re-anchor, percent, zoom,
// hot anchor and the automatic-scaling factor.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "window/CYOXLayout.h"

namespace {

// Given as left, top, right, bottom, matching the SIDE_ numbers 0 to 3. Offsets use left, right,
// top, bottom, the order of YOXRect.
struct Sides {
    uint8_t left, top, right, bottom;
};
struct Offsets {
    int32_t left, right, top, bottom;
};

// Sets the four side values, four offsets and the percent flag; every other field keeps the
// layout's own default.
CYOXLayout Make(Sides s, Offsets o, bool percent = false) {
    CYOXLayout l;
    l.nLeftSide = s.left;
    l.nTopSide = s.top;
    l.nRightSide = s.right;
    l.nBottomSide = s.bottom;
    l.nLeft = o.left;
    l.nRight = o.right;
    l.nTop = o.top;
    l.nBottom = o.bottom;
    l.bPercent = percent ? 1 : 0;
    return l;
}

// Side value, offset and limit of one side number (test's own view of the record).
uint8_t& SideOf(CYOXLayout& l, int side) {
    // Any side number other than the first three falls to bottom; the tests only pass 0 to 3.
    switch (side) {
        case SIDE_LEFT:
            return l.nLeftSide;
        case SIDE_TOP:
            return l.nTopSide;
        case SIDE_RIGHT:
            return l.nRightSide;
        default:
            return l.nBottomSide;
    }
}
int32_t& OffsetOf(CYOXLayout& l, int side) {
    switch (side) {
        case SIDE_LEFT:
            return l.nLeft;
        case SIDE_TOP:
            return l.nTop;
        case SIDE_RIGHT:
            return l.nRight;
        default:
            return l.nBottom;
    }
}
YOXLayoutLimit& LimitOf(CYOXLayout& l, int side) {
    switch (side) {
        case SIDE_LEFT:
            return l.limitLeft;
        case SIDE_TOP:
            return l.limitTop;
        case SIDE_RIGHT:
            return l.limitRight;
        default:
            return l.limitBottom;
    }
}
// Computes all four edges against a w by h reference and returns the one for the given side
// number.
int32_t EdgeOf(const CYOXLayout& l, int side, int32_t w, int32_t h) {
    const CYOXLayout::Edges e = l.ComputeEdges(w, h);
    switch (side) {
        case SIDE_LEFT:
            return e.x0;
        case SIDE_TOP:
            return e.y0;
        case SIDE_RIGHT:
            return e.x1;
        default:
            return e.y1;
    }
}

// A 200 by 100 reference at the origin; YOXRect takes left, right, top, bottom.
const YOXRect kRef(0, 200, 0, 100);

// ---------------------------------------------------------------------------------
// Edges

struct EdgeCase {
    const char* what;
    Sides sides;
    Offsets off;
    bool percent;
    int32_t w, h;
    CYOXLayout::Edges want;
};

TEST(LayoutEdges, BySideValue) {
    // Side value 0 measures from 0, 1 from the far size, 2 from half the size, and any other value
    // puts the edge at 0. For example, right side 1 with offset -10 gives 200 - 10 = 190. With
    // percent on, the size is 10000 instead of w or h: a centred bottom gives 5000.
    const EdgeCase cases[] = {
        {"left/top and right/bottom",
         {0, 0, 1, 1},
         {10, -10, 5, -5},
         false,
         200,
         100,
         {10, 190, 5, 95}},
        {"all centred", {2, 2, 2, 2}, {-50, 50, -20, 20}, false, 200, 100, {50, 150, 30, 70}},
        {"odd size halves down", {2, 2, 2, 2}, {0, 0, 0, 0}, false, 201, 101, {100, 100, 50, 50}},
        {"negative odd size halves arithmetically",
         {2, 2, 2, 2},
         {0, 0, 0, 0},
         false,
         -201,
         -101,
         {-101, -101, -51, -51}},
        {"all from the far side",
         {1, 1, 1, 1},
         {-30, -5, -40, -1},
         false,
         200,
         100,
         {170, 195, 60, 99}},
        {"side value 3 puts the edge at 0",
         {3, 0, 0, 0},
         {10, 20, 30, 40},
         false,
         200,
         100,
         {0, 20, 30, 40}},
        {"side value 255 puts the edge at 0",
         {0, 255, 0, 255},
         {10, 20, 30, 40},
         false,
         200,
         100,
         {10, 20, 0, 0}},
        {"percent counts the reference as 10000",
         {0, 0, 1, 2},
         {2500, -2500, 100, 0},
         true,
         400,
         300,
         {2500, 7500, 100, 5000}},
        {"raw edges are not swapped",
         {0, 0, 0, 0},
         {70, 20, 60, 10},
         false,
         200,
         100,
         {70, 20, 60, 10}},
    };
    // A size of -201 halves to -101, which is arithmetic rounding down rather than -100.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CYOXLayout::Edges e = Make(c.sides, c.off, c.percent).ComputeEdges(c.w, c.h);
        EXPECT_EQ(e.x0, c.want.x0);
        EXPECT_EQ(e.x1, c.want.x1);
        EXPECT_EQ(e.y0, c.want.y0);
        EXPECT_EQ(e.y1, c.want.y1);
    }
}

// Sums past the int32 range stop at the bound: 200 + max stays max, and -100 + min stays min.
// In-range sums such as min + 200 are exact.
TEST(LayoutEdges, ExtremeOffsetsSaturateInsteadOfOverflowing) {
    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    const CYOXLayout l = Make({1, 1, 1, 1}, {big, small, big, small});
    const CYOXLayout::Edges e = l.ComputeEdges(200, -100);
    EXPECT_EQ(e.x0, big);
    EXPECT_EQ(e.x1, small + 200);
    EXPECT_EQ(e.y0, big - 100);
    EXPECT_EQ(e.y1, small);
    const YOXRect r = l.GetRect(YOXRect(big - 10, big, 0, 100));
    // The far-side left edge 10 + max saturates, and adding the reference's left keeps it at max,
    // which is the larger edge and so becomes right.
    EXPECT_EQ(r.right, big);
}

// ---------------------------------------------------------------------------------
// Rectangle against a reference

struct RectCase {
    const char* what;
    Sides sides;
    Offsets off;
    bool percent;
    YOXRect ref;
    YOXRect want;
};

TEST(LayoutRect, AgainstReference) {
    // GetRect computes the edges from the reference's size, then shifts them by its top-left and
    // orders them. For example, 10..190 by 5..95 shifted by (100, 50) gives 110..290 by 55..145.
    // In percent mode each edge becomes parts * size / 10000, so 2500 of 400 is 100.
    const RectCase cases[] = {
        {"inset on all sides", {0, 0, 1, 1}, {10, -10, 5, -5}, false, kRef, {10, 190, 5, 95}},
        {"offset by the reference's top-left",
         {0, 0, 1, 1},
         {10, -10, 5, -5},
         false,
         {100, 300, 50, 150},
         {110, 290, 55, 145}},
        {"centred", {2, 2, 2, 2}, {-50, 50, -20, 20}, false, kRef, {50, 150, 30, 70}},
        {"swapped edges", {0, 0, 0, 0}, {70, 20, 60, 10}, false, kRef, {20, 70, 10, 60}},
        {"swapped far-side edges", {1, 1, 0, 0}, {-10, 20, -10, 5}, false, kRef, {20, 190, 5, 90}},
        {"percent",
         {0, 0, 0, 0},
         {2500, 7500, 1000, 9000},
         true,
         {0, 400, 0, 200},
         {100, 300, 20, 180}},
        {"percent with reference offset",
         {0, 0, 0, 0},
         {2500, 7500, 1000, 9000},
         true,
         {50, 450, 10, 210},
         {150, 350, 30, 190}},
        {"percent far side and centre",
         {0, 0, 1, 2},
         {2500, -2500, 0, 1000},
         true,
         {0, 400, 0, 200},
         {100, 300, 0, 120}},
        // -2501 * 300 / 10000 = -75.03 and -1 * 100 / 10000 = -0.01: toward zero.
        {"percent truncates toward zero",
         {0, 0, 0, 0},
         {-2501, 3333, -1, 1},
         true,
         {0, 300, 0, 100},
         {-75, 99, 0, 0}},
        {"percent swapped edges",
         {0, 0, 0, 0},
         {7500, 2500, 0, 0},
         true,
         {0, 400, 0, 8},
         {100, 300, 0, 0}},
        {"empty reference gives the raw offsets",
         {1, 2, 1, 2},
         {70, 20, 60, 10},
         true,
         {0, 0, 0, 0},
         {70, 20, 60, 10}},
        {"empty reference away from the origin",
         {0, 0, 0, 0},
         {1, 2, 3, 4},
         false,
         {5, 5, 7, 7},
         {1, 2, 3, 4}},
        {"zero width alone is not empty",
         {0, 0, 1, 1},
         {10, -10, 5, -5},
         false,
         {10, 10, 0, 100},
         {0, 20, 5, 95}},
    };
    // A reference of zero width and zero height returns the offsets unchanged, unordered and
    // ignoring side values. Zero width alone still computes: edges 10 and -10, shifted by 10 and
    // ordered, give 0..20.
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const YOXRect r = Make(c.sides, c.off, c.percent).GetRect(c.ref);
        EXPECT_EQ(r, c.want) << r.left << "," << r.right << "," << r.top << "," << r.bottom;
    }
}

// ResetForWindow gives offsets 20, 70, 20, 70, near sides, no percent, layout from parent, and
// turns limits off. Reset then zeroes the offsets.
TEST(LayoutRect, NewWindowIsA50SquareAt20) {
    CYOXLayout l;
    l.nLeft = 5;
    l.limitTop.bValid = 1;
    l.ResetForWindow();
    EXPECT_EQ(l.GetRect(kRef), YOXRect(20, 70, 20, 70));
    EXPECT_FALSE(l.HasSideAligned());
    EXPECT_EQ(l.bPercent, 0);
    EXPECT_EQ(l.nLayoutFrom, LAYOUT_FROM_PARENT);
    EXPECT_EQ(l.limitTop.bValid, 0);

    l.Reset();
    EXPECT_EQ(l.GetRect(kRef), YOXRect(0, 0, 0, 0));
    EXPECT_EQ(l.nRight, 0);
}

// Any non-zero side value counts, including values outside 0 to 2 such as 7.
TEST(LayoutRect, HasSideAligned) {
    EXPECT_FALSE(Make({0, 0, 0, 0}, {}).HasSideAligned());
    EXPECT_TRUE(Make({1, 0, 0, 0}, {}).HasSideAligned());
    EXPECT_TRUE(Make({0, 2, 0, 0}, {}).HasSideAligned());
    EXPECT_TRUE(Make({0, 0, 1, 0}, {}).HasSideAligned());
    EXPECT_TRUE(Make({0, 0, 0, 7}, {}).HasSideAligned());
}

struct SizeCase {
    const char* what;
    Sides sides;
    Offsets off;
    bool percent;
    int32_t ref;
    int32_t wantW, wantH;
};

TEST(LayoutRect, WidthAndHeight) {
    // One reference length serves both axes. For the inset case, width is 190 - 10 = 180 and
    // height is (200 - 5) - 5 = 190. The result is the distance between the edges, so swapped
    // edges 70 and 20 give 50.
    const SizeCase cases[] = {
        {"inset", {0, 0, 1, 1}, {10, -10, 5, -5}, false, 200, 180, 190},
        {"swapped edges stay positive", {0, 0, 0, 0}, {70, 20, 60, 10}, false, 200, 50, 50},
        {"centred", {2, 2, 2, 2}, {-50, 50, -20, 20}, false, 999, 100, 40},
        {"percent", {0, 0, 0, 0}, {2500, 7500, 1000, 9000}, true, 400, 200, 320},
        {"percent truncates", {0, 0, 0, 0}, {0, 3333, 0, -3333}, true, 300, 99, 99},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CYOXLayout l = Make(c.sides, c.off, c.percent);
        EXPECT_EQ(l.GetWidth(c.ref), c.wantW);
        EXPECT_EQ(l.GetHeight(c.ref), c.wantH);
    }
}

// ---------------------------------------------------------------------------------
// Limits

struct LimitCase {
    const char* what;
    int side;       // SIDE_*
    uint8_t value;  // side value
    int32_t min, max;
    int32_t offset;
    int32_t want;
};

// Near and centre sides clamp straight into min..max. For far sides, an offset below max becomes
// max, otherwise one above min becomes min. So with bounds 0..50, offset 20 becomes 50 and offset
// 80 becomes 0. A side value outside 0 to 2 follows the far-side rule.
TEST(LayoutLimits, ClampEachSide) {
    const LimitCase cases[] = {
        {"above max", SIDE_LEFT, 0, 0, 50, 80, 50},
        {"below min", SIDE_LEFT, 0, 0, 50, -5, 0},
        {"inside", SIDE_LEFT, 0, 0, 50, 20, 20},
        {"on max", SIDE_LEFT, 0, 0, 50, 50, 50},
        {"centre side clamps directly", SIDE_RIGHT, 2, -10, 10, 30, 10},
        {"centre side below min", SIDE_TOP, 2, -10, 10, -30, -10},
        {"bottom uses its own limit", SIDE_BOTTOM, 0, 5, 6, 100, 6},
        // Far side: below max becomes max, else above min becomes min.
        {"far side below max", SIDE_LEFT, 1, -10, -100, -150, -100},
        {"far side above min", SIDE_RIGHT, 1, -10, -100, 0, -10},
        {"far side inside", SIDE_TOP, 1, -10, -100, -50, -50},
        {"far side, bounds given low to high", SIDE_BOTTOM, 1, 0, 50, 20, 50},
        {"far side, bounds given low to high, above", SIDE_BOTTOM, 1, 0, 50, 80, 0},
        {"out-of-range side clamps mirrored", SIDE_LEFT, 9, -10, -100, 0, -10},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        CYOXLayout l = Make({0, 0, 0, 0}, {1, 2, 3, 4});
        SideOf(l, c.side) = c.value;
        OffsetOf(l, c.side) = c.offset;
        LimitOf(l, c.side) = {c.min, c.max, 1};
        // The copy taken before clamping checks that the other three offsets are untouched, and
        // then that a switched-off limit changes nothing.
        CYOXLayout untouched = l;
        l.ApplyLimits();
        EXPECT_EQ(OffsetOf(l, c.side), c.want);
        for (int other = 0; other < 4; ++other) {
            if (other != c.side) {
                EXPECT_EQ(OffsetOf(l, other), OffsetOf(untouched, other));
            }
        }

        // The same limit switched off changes nothing.
        LimitOf(untouched, c.side).bValid = 0;
        const int32_t before = OffsetOf(untouched, c.side);
        untouched.ApplyLimits();
        EXPECT_EQ(OffsetOf(untouched, c.side), before);
    }
}

// ---------------------------------------------------------------------------------
// Move

TEST(LayoutMove, MovesAllEdgesByTheDelta) {
    // MoveTo takes the new top-left relative to the reference and adds the same delta to every
    // offset. For the far-side case, edges 10..60 by 10..40 moved to (30, 0) add +20 and -10 to
    // the offsets, giving 30..80 by 0..30.
    struct Case {
        const char* what;
        Sides sides;
        Offsets off;
        YOXRect ref;
        YOXPoint to;
        Offsets want;
        YOXRect wantRect;
    } cases[] = {
        {"normal", {0, 0, 0, 0}, {20, 70, 20, 70}, kRef, {5, -7}, {5, 55, -7, 43}, {5, 55, -7, 43}},
        {"reference away from the origin",
         {0, 0, 0, 0},
         {20, 70, 20, 70},
         {100, 300, 50, 150},
         {5, 5},
         {5, 55, 5, 55},
         {105, 155, 55, 105}},
        {"far side anchored",
         {1, 1, 1, 1},
         {-190, -140, -90, -60},
         kRef,
         {30, 0},
         {-170, -120, -100, -70},
         {30, 80, 0, 30}},
        {"empty reference, no percent",
         {0, 0, 0, 0},
         {20, 70, 20, 70},
         {},
         {0, 0},
         {0, 50, 0, 50},
         {0, 50, 0, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CYOXLayout l = Make(c.sides, c.off);
        EXPECT_TRUE(l.MoveTo(c.ref, c.to));
        EXPECT_EQ(l.nLeft, c.want.left);
        EXPECT_EQ(l.nRight, c.want.right);
        EXPECT_EQ(l.nTop, c.want.top);
        EXPECT_EQ(l.nBottom, c.want.bottom);
        EXPECT_EQ(l.GetRect(c.ref), c.wantRect);
    }
}

// Moving to x 80 shifts both x offsets by +60. The left limit pulls left back to 50 while right
// stays at 130, so the width grows from 50 to 80.
TEST(LayoutMove, LimitStopsTheLeftEdge) {
    CYOXLayout l;
    l.ResetForWindow();
    l.limitLeft = {0, 50, 1};
    EXPECT_TRUE(l.MoveTo(kRef, {80, 20}));
    EXPECT_EQ(l.nLeft, 50);
    EXPECT_EQ(l.nRight, 130);  // the right edge has no limit
    EXPECT_EQ(l.nTop, 20);
    EXPECT_EQ(l.nBottom, 70);
}

// Pixel deltas become parts of the reference: 100 px of 400 is 2500 parts, and 50 px of 200 is
// also 2500.
TEST(LayoutMove, PercentConvertsTheDelta) {
    CYOXLayout l = Make({0, 0, 0, 0}, {2500, 7500, 0, 5000}, true);
    const YOXRect ref(0, 400, 0, 200);
    EXPECT_TRUE(l.MoveTo(ref, {200, 50}));
    EXPECT_EQ(l.nLeft, 5000);
    EXPECT_EQ(l.nRight, 10000);
    EXPECT_EQ(l.nTop, 2500);
    EXPECT_EQ(l.nBottom, 7500);
    EXPECT_EQ(l.GetRect(ref), YOXRect(200, 400, 50, 150));
}

// 300 wide, so one pixel is 10000 / 300 = 33.3 parts, truncated to 33.
TEST(LayoutMove, PercentDeltaTruncatesTowardZero) {
    const YOXRect ref(0, 300, 0, 300);
    struct Case {
        YOXPoint to;
        int32_t wantLeft, wantTop;
    } cases[] = {
        {{1, -1}, 33, -33},    // 1 * 10000 / 300 = 33.3
        {{2, -2}, 66, -66},    // 66.6
        {{-5, 5}, -166, 166},  // -166.6
    };
    for (const Case& c : cases) {
        CYOXLayout l = Make({0, 0, 0, 0}, {0, 100, 0, 100}, true);
        EXPECT_TRUE(l.MoveTo(ref, c.to));
        EXPECT_EQ(l.nLeft, c.wantLeft);
        EXPECT_EQ(l.nRight, 100 + c.wantLeft);
        EXPECT_EQ(l.nTop, c.wantTop);
        EXPECT_EQ(l.nBottom, 100 + c.wantTop);
    }
}

// In percent mode a reference with zero width and height makes MoveTo return false and leave every
// offset alone.
TEST(LayoutMove, PercentAgainstEmptyReferenceDoesNothing) {
    const CYOXLayout before = Make({0, 0, 1, 1}, {2500, -2500, 100, -100}, true);
    CYOXLayout l = before;
    EXPECT_FALSE(l.MoveTo(YOXRect(), {10, 10}));
    EXPECT_FALSE(l.MoveTo(YOXRect(30, 30, 40, 40), {10, 10}));
    EXPECT_EQ(l.nLeft, before.nLeft);
    EXPECT_EQ(l.nRight, before.nRight);
    EXPECT_EQ(l.nTop, before.nTop);
    EXPECT_EQ(l.nBottom, before.nBottom);
}

// The zero-width x axis is left as it was, while y still moves, and MoveTo returns true.
TEST(LayoutMove, PercentWithZeroWidthKeepsThatAxis) {
    CYOXLayout l = Make({0, 0, 0, 0}, {1000, 2000, 1000, 2000}, true);
    EXPECT_TRUE(l.MoveTo(YOXRect(0, 0, 0, 100), {50, 20}));
    EXPECT_EQ(l.nLeft, 1000);
    EXPECT_EQ(l.nRight, 2000);
    EXPECT_EQ(l.nTop, 2000);  // y0 was 10 px; 10 px more is 1000 parts
    EXPECT_EQ(l.nBottom, 3000);
}

// ---------------------------------------------------------------------------------
// Resize

TEST(LayoutResize, WidthAndHeight) {
    // SetWidth and SetHeight keep the near edge and rewrite the far edge's offset for its side
    // value. Far side: left edge 10 plus 50 gives 60, stored as 60 - 200 = -140. Centre: left edge
    // 50 plus 10 gives 60, stored as 60 - 100 = -40. The single ref length is used for both axes,
    // which is why the far-side bottom becomes 45 - 200 = -155.
    struct Case {
        const char* what;
        Sides sides;
        Offsets off;
        bool percent;
        int32_t w, h, ref;
        Offsets want;
    } cases[] = {
        {"normal", {0, 0, 0, 0}, {20, 70, 20, 70}, false, 100, 30, 200, {20, 120, 20, 50}},
        {"far side", {0, 0, 1, 1}, {10, -10, 5, -5}, false, 50, 40, 200, {10, -140, 5, -155}},
        {"centre", {2, 2, 2, 2}, {-50, 50, -50, 50}, false, 10, 20, 200, {-50, -40, -50, -30}},
        {"swapped edges", {0, 0, 0, 0}, {70, 20, 70, 20}, false, 10, 10, 200, {70, 80, 70, 80}},
        {"percent",
         {0, 0, 0, 0},
         {2500, 7500, 0, 1000},
         true,
         100,
         100,
         400,
         {2500, 5000, 0, 2500}},
        {"percent truncates", {0, 0, 0, 0}, {0, 0, 0, 0}, true, 1, -1, 300, {0, 33, 0, -33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CYOXLayout l = Make(c.sides, c.off, c.percent);
        l.SetWidth(c.w, c.ref);
        l.SetHeight(c.h, c.ref);
        EXPECT_EQ(l.nLeft, c.want.left);
        EXPECT_EQ(l.nRight, c.want.right);
        EXPECT_EQ(l.nTop, c.want.top);
        EXPECT_EQ(l.nBottom, c.want.bottom);
    }
}

// Whatever the side values, the new size reads back exactly through GetWidth, GetHeight and
// GetRect.
TEST(LayoutResize, ResultingSizeMatches) {
    const Sides sideSets[] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 1}, {2, 2, 2, 2}, {2, 1, 0, 2}};
    for (const Sides& s : sideSets) {
        CYOXLayout l = Make(s, {-30, 40, 10, -20});
        l.SetWidth(77, 300);
        l.SetHeight(33, 200);
        EXPECT_EQ(l.GetWidth(300), 77);
        EXPECT_EQ(l.GetHeight(200), 33);
        const YOXRect r = l.GetRect(YOXRect(0, 300, 0, 200));
        EXPECT_EQ(r.Width(), 77);
        EXPECT_EQ(r.Height(), 33);
    }
}

// The right limit clamps 170 to 100, and left moves by the same -70 so the width stays 150.
// Height: bottom 50 clamps to 40 and top moves from 20 to 10.
TEST(LayoutResize, LimitOnTheFarEdgeShiftsTheNearEdge) {
    CYOXLayout l = Make({0, 0, 0, 0}, {20, 70, 20, 70});
    l.limitRight = {0, 100, 1};
    l.SetWidth(150, 200);
    EXPECT_EQ(l.nRight, 100);
    EXPECT_EQ(l.nLeft, -50);  // moved by the same -70: the width stays 150
    EXPECT_EQ(l.GetWidth(200), 150);

    l.limitBottom = {0, 40, 1};
    l.SetHeight(30, 100);
    EXPECT_EQ(l.nBottom, 40);
    EXPECT_EQ(l.nTop, 10);
}

// After the shift, left at -50 is clamped by its own limit to 0, so the final width is 100 instead
// of 150.
TEST(LayoutResize, SecondLimitPassClampsTheNearEdge) {
    CYOXLayout l = Make({0, 0, 0, 0}, {20, 70, 20, 70});
    l.limitRight = {0, 100, 1};
    l.limitLeft = {0, 50, 1};
    l.SetWidth(150, 200);
    EXPECT_EQ(l.nRight, 100);
    EXPECT_EQ(l.nLeft, 0);
}

// Percent mode with a zero reference length leaves all offsets as they were.
TEST(LayoutResize, PercentAgainstZeroReferenceChangesNothing) {
    CYOXLayout l = Make({0, 0, 0, 0}, {2500, 7500, 2500, 7500}, true);
    l.SetWidth(100, 0);
    l.SetHeight(100, 0);
    EXPECT_EQ(l.nLeft, 2500);
    EXPECT_EQ(l.nRight, 7500);
    EXPECT_EQ(l.nTop, 2500);
    EXPECT_EQ(l.nBottom, 7500);
}

// Worked trace: moving to (10 - 50, 5 - 20) puts the top-left at (-40, -15). Width 180 ends at x
// 140, stored as 140 - 100 = 40. Height 90 ends at y 75, stored as 75 - 200 = -125.
TEST(LayoutResize, ChangingTheReferenceKeepsTheRectangle) {
    // What the layout-from switch does: move to the old top-left, then width, height.
    const YOXRect oldRef(0, 200, 0, 100);
    const YOXRect newRef(50, 150, 20, 220);
    CYOXLayout l = Make({0, 0, 1, 1}, {10, -10, 5, -5});
    const YOXRect want = l.GetRect(oldRef);
    ASSERT_EQ(want, YOXRect(10, 190, 5, 95));
    ASSERT_TRUE(l.MoveTo(newRef, {want.left - newRef.left, want.top - newRef.top}));
    l.SetWidth(want.Width(), newRef.Width());
    l.SetHeight(want.Height(), newRef.Height());
    EXPECT_EQ(l.GetRect(newRef), want);
    EXPECT_EQ(l.nRight, 40);
    EXPECT_EQ(l.nBottom, -125);
}

// ---------------------------------------------------------------------------------
// Re-anchor

TEST(LayoutAligned, LeftFromLeftToRightKeepsTheEdge) {
    // The left edge stays at x 10, so its offset from the right side becomes 10 - 200 = -190.
    CYOXLayout l = Make({0, 0, 0, 0}, {10, 70, 20, 70});
    EXPECT_TRUE(l.SetAligned(SIDE_LEFT, ALIGNED_RIGHT, 200, 100));
    EXPECT_EQ(l.nLeft, -190);
    EXPECT_EQ(l.nLeftSide, ALIGNED_RIGHT);
    EXPECT_EQ(l.ComputeEdges(200, 100).x0, 10);
    EXPECT_EQ(l.GetRect(kRef), YOXRect(10, 70, 20, 70));
}

TEST(LayoutAligned, Values) {
    // The offset is rewritten so the edge keeps its position under the new side value. For
    // example, top edge 5 moved to centre (100 / 2 = 50) becomes -45. An odd width 201 centres at
    // 100, so right edge 191 becomes 91. In percent mode the size is 10000, so 2500 from near to
    // far becomes -7500. A side value outside 0 to 2 sets the edge to 0, which becomes -200 on the
    // far side.
    struct Case {
        const char* what;
        int side, from, to;
        bool percent;
        int32_t w, h, offset, want;
    } cases[] = {
        {"top to centre", SIDE_TOP, 0, 2, false, 200, 100, 5, -45},
        {"right far side to centre, odd width", SIDE_RIGHT, 1, 2, false, 201, 100, -10, 91},
        {"bottom centre to top", SIDE_BOTTOM, 2, 0, false, 200, 101, -5, 45},
        {"right centre to far side", SIDE_RIGHT, 2, 1, false, 200, 100, 10, -90},
        {"percent uses 10000", SIDE_LEFT, 0, 1, true, 400, 100, 2500, -7500},
        {"percent centre", SIDE_BOTTOM, 1, 2, true, 400, 100, -1000, 4000},
        {"side value out of range: edge stays at 0", SIDE_LEFT, 3, 1, false, 200, 100, 55, -200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CYOXLayout l = Make({0, 0, 0, 0}, {0, 0, 0, 0}, c.percent);
        SideOf(l, c.side) = static_cast<uint8_t>(c.from);
        OffsetOf(l, c.side) = c.offset;
        EXPECT_TRUE(l.SetAligned(c.side, c.to, c.w, c.h));
        EXPECT_EQ(OffsetOf(l, c.side), c.want);
        EXPECT_EQ(SideOf(l, c.side), c.to);
    }
}

// Every side and every from/to pair among 0 to 2 keeps the edge and the rectangle, and leaves the
// other three sides untouched.
TEST(LayoutAligned, EveryChangeKeepsEveryEdge) {
    for (int side = 0; side < 4; ++side) {
        for (int from = 0; from < 3; ++from) {
            for (int to = 0; to < 3; ++to) {
                SCOPED_TRACE(testing::Message() << side << ": " << from << " -> " << to);
                CYOXLayout l = Make({0, 0, 0, 0}, {13, 170, 9, 88});
                SideOf(l, side) = static_cast<uint8_t>(from);
                CYOXLayout before = l;
                const YOXRect rect = l.GetRect(YOXRect(0, 201, 0, 99));
                EXPECT_TRUE(l.SetAligned(side, to, 201, 99));
                EXPECT_EQ(SideOf(l, side), to);
                EXPECT_EQ(l.GetRect(YOXRect(0, 201, 0, 99)), rect);
                EXPECT_EQ(EdgeOf(l, side, 201, 99), EdgeOf(before, side, 201, 99));
                for (int other = 0; other < 4; ++other) {
                    if (other == side) continue;
                    EXPECT_EQ(OffsetOf(l, other), OffsetOf(before, other));
                    EXPECT_EQ(SideOf(l, other), SideOf(before, other));
                }
            }
        }
    }
}

// A valid limit is shifted with its offset: left 10 becomes -90 under the centre 100, and the
// limit 0..50 becomes -100..-50. The invalid top limit keeps 0..30.
TEST(LayoutAligned, ValidLimitMovesAlong) {
    CYOXLayout l = Make({0, 0, 0, 0}, {10, 70, 20, 70});
    l.limitLeft = {0, 50, 1};
    l.limitTop = {0, 30, 0};  // not valid: stays
    EXPECT_TRUE(l.SetAligned(SIDE_LEFT, ALIGNED_HCENTER, 200, 100));
    EXPECT_EQ(l.nLeft, -90);
    EXPECT_EQ(l.limitLeft.nMin, -100);
    EXPECT_EQ(l.limitLeft.nMax, -50);
    EXPECT_TRUE(l.SetAligned(SIDE_TOP, ALIGNED_BOTTOM, 200, 100));
    EXPECT_EQ(l.nTop, -80);
    EXPECT_EQ(l.limitTop.nMin, 0);
    EXPECT_EQ(l.limitTop.nMax, 30);
    EXPECT_EQ(l.GetRect(kRef), YOXRect(10, 70, 20, 70));
}

TEST(LayoutAligned, LimitKeepsItsScreenIntervalOnTheFarSide) {
    // Left limit 0..50 on screen; re-anchored to the far side it still holds the left
    // edge between x = 0 and x = 50.
    CYOXLayout l = Make({0, 0, 0, 0}, {10, 70, 20, 70});
    l.limitLeft = {0, 50, 1};
    EXPECT_TRUE(l.SetAligned(SIDE_LEFT, ALIGNED_RIGHT, 200, 100));
    EXPECT_EQ(l.nLeft, -190);  // the limit pass leaves the edge at x = 10
    EXPECT_EQ(l.GetRect(kRef).left, 10);

    // After the re-anchor, targets x 100, -60 and 30 end at 50, 0 and 30, the same screen interval
    // of 0 to 50.
    const struct { int32_t wantX, gotX; } moves[] = {{100, 50}, {-60, 0}, {30, 30}};
    for (const auto& m : moves) {
        l.SetSideOffset(SIDE_LEFT, m.wantX - 200);
        EXPECT_EQ(l.ComputeEdges(200, 100).x0, m.gotX) << m.wantX;
    }

    // And back to the near side.
    l.SetSideOffset(SIDE_LEFT, -190);
    // Back on the near side, the offset and the limit bounds return to 10 and 0..50.
    EXPECT_TRUE(l.SetAligned(SIDE_LEFT, ALIGNED_LEFT, 200, 100));
    EXPECT_EQ(l.nLeft, 10);
    EXPECT_EQ(l.limitLeft.nMin, 0);
    EXPECT_EQ(l.limitLeft.nMax, 50);
}

// Re-anchoring a side to the value it already has returns true and changes nothing. A side outside
// 0 to 3, or an alignment outside 0 to 2, returns false.
TEST(LayoutAligned, SameValueOrBadArgumentsChangeNothing) {
    CYOXLayout before = Make({1, 0, 2, 0}, {-10, 20, 30, 40});
    struct Case {
        int side, align;
        bool ok;
    } cases[] = {{SIDE_LEFT, 1, true},     {SIDE_RIGHT, 2, true}, {4, 0, false},
                 {-1, 0, false},           {SIDE_TOP, 3, false},  {SIDE_TOP, -1, false},
                 {SIDE_BOTTOM, 255, false}};
    for (const Case& c : cases) {
        CYOXLayout l = before;
        EXPECT_EQ(l.SetAligned(c.side, c.align, 200, 100), c.ok) << c.side << " " << c.align;
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(OffsetOf(l, s), OffsetOf(before, s));
            EXPECT_EQ(SideOf(l, s), SideOf(before, s));
        }
    }
}

// ---------------------------------------------------------------------------------
// Side offsets, NormalAligned

TEST(LayoutSideOffset, BySideNumber) {
    // Side numbers are left 0, top 1, right 2, bottom 3. Reading any other number gives 0, and
    // writing one changes nothing, as the rectangle check shows.
    CYOXLayout l = Make({0, 0, 0, 0}, {1, 2, 3, 4});
    l.SetSideOffset(SIDE_LEFT, 11);
    l.SetSideOffset(SIDE_TOP, 33);
    l.SetSideOffset(SIDE_RIGHT, 22);
    l.SetSideOffset(SIDE_BOTTOM, 44);
    EXPECT_EQ(l.nLeft, 11);
    EXPECT_EQ(l.nTop, 33);
    EXPECT_EQ(l.nRight, 22);
    EXPECT_EQ(l.nBottom, 44);
    EXPECT_EQ(l.GetSideOffset(0), 11);
    EXPECT_EQ(l.GetSideOffset(1), 33);
    EXPECT_EQ(l.GetSideOffset(2), 22);
    EXPECT_EQ(l.GetSideOffset(3), 44);
    EXPECT_EQ(l.GetSideOffset(4), 0);
    EXPECT_EQ(l.GetSideOffset(-1), 0);

    l.SetSideOffset(4, 99);
    l.SetSideOffset(-1, 99);
    EXPECT_EQ(l.GetRect(kRef), YOXRect(11, 22, 33, 44));

    // SetSideOffset applies a valid limit, so 25 is clamped to 10.
    l.limitTop = {0, 10, 1};
    l.SetSideOffset(SIDE_TOP, 25);
    EXPECT_EQ(l.nTop, 10);
}

// NormalAligned sets all side values to 0 and copies the rectangle into the offsets without
// applying limits, so left stays 100 despite its 0..5 limit.
TEST(LayoutNormalAligned, SidesZeroOffsetsFromRect) {
    CYOXLayout l = Make({1, 2, 1, 2}, {-1, -2, -3, -4});
    l.limitLeft = {0, 5, 1};
    l.NormalAligned(YOXRect(100, 200, 300, 400));
    EXPECT_FALSE(l.HasSideAligned());
    EXPECT_EQ(l.nLeft, 100);  // no limits applied
    EXPECT_EQ(l.nRight, 200);
    EXPECT_EQ(l.nTop, 300);
    EXPECT_EQ(l.nBottom, 400);
    EXPECT_EQ(l.GetRect(YOXRect(0, 1000, 0, 1000)), YOXRect(100, 200, 300, 400));
}

// ---------------------------------------------------------------------------------
// Percent switch

CYOXLayout WithLimits(Offsets o) {
    // The right limit is switched off, which shows that conversions and zoom still change its
    // bounds.
    CYOXLayout l = Make({0, 0, 0, 0}, o);
    l.limitLeft = {40, 200, 1};
    l.limitRight = {-80, 400, 0};
    l.limitTop = {10, 50, 1};
    l.limitBottom = {-20, 180, 1};
    return l;
}

// Switching percent on converts each offset and limit bound with its axis: left 100 of 400 becomes
// 2500, the left limit maximum 200 becomes 5000, and the top limit minimum 10 of 200 becomes 500.
// The invalid right limit is converted too. The rectangle is unchanged.
TEST(LayoutPercent, OnConvertsOffsetsAndLimitBounds) {
    CYOXLayout l = WithLimits({100, 300, 20, 180});
    const YOXRect ref(0, 400, 0, 200);
    const YOXRect rect = l.GetRect(ref);
    EXPECT_TRUE(l.SetPercent(true, 400, 200));
    EXPECT_EQ(l.bPercent, 1);
    EXPECT_EQ(l.nLeft, 2500);
    EXPECT_EQ(l.nRight, 7500);
    EXPECT_EQ(l.nTop, 1000);
    EXPECT_EQ(l.nBottom, 9000);
    EXPECT_EQ(l.limitLeft.nMin, 1000);
    EXPECT_EQ(l.limitLeft.nMax, 5000);
    EXPECT_EQ(l.limitRight.nMin, -2000);
    EXPECT_EQ(l.limitRight.nMax, 10000);
    EXPECT_EQ(l.limitTop.nMin, 500);
    EXPECT_EQ(l.limitTop.nMax, 2500);
    EXPECT_EQ(l.limitBottom.nMin, -1000);
    EXPECT_EQ(l.limitBottom.nMax, 9000);
    EXPECT_EQ(l.GetRect(ref), rect);

    // Switching on again does not convert twice.
    EXPECT_TRUE(l.SetPercent(true, 400, 200));
    EXPECT_EQ(l.nLeft, 2500);

    EXPECT_TRUE(l.SetPercent(false, 400, 200));
    EXPECT_EQ(l.bPercent, 0);
    EXPECT_EQ(l.nLeft, 100);
    EXPECT_EQ(l.nRight, 300);
    EXPECT_EQ(l.nTop, 20);
    EXPECT_EQ(l.nBottom, 180);
    EXPECT_EQ(l.limitLeft.nMin, 40);
    EXPECT_EQ(l.limitRight.nMin, -80);
    EXPECT_EQ(l.limitBottom.nMax, 180);
    EXPECT_EQ(l.GetRect(ref), rect);
}

// Each step truncates toward zero. 100 of 300 becomes 3333 parts, then 3333 * 300 / 10000 = 99.99,
// which reads back as 99.
TEST(LayoutPercent, RoundTrips) {
    struct Case {
        int32_t value, size, percent, back;
    } cases[] = {
        {100, 400, 2500, 100},                           // exact
        {-100, 400, -2500, -100}, {100, 300, 3333, 99},  // 3333.3 then 99.99: both truncated
        {-100, 300, -3333, -99},                         // toward zero on both steps
        {1, 30000, 0, 0},                                // below one part is lost
        {0, 777, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " of " << c.size);
        CYOXLayout l = Make({0, 0, 0, 0}, {c.value, c.value, c.value, c.value});
        EXPECT_TRUE(l.SetPercent(true, c.size, c.size));
        EXPECT_EQ(l.nLeft, c.percent);
        EXPECT_EQ(l.nBottom, c.percent);
        EXPECT_TRUE(l.SetPercent(false, c.size, c.size));
        EXPECT_EQ(l.nRight, c.back);
        EXPECT_EQ(l.nTop, c.back);
    }
}

// A zero width or height refuses the switch, returns false and leaves the flag, offsets and limits
// as they were.
TEST(LayoutPercent, ZeroReferenceRefusesToSwitchOn) {
    CYOXLayout l = WithLimits({100, 300, 20, 180});
    EXPECT_FALSE(l.SetPercent(true, 0, 200));
    EXPECT_FALSE(l.SetPercent(true, 400, 0));
    EXPECT_EQ(l.bPercent, 0);
    EXPECT_EQ(l.nLeft, 100);
    EXPECT_EQ(l.nTop, 20);
    EXPECT_EQ(l.limitLeft.nMax, 200);
}

// ---------------------------------------------------------------------------------
// Zoom

TEST(LayoutZoom, MultipliesOffsetsAndLimitBounds) {
    // Zoom multiplies every offset and every limit bound, valid or not: the left limit 40..200
    // becomes 80..400.
    CYOXLayout l = WithLimits({10, -20, 30, -40});
    l.Zoom(2.0f);
    EXPECT_EQ(l.nLeft, 20);
    EXPECT_EQ(l.nRight, -40);
    EXPECT_EQ(l.nTop, 60);
    EXPECT_EQ(l.nBottom, -80);
    EXPECT_EQ(l.limitLeft.nMin, 80);
    EXPECT_EQ(l.limitLeft.nMax, 400);
    EXPECT_EQ(l.limitRight.nMin, -160);  // invalid limits are zoomed as well
    EXPECT_EQ(l.limitRight.nMax, 800);
    EXPECT_EQ(l.limitTop.nMin, 20);
    EXPECT_EQ(l.limitTop.nMax, 100);
    EXPECT_EQ(l.limitBottom.nMin, -40);
    EXPECT_EQ(l.limitBottom.nMax, 360);
}

// Products truncate toward zero: 7 * 1.5 = 10.5 gives 10, and 3 * 0.3 = 0.9 gives 0. A factor of 0
// or a negative factor is applied as given.
TEST(LayoutZoom, TruncatesTowardZero) {
    struct Case {
        int32_t v;
        float f;
        int32_t want;
    } cases[] = {
        {5, 0.5f, 2},  {-5, 0.5f, -2}, {7, 1.5f, 10},  {-7, 1.5f, -10}, {3, 0.3f, 0},
        {-3, 0.3f, 0}, {10, 0.7f, 7},  {100, 0.0f, 0}, {9, -1.0f, -9},  {20, 1.0f, 20},
    };
    for (const Case& c : cases) {
        CYOXLayout l = Make({0, 0, 0, 0}, {c.v, c.v, c.v, c.v});
        l.Zoom(c.f);
        EXPECT_EQ(l.nLeft, c.want) << c.v << " x " << c.f;
        EXPECT_EQ(l.nBottom, c.want) << c.v << " x " << c.f;
    }
}

// A percent layout is not zoomed at all. Neither is any layout when the factor is NaN or infinite.
TEST(LayoutZoom, PercentAndNonFiniteFactorsChangeNothing) {
    CYOXLayout l = WithLimits({2500, 7500, 1000, 9000});
    l.bPercent = 1;
    l.Zoom(2.0f);
    EXPECT_EQ(l.nLeft, 2500);
    EXPECT_EQ(l.nRight, 7500);
    EXPECT_EQ(l.nTop, 1000);
    EXPECT_EQ(l.nBottom, 9000);
    EXPECT_EQ(l.limitLeft.nMax, 200);

    CYOXLayout n = WithLimits({1, 2, 3, 4});
    n.Zoom(std::nanf(""));
    n.Zoom(std::numeric_limits<float>::infinity());
    EXPECT_EQ(n.nLeft, 1);
    EXPECT_EQ(n.nBottom, 4);
    EXPECT_EQ(n.limitBottom.nMin, -20);
}

// 2000000000 * 4 is past the int32 range and stops at the maximum or minimum, while 1 * 4 is
// exact.
TEST(LayoutZoom, HugeProductsSaturate) {
    CYOXLayout l = Make({0, 0, 0, 0}, {2000000000, -2000000000, 1, 0});
    l.Zoom(4.0f);
    EXPECT_EQ(l.nLeft, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(l.nRight, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(l.nTop, 4);
}

// ---------------------------------------------------------------------------------
// Hot anchor

TEST(LayoutHotAnchor, ByAlign) {
    // With r = 10..30 by 20..60, the alignments 0 to 6 are top-left, top-centre, centre,
    // bottom-centre, bottom-left, bottom-right and top-right. Any other value gives top-left.
    const YOXRect r(10, 30, 20, 60);
    const YOXPoint want[] = {{10, 20}, {20, 20}, {20, 40}, {20, 60}, {10, 60}, {30, 60}, {30, 20}};
    for (int a = 0; a < 7; ++a)
        EXPECT_EQ(CYOXLayout::HotAnchor(r, a), want[a]) << a;
    EXPECT_EQ(CYOXLayout::HotAnchor(r, 7), YOXPoint(10, 20));
    EXPECT_EQ(CYOXLayout::HotAnchor(r, -1), YOXPoint(10, 20));
}

TEST(LayoutHotAnchor, HotOffsetsAddToTheAnchor) {
    // The hot point is the anchor plus the hot offset: bottom-right (30, 60) plus (3, 4) gives
    // (33, 64).
    const YOXPoint hot = CYOXLayout::HotAnchor(YOXRect(10, 30, 20, 60), 5) + YOXPoint(3, 4);
    EXPECT_EQ(hot, YOXPoint(33, 64));
}

TEST(LayoutHotAnchor, DivisionAndShiftDifferForOddNegativeSizes) {
    // Width and height -21: -21 / 2 = -10 but -21 >> 1 = -11.
    const YOXRect r(10, -11, 10, -11);
    // Width -21: alignment 1 gives x = 10 + (-21 / 2) = 0, while alignment 2 gives 10 + (-21 >> 1)
    // = -1. Alignment 3 divides for x and takes the bottom, -11, for y.
    EXPECT_EQ(CYOXLayout::HotAnchor(r, 1), YOXPoint(0, 10));
    EXPECT_EQ(CYOXLayout::HotAnchor(r, 2), YOXPoint(-1, -1));
    EXPECT_EQ(CYOXLayout::HotAnchor(r, 3), YOXPoint(0, -11));
    // Odd positive sizes halve down either way.
    const YOXRect p(0, 21, 0, 21);
    EXPECT_EQ(CYOXLayout::HotAnchor(p, 1), YOXPoint(10, 0));
    EXPECT_EQ(CYOXLayout::HotAnchor(p, 2), YOXPoint(10, 10));
}

// ---------------------------------------------------------------------------------
// Automatic scaling

TEST(LayoutAutoScale, FactorRoundsToNearest) {
    // The factor is host / design rounded to nearest, with halves going up: 400 / 160 = 2.5 gives
    // 3. A result of 0, a zero or negative host, or a zero or negative design gives 1.
    struct Case {
        int host, design, want;
    } cases[] = {
        {96, 163, 1},                                // 0.59
        {326, 163, 2},                               // 2.0
        {163, 163, 1}, {244, 163, 1},                // 1.497
        {245, 163, 2},                               // 1.503
        {400, 160, 3},                               // 2.5 rounds up
        {489, 163, 3}, {640, 160, 4}, {50, 163, 1},  // 0.31 rounds to 0, which becomes 1
        {81, 163, 1},                                // 0.497
        {0, 163, 1},   {-96, 163, 1}, {100, 0, 1},  {100, -5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(YOXAutoScaleFactor(c.host, c.design), c.want) << c.host << "/" << c.design;
}

}  // namespace
