// The window tree pane on a design of 10,000 windows (1 root, 99 panels of 100 windows):
// building the tree's model from the engine's tree (what opening a design or "refresh"
// does), and the reconciling pass that keeps it in step after edits.
#include <benchmark/benchmark.h>

#include "editor_tree_design.h"

namespace {

using treebench::CountingListener;
using treebench::Design;

void BM_BuildTreeModel10k(benchmark::State& state) {
    Design d;
    CYOXContextScope scope(d.core->GetContext());
    CEditWndTree tree(*d.core);
    CountingListener listener;
    tree.SetListener(&listener);
    for (auto _ : state) {
        tree.Rebuild();
        benchmark::DoNotOptimize(tree.GetNodeCount());
    }
    if (tree.GetNodeCount() != 10000) state.SkipWithError("the model does not hold 10,000 windows");
    state.counters["windows"] = static_cast<double>(tree.GetNodeCount());
}
BENCHMARK(BM_BuildTreeModel10k)->Unit(benchmark::kMillisecond);

void BM_ReconcileTreeModel10k(benchmark::State& state) {
    Design d;
    CYOXContextScope scope(d.core->GetContext());
    CEditWndTree tree(*d.core);
    CountingListener listener;
    tree.SetListener(&listener);
    tree.Rebuild();
    for (auto _ : state) {
        tree.Reconcile();
        benchmark::DoNotOptimize(listener.events);
    }
}
BENCHMARK(BM_ReconcileTreeModel10k)->Unit(benchmark::kMillisecond);

}  // namespace
