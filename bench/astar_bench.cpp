// Path finding across a 1,024 x 1,024 grid with scattered obstacles (about one cell in five,
// fixed seed), corner to corner, next to a plain breadth-first search of the same grid so
// the estimate's gain shows. Counters: cells expanded and route length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "services/CYOXAStarFinder.h"

namespace {

// Side of the square grid; a cell's index is y * kSize + x, which is how the breadth-first search
// below splits it back into x and y.
constexpr int kSize = 1024;

const std::vector<int32_t>& Grid() {
    // The grid is built once, on the first call, and kept in a function-local static, so both
    // benchmarks and both A* arguments search the same cells, and building it stays outside every
    // timed loop.
    static const std::vector<int32_t> grid = [] {
        std::vector<int32_t> cells(static_cast<size_t>(kSize) * kSize, 0);
        std::mt19937 random(12345);
        std::uniform_int_distribution<int> percent(0, 99);
        // Each cell draws a number from 0 to 99 and becomes 1 (blocked) below 20, so about one
        // cell in five is blocked.
        for (int32_t& c : cells)
            c = percent(random) < 20 ? 1 : 0;
        // Start (index 0) and goal (the last index) are forced open; the "found" counter shows
        // whether a route still exists.
        cells.front() = cells.back() = 0;
        return cells;
    }();
    return grid;
}

void BM_AStarCorners(benchmark::State& state) {
    CYOXAStarFinder finder;
    finder.LoadMap(Grid().data(), kSize, kSize, 0);
    finder.setStart(0, 0);
    finder.setGoal(kSize - 1, kSize - 1);
    // Arg(0) passes false to find and Arg(1) passes true.
    const bool diagonal = state.range(0) != 0;
    bool found = false;
    for (auto _ : state)
        found = finder.find(diagonal);
    // The counters are read after the loop, so they describe the last call to find.
    state.counters["found"] = found;
    state.counters["expanded"] = finder.GetExpandedCount();
    state.counters["route"] = finder.GetPathList()->size();
}
BENCHMARK(BM_AStarCorners)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_BreadthFirstCorners(benchmark::State& state) {
    const std::vector<int32_t>& grid = Grid();
    std::vector<int32_t> parent;
    int64_t expanded = 0;
    int length = 0;
    for (auto _ : state) {
        // The parent array is reset every iteration: -1 marks a cell not yet reached, and the
        // start is its own parent (0), so it counts as visited.
        parent.assign(grid.size(), -1);
        std::deque<int32_t> queue{0};
        parent[0] = 0;
        expanded = 0;
        const int32_t goal = kSize * kSize - 1;
        while (!queue.empty()) {
            const int32_t cell = queue.front();
            queue.pop_front();
            ++expanded;
            // The search stops when the goal is taken from the queue, so "expanded" includes the
            // goal.
            if (cell == goal) break;
            const int x = cell % kSize, y = cell / kSize;
            const int steps[4][2] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
            for (const auto& s : steps) {
                const int nx = x + s[0], ny = y + s[1];
                if (nx < 0 || ny < 0 || nx >= kSize || ny >= kSize) continue;
                const int32_t next = ny * kSize + nx;
                // A neighbour is skipped if it is blocked (value above 0) or already has a parent,
                // so each cell is queued at most once.
                if (grid[static_cast<size_t>(next)] > 0 || parent[static_cast<size_t>(next)] >= 0)
                    continue;
                parent[static_cast<size_t>(next)] = cell;
                queue.push_back(next);
            }
        }
        length = 0;
        // Walks parents back from the goal and counts the steps. For the route 0 → 1 → 2, the walk
        // visits c = 2 and c = 1, so length is 2.
        for (int32_t c = goal; parent[static_cast<size_t>(c)] >= 0 && c != 0;
             c = parent[static_cast<size_t>(c)])
            ++length;
        benchmark::DoNotOptimize(length);
    }
    state.counters["expanded"] = static_cast<double>(expanded);
    // Adds one to turn steps into cells, so the route 0 → 1 → 2 reports 3, as the A* route counter
    // does.
    state.counters["route"] = length + 1;
}
BENCHMARK(BM_BreadthFirstCorners)->Unit(benchmark::kMillisecond);

}  // namespace
