// Window manager costs: one engine tick over a large tree with some active windows, and one
// hit test through a deep, wide tree. Both should grow linearly with the tree.
#include <benchmark/benchmark.h>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// A current context with a virtual clock, freed at the end of the benchmark.
class BenchContext {
public:
    BenchContext() : m_ctx(CYOXContext::Create()), m_previous(CYOXContext::SetCurrent(m_ctx)) {
        m_ctx->GetClock().SetSource([this] { return now; });
        m_ctx->GetClock().Now();
    }
    ~BenchContext() {
        CYOXContext::SetCurrent(m_previous);
        CYOXContext::Free(m_ctx);
    }
    CYOXContext* operator->() const { return m_ctx; }
    uint64_t now = 0;

private:
    CYOXContext* m_ctx;
    CYOXContext* m_previous;
};

// windows windows in a tree of fan-out 10; every (windows / active)-th one is active.
void BM_Tick(benchmark::State& state) {
    const int windows = static_cast<int>(state.range(0));
    const int active = static_cast<int>(state.range(1));
    BenchContext ctx;
    std::vector<CYOXWindow*> all;
    all.reserve(static_cast<size_t>(windows));
    CYOXWindow* root = CYOXWindow::Create();
    all.push_back(root);
    for (int i = 1; i < windows; ++i) {
        CYOXWindow* w = CYOXWindow::Create();
        all[static_cast<size_t>((i - 1) / 10)]->AddChild(w);
        all.push_back(w);
    }
    const int step = windows / active;
    for (int i = 0; i < windows; i += step)
        all[static_cast<size_t>(i)]->SetBit(STATUS_IsActive);
    YOXCore_SetRoot(root);
    YOXCore_SetFixedDelta(33);
    ctx.now = 1000;
    YOXCore_Tick();  // starts the tick's count
    int frames = 0;
    for (auto _ : state) {
        ctx.now += 33;
        frames += YOXCore_Tick() == 0;
    }
    if (frames != static_cast<int>(state.iterations()))
        state.SkipWithError("a tick missed its frame");
    state.SetComplexityN(windows);
    state.counters["windows"] = windows;
    state.counters["active"] = active;
    state.counters["ns/window"] =
        benchmark::Counter(static_cast<double>(windows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Tick)
    ->Args({10000, 1000})
    ->Args({20000, 2000})
    ->Args({40000, 4000})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// depth levels of width siblings; the point lies in the first (bottom) sibling of each level,
// so every level tests all its siblings from the top down before descending.
void BM_HitTest(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    const int width = static_cast<int>(state.range(1));
    BenchContext ctx;
    CYOXWindow* root = CYOXWindow::Create();
    root->NormalAligned({0, 100000, 0, 100000});
    YOXCore_SetRoot(root);
    CYOXWindow* parent = root;
    for (int level = 0; level < depth; ++level) {
        CYOXWindow* chain = nullptr;
        for (int i = 0; i < width; ++i) {
            CYOXWindow* w = CYOXWindow::Create();
            parent->AddChild(w);
            if (i == 0) {
                w->NormalAligned({0, 1000, 0, 1000});  // over the point
                chain = w;
            } else {
                w->NormalAligned({2000 + i, 2010 + i, 0, 10});  // beside it
            }
        }
        parent = chain;
    }
    CYOXWindow* deepest = parent;
    CYOXWindowMgr& mgr = ctx->GetWindowMgr();
    if (mgr.GetWindowUnderPointer(5, 5) != deepest) state.SkipWithError("hit the wrong window");
    for (auto _ : state)
        benchmark::DoNotOptimize(mgr.GetWindowUnderPointer(5, 5));
    const int windows = depth * width;
    state.SetComplexityN(windows);
    state.counters["windows"] = windows;
    state.counters["ns/window"] =
        benchmark::Counter(static_cast<double>(windows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HitTest)
    ->Args({10, 1000})
    ->Args({10, 2000})
    ->Args({20, 1000})
    ->Args({10, 4000})
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace
