// Rectangle packing: 1,000 rectangles of mixed sizes (fixed seed) packed into one square
// with each placement rule, with the search over every rule and order ("--best" of the
// atlas tool), and with a plain shelf packer as the baseline. Each benchmark reports the
// square's side and its occupancy (items' area / square area) as counters; the timed part
// is one packing pass (for "best": the whole search).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "graphics/YOXAtlasPack.h"

namespace {

constexpr int kItems = 1000;
constexpr int kMaxSide = 4096;

const std::vector<YOXPackItem>& Items() {
    static const std::vector<YOXPackItem> items = [] {
        std::mt19937 rng(20261213);
        std::uniform_int_distribution<int> small(4, 24), large(24, 96), pick(0, 9);
        std::vector<YOXPackItem> out;
        for (int i = 0; i < kItems; ++i) {
            // Mostly icons, some wide bars and tall columns, a few large panels.
            const int kind = pick(rng);
            if (kind < 6)
                out.push_back({small(rng), small(rng)});
            else if (kind == 6)
                out.push_back({large(rng), small(rng) / 2 + 2});
            else if (kind == 7)
                out.push_back({small(rng) / 2 + 2, large(rng)});
            else
                out.push_back({large(rng), large(rng)});
        }
        return out;
    }();
    return items;
}

void Report(benchmark::State& state, const YOXPackPlan& plan) {
    state.counters["side"] = plan.side;
    state.counters["occupancy"] = plan.occupancy;
    state.counters["items"] = kItems;
}

// One placement rule, in the order of the editor's texture merging (longer side first),
// into the smallest square that rule holds everything in.
void BM_PackRule(benchmark::State& state) {
    const int rule = int(state.range(0));
    const YOXPackPlan smallest =
        YOXPackSmallest(Items(), kMaxSide, false, {rule}, {PACK_ORDER_LONGER_SIDE});
    if (!smallest.ok) {
        state.SkipWithError("does not fit");
        return;
    }
    for (auto _ : state) {
        YOXPackPlan plan =
            YOXPackSquare(Items(), smallest.side, rule, PACK_ORDER_LONGER_SIDE, false);
        benchmark::DoNotOptimize(plan.ok);
    }
    Report(state, smallest);
}
BENCHMARK(BM_PackRule)
    ->ArgName("rule")
    ->DenseRange(0, PACK_HEURISTIC_COUNT - 1)
    ->Unit(benchmark::kMillisecond);

// The atlas tool's --best: every rule and order, smallest square.
void BM_PackBest(benchmark::State& state) {
    YOXPackPlan best;
    for (auto _ : state) {
        best = YOXPackSmallest(Items(), kMaxSide, false);
        benchmark::DoNotOptimize(best.ok);
    }
    Report(state, best);
    state.counters["rule"] = best.heuristic;
    state.counters["order"] = best.order;
}
BENCHMARK(BM_PackBest)->Unit(benchmark::kMillisecond)->Iterations(1);

// One pass with the rule and order that --best chose, into its square.
void BM_PackBestPass(benchmark::State& state) {
    const YOXPackPlan best = YOXPackSmallest(Items(), kMaxSide, false);
    for (auto _ : state) {
        YOXPackPlan plan = YOXPackSquare(Items(), best.side, best.heuristic, best.order, false);
        benchmark::DoNotOptimize(plan.ok);
    }
    Report(state, best);
}
BENCHMARK(BM_PackBestPass)->Unit(benchmark::kMillisecond);

// Baseline: shelves of the tallest remaining items, left to right, a new shelf when a row
// is full.
bool ShelfPack(const std::vector<YOXPackItem>& items, const std::vector<int>& order, int side) {
    int x = 0, y = 0, shelf = 0;
    for (int i : order) {
        const YOXPackItem& it = items[size_t(i)];
        if (it.width > side) return false;
        if (x + it.width > side) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        if (y + it.height > side) return false;
        x += it.width;
        shelf = std::max(shelf, it.height);
    }
    return true;
}

void BM_PackShelf(benchmark::State& state) {
    const std::vector<YOXPackItem>& items = Items();
    std::vector<int> order(items.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return items[size_t(a)].height > items[size_t(b)].height;
    });
    double area = 0;
    for (const YOXPackItem& it : items)
        area += double(it.width) * it.height;
    int side = int(std::ceil(std::sqrt(area)));
    while (side < kMaxSide && !ShelfPack(items, order, side))
        ++side;
    for (auto _ : state) {
        bool ok = ShelfPack(items, order, side);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["side"] = side;
    state.counters["occupancy"] = area / (double(side) * side);
    state.counters["items"] = kItems;
}
BENCHMARK(BM_PackShelf)->Unit(benchmark::kMillisecond);

}  // namespace
