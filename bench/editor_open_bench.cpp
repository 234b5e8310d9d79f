// The editor opening a design of 10,000 windows until the canvas has drawn its first
// frame, and the canvas frame time for that design (selection outlines included). The
// canvas draws through the engine's OpenGL context on its own offscreen (EGL) surface, or
// the software context when no OpenGL is available.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "core/CEditorCore.h"
#include "core/IEditHost.h"
#include "core/IEditorProfile.h"
#include "graphics/CYOXDC.h"
#include "render/CRenderObject_Rectangle.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"

namespace {

// Used as the size of both the drawing context and the canvas.
constexpr int kWidth = 1280, kHeight = 800;

struct QuietHost : IEditHost {};

// Tries the OpenGL context first. If it cannot be created or Init fails, it is never adopted, and
// the check after OnSize switches the core to the software context. That check also applies when
// the adopted context does not report OpenGL.
std::unique_ptr<CEditorCore> NewCore(QuietHost& host, CMemoryProfile& profile) {
    auto core = std::make_unique<CEditorCore>(host, profile);
    CYOXContextScope scope(core->GetContext());
    std::unique_ptr<CYOXDC> dc = YOXCore_CreateDC("OpenGLESDC");
    if (dc) {
        dc->SetCfg(&core->GetContext()->GetCfg());
        if (dc->Init(kWidth, kHeight, nullptr)) core->AdoptDC(std::move(dc));
    }
    core->OnSize(kWidth, kHeight);
    if (!core->GetDC() || !core->GetDC()->IsOpenGL()) core->UseSoftwareDC();
    return core;
}

// With a null parent the window is created but not attached. Each box gets one filled, framed
// rectangle to draw.
CYOXWindow* Box(CYOXWindow* parent, int x, int y, int w, int h) {
    CYOXWindow* win = CYOXWindow::Create();
    if (parent) parent->AddChild(win, true);
    win->SetPos({x, y});
    win->SetWidth(w);
    win->SetHeight(h);
    auto r = std::make_unique<CRenderObject_Rectangle>();
    r->IsFill = 1;
    r->IsDrawFrame = 1;
    win->AddRender(std::move(r));
    return win;
}

// 1 root, 100 panels of 99 cells each: 10,000 windows.
const std::string& DesignFile() {
    // The path is cached in a static. It stays empty on any failure, so a later call tries again.
    static std::string path;
    if (!path.empty()) return path;
    // mkdtemp replaces the XXXXXX in place, so pattern then names the new directory.
    char pattern[] = "/tmp/yox_editor_bench_XXXXXX";
    if (!::mkdtemp(pattern)) return path;
    QuietHost host;
    CMemoryProfile profile;
    auto core = NewCore(host, profile);
    CYOXContextScope scope(core->GetContext());
    CYOXWindow* root = YOXCore_GetRoot();
    root->SetPos({0, 0});
    root->SetWidth(kWidth);
    root->SetHeight(kHeight);
    for (int p = 0; p < 100; ++p) {
        // Panels sit on a 10 by 10 grid with a 128 by 80 pitch; panel 23 is at x 384, y 160. Cells
        // sit 11 to a row over 9 rows, which gives 99.
        CYOXWindow* panel = Box(root, (p % 10) * 128, (p / 10) * 80, 120, 76);
        for (int c = 0; c < 99; ++c)
            Box(panel, (c % 11) * 10, (c / 11) * 8, 9, 7);
    }
    const std::string file = std::string(pattern) + "/big.ui";
    // The path is only set once the save succeeds, so callers treat an empty path as "no design".
    if (core->SaveDesign(file)) path = file;
    return path;
}

void BM_OpenToFirstFrame(benchmark::State& state) {
    const std::string& file = DesignFile();
    if (file.empty()) {
        state.SkipWithError("the design could not be written");
        return;
    }
    for (auto _ : state) {
        // Building the core and its context is paused, so only opening the design and painting the
        // first frame are timed.
        state.PauseTiming();
        QuietHost host;
        CMemoryProfile profile;
        auto core = NewCore(host, profile);
        state.ResumeTiming();
        // The loop stops after the first failure so that the error is reported once.
        if (!core->OpenDesign(file, 0, 0, false) || !core->Paint()) {
            state.SkipWithError("open or first frame failed");
            break;
        }
        // Tearing down the 10,000 windows is also kept out of the timing.
        state.PauseTiming();
        core.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_CanvasFrame(benchmark::State& state) {
    const std::string& file = DesignFile();
    QuietHost host;
    CMemoryProfile profile;
    auto core = NewCore(host, profile);
    if (file.empty() || !core->OpenDesign(file, 0, 0, false)) {
        state.SkipWithError("open failed");
        return;
    }
    CYOXContextScope scope(core->GetContext());
    // 1: the root selected, so the whole tree is outlined; 0: nothing selected.
    if (state.range(0)) core->GetWndState().SelectOnly(YOXCore_GetRoot());
    for (auto _ : state) {
        // Invalidating the root before each paint makes every iteration draw the whole tree.
        YOXCore_GetRoot()->Invalidate();
        core->Paint();
    }
    // The label names the context the core actually ended up with, which may be software even
    // where OpenGL was tried.
    state.SetLabel(core->GetDC()->IsOpenGL() ? "OpenGL" : "software");
}
BENCHMARK(BM_CanvasFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
