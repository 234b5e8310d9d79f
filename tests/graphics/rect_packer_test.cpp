// MaxRects packing: the placement rules, rotation, full bins and the free-list invariants.
#include <gtest/gtest.h>

#include <random>

#include "graphics/CYOXRectPacker.h"

namespace {

bool Overlap(const YOXPackRect& a, const YOXPackRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
bool Inside(const YOXPackRect& outer, const YOXPackRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

TEST(RectPacker, SixteenSquaresFillTheBinAndASeventeenthDoesNotFit) {
    for (int h = 0; h < PACK_HEURISTIC_COUNT; ++h) {
        SCOPED_TRACE(h);
        CYOXRectPacker packer(512, 512, false);
        for (int i = 0; i < 16; ++i) {
            YOXPackRect r = packer.Insert(128, 128, h);
            ASSERT_EQ(r.width, 128);
            ASSERT_EQ(r.height, 128);
            EXPECT_EQ(r.x % 128, 0);
            EXPECT_EQ(r.y % 128, 0);
        }
        EXPECT_DOUBLE_EQ(packer.Occupancy(), 1.0);
        EXPECT_TRUE(packer.FreeRects().empty());
        EXPECT_EQ(packer.Insert(128, 128, h).height, 0);
        EXPECT_EQ(packer.Insert(1, 1, h).height, 0);
        EXPECT_EQ(packer.UsedRects().size(), 16u);
    }
}

struct PlacementCase {
    int heuristic;
    int firstW, firstH;    // placed first, always at (0, 0)
    int secondW, secondH;  // the item whose place the rule decides
    int expectX, expectY;
};

// After the first item in a 100 x 100 bin two free rectangles remain: the one below it
// (found first) and the one to its right.
const PlacementCase kPlacements[] = {
    // 60x40 first: below (0,40,100,60), right (60,0,40,100).
    {PACK_BEST_SHORT_SIDE_FIT, 60, 40, 35, 20, 60, 0},  // short leftover 5 beats 40
    {PACK_BEST_LONG_SIDE_FIT, 60, 40, 35, 20, 0, 40},   // long leftover 65 beats 80
    {PACK_BEST_AREA_FIT, 60, 40, 35, 20, 60, 0},        // 3300 beats 5300
    {PACK_BOTTOM_LEFT, 60, 40, 35, 20, 60, 0},          // bottom edge 20 beats 60
    {PACK_CONTACT_POINT, 60, 40, 35, 20, 0, 40},        // contact 55 both: first found
    {PACK_BEST_SHORT_SIDE_FIT, 60, 40, 10, 55, 0, 40},  // short leftover 5 beats 30
    {PACK_BEST_LONG_SIDE_FIT, 60, 40, 10, 55, 60, 0},   // long leftover 45 beats 90
    {PACK_BEST_AREA_FIT, 60, 40, 10, 55, 60, 0},        // 3450 beats 5450
    {PACK_BOTTOM_LEFT, 60, 40, 10, 55, 60, 0},          // bottom edge 55 beats 95
    {PACK_CONTACT_POINT, 60, 40, 10, 55, 0, 40},        // contact 65 beats 50
    {PACK_BEST_SHORT_SIDE_FIT, 60, 40, 30, 50, 60, 0},  // short 10 both; long 50 beats 70
    {PACK_CONTACT_POINT, 60, 40, 30, 50, 0, 40},        // contact 80 beats 70
    // 40x60 first: below (0,60,100,40), right (40,0,60,100).
    {PACK_BEST_SHORT_SIDE_FIT, 40, 60, 20, 20, 0, 60},  // short leftover 20 beats 40
    {PACK_BEST_LONG_SIDE_FIT, 40, 60, 20, 20, 0, 60},   // long 80 both; short 20 beats 40
    {PACK_BEST_AREA_FIT, 40, 60, 20, 20, 0, 60},        // 3600 beats 5600
    {PACK_BOTTOM_LEFT, 40, 60, 20, 20, 40, 0},          // bottom edge 20 beats 80
    {PACK_CONTACT_POINT, 40, 60, 20, 20, 0, 60},        // contact 40 both: first found
};

TEST(RectPacker, EachRuleChoosesItsPlace) {
    for (const PlacementCase& c : kPlacements) {
        SCOPED_TRACE(testing::Message() << "rule " << c.heuristic << " item " << c.secondW << "x"
                                        << c.secondH << " after " << c.firstW << "x" << c.firstH);
        CYOXRectPacker packer(100, 100);
        EXPECT_EQ(packer.Insert(c.firstW, c.firstH, c.heuristic),
                  (YOXPackRect{0, 0, c.firstW, c.firstH}));
        EXPECT_EQ(packer.Insert(c.secondW, c.secondH, c.heuristic),
                  (YOXPackRect{c.expectX, c.expectY, c.secondW, c.secondH}));
    }
}

TEST(RectPacker, RotationTurnsAnItemThatOnlyFitsTurned) {
    CYOXRectPacker fixed(100, 50, false);
    EXPECT_EQ(fixed.Insert(50, 100, PACK_BEST_AREA_FIT).height, 0);
    for (int h = 0; h < PACK_HEURISTIC_COUNT; ++h) {
        CYOXRectPacker turning(100, 50, true);
        EXPECT_EQ(turning.Insert(50, 100, h), (YOXPackRect{0, 0, 100, 50})) << h;
        EXPECT_DOUBLE_EQ(turning.Occupancy(), 1.0);
    }
}

TEST(RectPacker, RotationIsTakenWhenItScoresBetter) {
    // After 100x60 only (0,60,100,40) is free: 40x100 fits only turned, 30x90 too.
    CYOXRectPacker packer(100, 100, true);
    packer.Insert(100, 60, PACK_BEST_SHORT_SIDE_FIT);
    EXPECT_EQ(packer.Insert(30, 90, PACK_BEST_SHORT_SIDE_FIT), (YOXPackRect{0, 60, 90, 30}));
    // A square is never reported turned.
    CYOXRectPacker squares(64, 64, true);
    EXPECT_EQ(squares.Insert(64, 64, PACK_BOTTOM_LEFT), (YOXPackRect{0, 0, 64, 64}));
}

TEST(RectPacker, RefusedItemsChangeNothing) {
    CYOXRectPacker packer(64, 32);
    packer.Insert(40, 20, PACK_BEST_AREA_FIT);
    const auto freeBefore = packer.FreeRects();
    const auto usedBefore = packer.UsedRects();
    const int sizes[][3] = {
        {65, 1, PACK_BEST_AREA_FIT},
        {1, 33, PACK_BOTTOM_LEFT},
        {0, 5, PACK_BEST_AREA_FIT},
        {5, 0, PACK_BEST_AREA_FIT},
        {-4, 4, PACK_BEST_AREA_FIT},
        {4, 4, -1},
        {4, 4, 5},
        {30, 30, PACK_CONTACT_POINT},
    };
    for (const auto& s : sizes) {
        EXPECT_EQ(packer.Insert(s[0], s[1], s[2]).height, 0) << s[0] << "x" << s[1] << " " << s[2];
    }
    EXPECT_EQ(packer.FreeRects(), freeBefore);
    EXPECT_EQ(packer.UsedRects(), usedBefore);
}

TEST(RectPacker, InitStartsOver) {
    CYOXRectPacker packer(32, 32);
    packer.Insert(32, 32, PACK_BEST_AREA_FIT);
    packer.Init(16, 8, true);
    EXPECT_TRUE(packer.UsedRects().empty());
    ASSERT_EQ(packer.FreeRects().size(), 1u);
    EXPECT_EQ(packer.FreeRects()[0], (YOXPackRect{0, 0, 16, 8}));
    EXPECT_EQ(packer.Insert(8, 16, PACK_BEST_AREA_FIT), (YOXPackRect{0, 0, 16, 8}));
    CYOXRectPacker empty(0, -5);
    EXPECT_EQ(empty.Insert(1, 1, PACK_BEST_AREA_FIT).height, 0);
    EXPECT_EQ(empty.Occupancy(), 0.0);
}

// Many mixed items: every placement lies in the bin, no two overlap, no free rectangle
// overlaps a used one, no free rectangle lies inside another, and every free rectangle is
// really free space that a matching item can take.
TEST(RectPacker, RandomItemsKeepTheInvariants) {
    for (int h = 0; h < PACK_HEURISTIC_COUNT; ++h) {
        for (bool rotate : {false, true}) {
            SCOPED_TRACE(testing::Message() << "rule " << h << " rotate " << rotate);
            std::mt19937 rng(1234 + h);
            std::uniform_int_distribution<int> side(4, 60);
            CYOXRectPacker packer(256, 256, rotate);
            int placed = 0;
            for (int i = 0; i < 200; ++i) {
                const int w = side(rng), ht = side(rng);
                YOXPackRect r = packer.Insert(w, ht, h);
                if (r.height == 0) continue;
                ++placed;
                if (r.width == w) {
                    EXPECT_EQ(r.height, ht);
                } else {
                    EXPECT_TRUE(rotate);
                    EXPECT_EQ(r.width, ht);
                    EXPECT_EQ(r.height, w);
                }
            }
            EXPECT_GT(placed, 20);
            const auto& used = packer.UsedRects();
            const auto& free = packer.FreeRects();
            const YOXPackRect bin{0, 0, 256, 256};
            for (size_t i = 0; i < used.size(); ++i) {
                ASSERT_TRUE(Inside(bin, used[i]));
                for (size_t j = i + 1; j < used.size(); ++j)
                    ASSERT_FALSE(Overlap(used[i], used[j]));
                for (const YOXPackRect& f : free)
                    ASSERT_FALSE(Overlap(used[i], f));
            }
            for (size_t i = 0; i < free.size(); ++i) {
                ASSERT_TRUE(Inside(bin, free[i]));
                for (size_t j = 0; j < free.size(); ++j)
                    if (i != j) ASSERT_FALSE(Inside(free[j], free[i]));
            }
            EXPECT_GT(packer.Occupancy(), 0.6);
            // Any free rectangle takes an item of exactly its size.
            if (!free.empty()) {
                CYOXRectPacker copy = packer;
                YOXPackRect f = free.front();
                EXPECT_EQ(copy.Insert(f.width, f.height, PACK_BEST_AREA_FIT), f);
            }
        }
    }
}

}  // namespace
