// Per-frame cost of logic components: 1,000 windows, each with a running tween (one slot
// that moves the window back and forth) and an event logic answering every tween step with a
// condition and an attribute assignment. One iteration is one frame: "OnUpdate" to the active
// windows and the per-frame work of every drawn logic object.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/CRenderObject_EventLogic.h"
#include "render/CRenderObject_TweenLogic.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"

namespace {

using EL = CRenderObject_EventLogic;

struct Fixture {
    explicit Fixture(int windows)
        : context(CYOXContext::Create()), previous(CYOXContext::SetCurrent(context)) {
        root = context->CreateWindow();
        root->SetScreenRect({0, 1024, 0, 768});
        context->GetWindowMgr().SetRoot(root);
        for (int i = 0; i < windows; ++i) {
            CYOXWindow* w = context->CreateWindow();
            root->AddChild(w);
            w->SetWidth(20);
            w->SetHeight(20);
            auto tween = std::make_unique<CRenderObject_TweenLogic>();
            tween->TriggerEvent = "Go";
            tween->EraseType = 6;  // ELASTIC, one of the dearer curves
            tween->EraseFunc = 2;
            // Back and forth over 60 frames for as long as the benchmark runs: the window
            // moves on almost every frame.
            tween->InitTime = 60;
            tween->InitRepeat = 0x7FFFFFFF;
            tween->InitReverse = 1;
            tween->Property[0].IsValid = 1;
            tween->Property[0].attribute = "CYOXWindow:Hot:HotPosX";
            tween->Property[0].finalValue = 500;
            auto events = std::make_unique<EL>();
            EL::Event& e = events->AddEvent();
            e.EventName = "OnTweenStep";
            e.conLst.push_back(std::make_unique<EL::Condition>());
            e.conLst.back()->attr.AttributeName = "CYOXWindow:Attribute:nLayer";
            e.conLst.back()->value = "0";
            e.setLst.push_back(std::make_unique<EL::Setter>());
            e.setLst.back()->attr.AttributeName = "CYOXWindow:Attribute:addData";
            e.setLst.back()->nValueType = 3;  // increment
            e.setLst.back()->value = "1";
            e.setLst.back()->flags = 0;
            w->AddRender(std::move(events));
            w->AddRender(std::move(tween));
            CYOXMessage go;
            w->ProcMessage("Go", go, w);
        }
    }
    ~Fixture() {
        CYOXContext::SetCurrent(previous);
        CYOXContext::Free(context);
    }
    void Frame() {
        context->GetWindowMgr().Update(33);
        for (CYOXWindow* w = root->GetFirstChild(); w; w = w->GetNextSibling()) {
            const YOXRect r = w->GetRect();
            for (IRender* ro : w->GetRenderList())
                if (ro->IsVisible == 1 && ro->IsRender()) ro->Render(nullptr, r);
        }
    }

    CYOXContext* context;
    CYOXContext* previous;
    CYOXWindow* root = nullptr;
};

void BM_TweenAndEventFrame(benchmark::State& state) {
    Fixture f(static_cast<int>(state.range(0)));
    for (auto _ : state)
        f.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenAndEventFrame)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
