// The property pane on a design of 10,000 windows: selecting a window with 20 render
// objects until the pane's rows show it (the property tree rebuilt from the window's
// declarations, the expanded groups applied and the rows to show collected). Alternately
// two such windows are selected, so every iteration rebuilds from scratch.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/CPropertyPane.h"
#include "core/IEditHost.h"
#include "core/IEditorProfile.h"
#include "graphics/CYOXDC.h"
#include "render/CRenderObject_Rectangle.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

namespace {

struct QuietHost : IEditHost {};

CYOXWindow* Box(CYOXWindow* parent, int x, int y, int renders) {
    CYOXWindow* win = CYOXWindow::Create();
    parent->AddChild(win, true);
    win->SetPos({x, y});
    win->SetWidth(9);
    win->SetHeight(7);
    for (int i = 0; i < renders; ++i)
        win->AddRender(std::make_unique<CRenderObject_Rectangle>());
    return win;
}

void BM_SelectWindowUntilPaneShowsIt(benchmark::State& state) {
    QuietHost host;
    CMemoryProfile profile;
    CEditorCore core(host, profile);
    CYOXContextScope scope(core.GetContext());
    std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("Win32DC");
    if (!dc || !dc->Init(640, 480, nullptr)) {
        state.SkipWithError("no drawing context");
        return;
    }
    core.AdoptDC(std::move(dc));
    core.OnSize(640, 480);
    CYOXWindow* root = YOXCore_GetRoot();
    // 1 root, 100 panels of 99 cells: 10,000 windows; two cells carry 20 render objects.
    CYOXWindow* targets[2] = {};
    for (int p = 0; p < 100; ++p) {
        CYOXWindow* panel = Box(root, (p % 10) * 64, (p / 10) * 48, 1);
        for (int c = 0; c < 99; ++c) {
            const bool target = (p == 50 || p == 99) && c == 98;
            CYOXWindow* w = Box(panel, (c % 11) * 5, (c / 11) * 5, target ? 20 : 1);
            if (target) targets[p == 50 ? 0 : 1] = w;
        }
    }
    CPropertyPane pane(core.GetUndo(), &host);
    pane.SetContext(core.GetContext());
    // The designer has the render list and every object's group open.
    pane.ShowWindow(targets[0]);
    pane.GetTree().Walk([&pane](PropertyNode& n, int) {
        if (!n.GetChildren().empty()) pane.SetExpanded(n, true);
        return true;
    });
    size_t rows = 0;
    int i = 0;
    for (auto _ : state) {
        CYOXWindow* w = targets[i++ & 1];
        core.GetWndState().SelectOnly(w);
        pane.ShowWindow(w);
        rows = pane.VisibleRows().size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["nodes"] = pane.GetTree().GetNodeCount();
}
BENCHMARK(BM_SelectWindowUntilPaneShowsIt)->Unit(benchmark::kMillisecond);

}  // namespace
