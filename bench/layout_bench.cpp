// Cost of computing a layout rectangle against a reference: normal (all sides 0),
// aligned (far side and centre) and percent layouts. Each iteration computes one
// rectangle against one of a small set of references, so the reference is not a
// constant the compiler could fold.

#include <benchmark/benchmark.h>

#include <array>

#include "window/CYOXLayout.h"

namespace {

const std::array<YOXRect, 4> kRefs = {YOXRect(0, 1280, 0, 720), YOXRect(20, 420, 10, 310),
                                      YOXRect(-50, 750, 100, 700), YOXRect(3, 197, 5, 101)};

CYOXLayout MakeNormal() {
    CYOXLayout l;
    l.ResetForWindow();
    return l;
}

CYOXLayout MakeAligned() {
    CYOXLayout l;
    l.nLeftSide = ALIGNED_HCENTER;
    l.nRightSide = ALIGNED_RIGHT;
    l.nTopSide = ALIGNED_VCENTER;
    l.nBottomSide = ALIGNED_BOTTOM;
    l.nLeft = -40;
    l.nRight = -10;
    l.nTop = -20;
    l.nBottom = -5;
    return l;
}

CYOXLayout MakePercent() {
    CYOXLayout l;
    l.bPercent = 1;
    l.nLeftSide = ALIGNED_LEFT;
    l.nRightSide = ALIGNED_RIGHT;
    l.nLeft = 2500;
    l.nRight = -2500;
    l.nTop = 1000;
    l.nBottom = 9000;
    return l;
}

void RunGetRect(benchmark::State& state, const CYOXLayout& layout) {
    size_t i = 0;
    for (auto _ : state) {
        YOXRect r = layout.GetRect(kRefs[i++ & 3]);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_GetRectNormal(benchmark::State& state) {
    RunGetRect(state, MakeNormal());
}
void BM_GetRectAligned(benchmark::State& state) {
    RunGetRect(state, MakeAligned());
}
void BM_GetRectPercent(benchmark::State& state) {
    RunGetRect(state, MakePercent());
}

BENCHMARK(BM_GetRectNormal);
BENCHMARK(BM_GetRectAligned);
BENCHMARK(BM_GetRectPercent);

}  // namespace
