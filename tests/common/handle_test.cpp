/*
 * Exercises the handle table. A handle keeps the generation in its top 8 bits and the index in the
 * low 24, and 0 is the null handle. Freeing raises the index's generation and queues the index,
 * and queued indices are reused oldest first, but only while at least two wait. Generations wrap
 * from 255 to 1, storage grows in steps of 100, and a non-null target handle or an index past the
 * maximum is fatal.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "common/YOXHandle.h"

namespace {

struct Item {
    int value = 0;
};

// a gets index 0 at generation 1, and Free zeroes the caller's handle and raises the generation to
// 2. With only one index queued, b appends index 1. After b is freed two indices wait, so c takes
// index 0 at generation 2, giving 0x02000000, and index 1 stays queued.
TEST(YOXHandle, FirstHandlesAndReuseNeedsTwoFreedIndices) {
    YOXHandle<Item> table;
    Item a, b, c;
    uint32_t ha = 0, hb = 0, hc = 0;

    table.Alloc(&a, ha);
    EXPECT_EQ(ha, 0x01000000u);
    EXPECT_EQ(table.FromHandle(ha), &a);

    ASSERT_TRUE(table.Free(ha));
    EXPECT_EQ(ha, 0u);
    EXPECT_EQ(table.GetGeneration(0), 2);
    // One freed index waits: a new index is used.
    table.Alloc(&b, hb);
    EXPECT_EQ(hb, 0x01000001u);

    ASSERT_TRUE(table.Free(hb));
    // Two wait now: the oldest (index 0) comes back with its bumped generation.
    table.Alloc(&c, hc);
    EXPECT_EQ(hc, 0x02000000u);
    EXPECT_EQ(table.FromHandle(hc), &c);
    EXPECT_EQ(table.GetFreeCount(), 1u);
}

// The stale handle still says generation 1 while index 0 is now at 2. Index 5 lies past the one
// entry allocated, and generation 7 was never handed out. Freeing the stale handle fails, leaves
// it unchanged and queues nothing more.
TEST(YOXHandle, StaleAndInvalidHandlesResolveToNull) {
    YOXHandle<Item> table;
    Item a;
    uint32_t h = 0;
    table.Alloc(&a, h);
    const uint32_t stale = h;
    table.Free(h);

    struct Case {
        const char* what;
        uint32_t handle;
    };
    const Case cases[] = {
        {"zero", 0},
        {"stale generation", stale},
        {"index beyond the table", 0x01000005},
        {"generation never given", 0x07000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.FromHandle(c.handle), nullptr) << c.what;

    uint32_t again = stale;
    EXPECT_FALSE(table.Free(again)) << "freeing a stale handle twice";
    EXPECT_EQ(again, stale);
    EXPECT_EQ(table.GetFreeCount(), 1u);
}

// Indices 3, 1 and 4 are queued in that order, and 3 and 1 come back first. With only 4 left
// waiting, the next handle appends index 5 at generation 1.
TEST(YOXHandle, FreedIndicesComeBackOldestFirst) {
    YOXHandle<Item> table;
    std::vector<Item> items(5);
    std::vector<uint32_t> h(5, 0);
    for (int i = 0; i < 5; ++i)
        table.Alloc(&items[i], h[i]);
    // Free indices 3, 1, 4 in that order.
    table.Free(h[3]);
    table.Free(h[1]);
    table.Free(h[4]);
    Item x, y;
    uint32_t hx = 0, hy = 0;
    table.Alloc(&x, hx);
    table.Alloc(&y, hy);
    EXPECT_EQ(hx & 0xFFFFFF, 3u);
    EXPECT_EQ(hy & 0xFFFFFF, 1u);
    // Only index 4 waits now: the next allocation appends.
    Item z;
    uint32_t hz = 0;
    table.Alloc(&z, hz);
    EXPECT_EQ(hz, 0x01000005u);
}

// Long mixed histories: the free list wraps round and grows many times, and freed indices
// still come back oldest first, appending only while fewer than two wait.
TEST(YOXHandle, ReuseOrderHoldsOverLongHistories) {
    struct Case {
        const char* what;
        int rounds;
        int allocsPerRound;
        int freesPerRound;
    };
    const Case cases[] = {
        {"steady churn", 2000, 3, 3},
        {"growing table", 300, 7, 5},
        {"bursts of frees", 200, 40, 39},
    };
    for (const Case& c : cases) {
        YOXHandle<Item> table;
        Item item;
        std::deque<uint32_t> live;      // handles held, oldest first
        std::deque<uint32_t> expected;  // freed indices, oldest first
        uint32_t nextIndex = 0;
        // A fixed seed makes every run free the same pseudo-random sequence of handles.
        uint32_t seed = 12345;
        for (int r = 0; r < c.rounds; ++r) {
            for (int a = 0; a < c.allocsPerRound; ++a) {
                uint32_t h = 0;
                table.Alloc(&item, h);
                uint32_t want;
                // Models the rule: reuse the oldest freed index once two are waiting, otherwise
                // take the next new index.
                if (expected.size() >= 2) {
                    want = expected.front();
                    expected.pop_front();
                } else {
                    want = nextIndex++;
                }
                ASSERT_EQ(h & 0xFFFFFF, want) << c.what << " round " << r;
                live.push_back(h);
            }
            for (int f = 0; f < c.freesPerRound && !live.empty(); ++f) {
                // Free a pseudo-random live handle, so indices come back out of order.
                seed = seed * 1103515245u + 12345u;
                const size_t at = (seed >> 16) % live.size();
                uint32_t h = live[at];
                live.erase(live.begin() + static_cast<std::ptrdiff_t>(at));
                const uint32_t index = h & 0xFFFFFF;
                ASSERT_TRUE(table.Free(h)) << c.what;
                expected.push_back(index);
            }
            // After every round, the table's queue length must match the model's.
            ASSERT_EQ(table.GetFreeCount(), expected.size()) << c.what << " round " << r;
        }
        for (uint32_t h : live)
            EXPECT_EQ(table.FromHandle(h), &item) << c.what;
    }
}

// After a and b are freed, the queue holds 0 then 1. Each pass takes index 0 (two are waiting) at
// the expected generation and frees it behind 1, then takes and frees 1, so index 0 rises one
// generation per pass. Freeing it at 255 wraps it to 1, and the next allocation is 0x01000000
// again.
TEST(YOXHandle, GenerationWrapsFrom255To1) {
    YOXHandle<Item> table;
    Item a, b;
    uint32_t ha = 0, hb = 0;
    table.Alloc(&a, ha);
    table.Alloc(&b, hb);
    table.Free(ha);
    table.Free(hb);
    // Two indices keep cycling through the free list; each pass bumps index 0 once.
    uint32_t h = 0;
    for (int gen = 2; gen <= 255; ++gen) {
        table.Alloc(&a, h);
        ASSERT_EQ(h >> 24, static_cast<uint32_t>(gen));
        ASSERT_EQ(h & 0xFFFFFF, 0u);
        table.Free(h);
        table.Alloc(&b, h);  // index 1
        table.Free(h);
    }
    EXPECT_EQ(table.GetGeneration(0), 1) << "255 wraps to 1, never 0";
    table.Alloc(&a, h);
    EXPECT_EQ(h, 0x01000000u);
    EXPECT_EQ(table.FromHandle(h), &a);
}

// There is no storage before the first allocation, 100 slots after it and 200 once the 101st
// arrives; handles issued before the growth still resolve.
TEST(YOXHandle, ArraysGrowInStepsOf100) {
    YOXHandle<Item> table;
    EXPECT_EQ(table.GetCapacity(), 0u);
    std::vector<Item> items(101);
    std::vector<uint32_t> h(101, 0);
    table.Alloc(&items[0], h[0]);
    EXPECT_EQ(table.GetCapacity(), 100u);
    for (int i = 1; i < 100; ++i)
        table.Alloc(&items[i], h[i]);
    EXPECT_EQ(table.GetCapacity(), 100u);
    table.Alloc(&items[100], h[100]);
    EXPECT_EQ(table.GetCapacity(), 200u);
    for (int i = 0; i < 101; ++i)
        EXPECT_EQ(table.FromHandle(h[i]), &items[i]);
}

// Alloc requires an empty target handle, and the death message matches the text of the failing
// check.
TEST(YOXHandleDeathTest, AllocIntoNonNullHandleIsFatal) {
    YOXHandle<Item> table;
    Item a;
    uint32_t h = 0x01000000;
    EXPECT_DEATH(table.Alloc(&a, h), "IsNull\\(\\)");
}

TEST(YOXHandleDeathTest, IndexBeyondMaxIsFatal) {
    YOXHandle<Item> table(2);  // indices 0..2
    Item a;
    uint32_t h0 = 0, h1 = 0, h2 = 0, h3 = 0;
    table.Alloc(&a, h0);
    table.Alloc(&a, h1);
    table.Alloc(&a, h2);
    EXPECT_EQ(h2, 0x01000002u);
    // A fourth allocation would need index 3, which is past the maximum of 2.
    EXPECT_DEATH(table.Alloc(&a, h3), "index <= MAX_INDEX");
}

}  // namespace
