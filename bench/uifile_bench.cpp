// UI files: loading and saving a design of 10,000 windows with two render objects each
// (100 groups of 100 windows under the root). Measured from memory (the stored record
// alone) and through the window manager with real files (reading, or writing with the
// "_bk" copy, a temporary file and a rename).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/CIArchive.h"
#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "property/CIEditHook.h"
#include "render/CYOXRenderRegistry.h"
#include "render/IRender.h"
#include "services/CFileSystem.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

// A render object with a picture's kind of payload: a file name, a colour and a scale.
class BenchRender : public IRender {
public:
    BenchRender() { SetPropertySink(ClassSink<BenchRender>()); }
    const char* GetID() const override { return "BenchPicture"; }
    void Serial(CIArchive& ar) override {
        ar.SerialString(strFile);
        ar.SerialUInt32(nColor);
        ar.SerialFloat(fScale);
    }
    void DeclareProperties(CIEditHook*) override {}
    void Render(CYOXDC*, const YOXRect&) override {}

    CYOXString strFile = "ui/button_normal.png";
    uint32_t nColor = 0xFFFFFFFFu;
    float fScale = 1.0f;
};

constexpr int kGroups = 100;
constexpr int kPerGroup = 100;

struct Design {
    Design() : ctx(CYOXContext::Create()), prev(CYOXContext::SetCurrent(ctx)) {
        CYOXRenderRegistry& reg = CYOXRenderRegistry::Get();
        if (!reg.IsRegistered("BenchPicture"))
            reg.Register("BenchPicture", &YOXCreateRenderOf<BenchRender>, false);
        char pattern[] = "/tmp/yox_uifile_bench_XXXXXX";
        dir = std::string(::mkdtemp(pattern)) + "/";
        ctx->GetFileSystem().SetRoot(dir);
        root = CYOXWindow::Create();
        root->SetName("root");
        for (int g = 0; g < kGroups; ++g) {
            CYOXWindow* group = CYOXWindow::Create();
            group->SetName(("group" + std::to_string(g)).c_str());
            root->AddChild(group);
            for (int i = 0; i < kPerGroup; ++i) {
                CYOXWindow* w = CYOXWindow::Create();
                w->SetName(("item" + std::to_string(i)).c_str());
                w->SetClassName("ListItem");
                w->AddRender(std::make_unique<BenchRender>());
                w->AddRender(std::make_unique<BenchRender>());
                group->AddChild(w);
            }
        }
        ctx->GetWindowMgr().SetRoot(root);
        root->SerialRecord(bytes);
        ctx->GetWindowMgr().Save("design.ui");
    }
    ~Design() {
        CYOXContext::SetCurrent(prev);
        CYOXContext::Free(ctx);
        std::filesystem::remove_all(dir);
    }
    CYOXContext* ctx;
    CYOXContext* prev;
    std::string dir;
    CYOXWindow* root = nullptr;
    CYOXMessage bytes;
};

void BM_LoadRecordFromMemory(benchmark::State& state) {
    Design d;
    for (auto _ : state) {
        d.bytes.setMode(SM_READ);
        CYOXWindow* w = CYOXWindow::Create();
        const bool ok = w->SerialRecord(d.bytes);
        benchmark::DoNotOptimize(ok);
        state.PauseTiming();
        w->Delete();
        d.ctx->FlushDeletedWindows();
        state.ResumeTiming();
    }
    state.counters["bytes"] = d.bytes.GetSize();
}
BENCHMARK(BM_LoadRecordFromMemory)->Unit(benchmark::kMillisecond);

// Storing into a buffer that already has room (as repeated saves do).
void BM_SaveRecordToMemory(benchmark::State& state) {
    Design d;
    CYOXMessage out;
    for (auto _ : state) {
        out.GetMemFile().Clear();
        out.setMode(SM_WRITE);
        d.root->SerialRecord(out);
        benchmark::DoNotOptimize(out.GetSize());
    }
}
BENCHMARK(BM_SaveRecordToMemory)->Unit(benchmark::kMillisecond);

// The same into a new message each time (the buffer grows from nothing).
void BM_SaveRecordToNewMessage(benchmark::State& state) {
    Design d;
    for (auto _ : state) {
        CYOXMessage out;
        d.root->SerialRecord(out);
        benchmark::DoNotOptimize(out.GetSize());
    }
}
BENCHMARK(BM_SaveRecordToNewMessage)->Unit(benchmark::kMillisecond);

// Manager "Load": reads the file and builds the new root (the previous root is deleted and
// flushed outside the timing).
void BM_ManagerLoadFile(benchmark::State& state) {
    Design d;
    CYOXWindowMgr& mgr = d.ctx->GetWindowMgr();
    for (auto _ : state) {
        state.PauseTiming();
        mgr.DeleteRoot();
        d.ctx->FlushDeletedWindows();
        state.ResumeTiming();
        benchmark::DoNotOptimize(mgr.Load("design.ui"));
    }
}
BENCHMARK(BM_ManagerLoadFile)->Unit(benchmark::kMillisecond);

// Manager "Save": stores the root, copies the old file to "_bk", writes a temporary file,
// flushes it to disk and renames it.
void BM_ManagerSaveFile(benchmark::State& state) {
    Design d;
    CYOXWindowMgr& mgr = d.ctx->GetWindowMgr();
    for (auto _ : state)
        benchmark::DoNotOptimize(mgr.Save("design.ui"));
}
BENCHMARK(BM_ManagerSaveFile)->Unit(benchmark::kMillisecond);

}  // namespace
