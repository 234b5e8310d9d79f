// Timer system: one tick over 10,000 running timers, when none is due and when every one
// fires (to windows without handlers).
#include <benchmark/benchmark.h>

#include "common/CYOXContext.h"
#include "services/CYOXServices.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

namespace {

void TickTimers(benchmark::State& state, int interval) {
    CYOXContext* ctx = CYOXContext::Create();
    CYOXContextScope scope(ctx);
    CYOXTimerSystem& timers = ctx->GetServices().GetTimerSystem();
    CYOXWindow* w = ctx->CreateWindow();
    const int count = static_cast<int>(state.range(0));
    char name[32];
    for (int i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "OnTimer%d", i);
        timers.SetTimer(w, name, interval, -1, interval);
    }
    timers.Tick(0);  // the new timers join the running list
    for (auto _ : state)
        timers.Tick(33);
    state.counters["timers"] = static_cast<double>(timers.GetActiveCount());
    state.SetItemsProcessed(state.iterations() * count);
    CYOXContext::Free(ctx);
}

void BM_TimerTickNoneDue(benchmark::State& state) {
    TickTimers(state, 1 << 30);
}
BENCHMARK(BM_TimerTickNoneDue)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TimerTickAllFire(benchmark::State& state) {
    TickTimers(state, 1);
}
BENCHMARK(BM_TimerTickAllFire)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
