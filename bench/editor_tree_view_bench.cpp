// The window tree pane's Qt view on a design of 10,000 windows: rebuilding the tree and
// painting the QTreeView over it (what opening a design shows), with the panels collapsed
// and with every row expanded. Runs on Qt's offscreen platform, so no display is needed.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "CWndTreePane.h"
#include "editor_tree_design.h"

namespace {

using treebench::Design;

QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_editor_tree_view";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void RunTreeView(benchmark::State& state, bool expandAll) {
    App();
    Design d;
    CYOXContextScope scope(d.core->GetContext());
    CEditWndTree tree(*d.core);
    CWndTreeModel model(tree, nullptr);
    CWndTreeView view(tree, nullptr);
    view.setModel(&model);
    view.resize(300, 800);
    view.show();
    for (auto _ : state) {
        tree.Rebuild();
        if (expandAll) view.expandAll();
        view.viewport()->repaint();
    }
    if (model.rowCount(model.index(0, 0, {})) != 99)
        state.SkipWithError("the view does not show 99 panels");
    state.counters["windows"] = static_cast<double>(tree.GetNodeCount());
}

void BM_TreeViewCollapsed10k(benchmark::State& state) {
    RunTreeView(state, false);
}
void BM_TreeViewExpanded10k(benchmark::State& state) {
    RunTreeView(state, true);
}
BENCHMARK(BM_TreeViewCollapsed10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeViewExpanded10k)->Unit(benchmark::kMillisecond);

}  // namespace
