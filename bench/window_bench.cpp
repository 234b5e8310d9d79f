// Window model costs: message delivery per recipient, and the whole life of a window
// (create, link, delete, flush).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "render/IRender.h"
#include "window/CYOXWindow.h"

namespace {

// A render object with one real handler (handler-table lookup and call).
class CountingRender : public IRender {
public:
    explicit CountingRender(const char* message, int64_t* counter) : m_pCounter(counter) {
        RegisterHandler(message, Bind<&CountingRender::OnMessage>());
    }
    const char* GetID() const override { return "Counting"; }
    void Serial(CIArchive&) override {}
    void DeclareProperties(CIEditHook*) override {}
    void Render(CYOXDC*, const YOXRect&) override {}

private:
    void OnMessage(const char*, CYOXWindow*, CYOXMessage& msg, CYOXWindow*) {
        int32_t x = 0;
        msg.SerialInt(x);
        *m_pCounter += x;
    }
    int64_t* m_pCounter;
};

struct ContextFixture {
    ContextFixture() : ctx(CYOXContext::Create()), prev(CYOXContext::SetCurrent(ctx)) {}
    ~ContextFixture() {
        CYOXContext::SetCurrent(prev);
        CYOXContext::Free(ctx);
    }
    CYOXContext* ctx;
    CYOXContext* prev;
};

// One window with a message hook, three booked listeners and five render objects. Each
// listener window carries one render object handling the name it is booked under.
// Recipients per message: the hook, 3 listeners and 5 render objects = 9.
void BM_ProcMessagePerRecipient(benchmark::State& state) {
    ContextFixture f;
    int64_t counter = 0;
    int64_t hookCalls = 0;
    CYOXWindow* root = CYOXWindow::Create();
    CYOXWindow* target = CYOXWindow::Create();
    root->AddChild(target);
    target->SetMessageHook(
        [&hookCalls](CYOXWindow*, const char*, const uint8_t*, int, CYOXWindow*) { ++hookCalls; });
    const char* handlers[] = {"OnListenA", "OnListenB", "OnListenC"};
    for (const char* h : handlers) {
        CYOXWindow* l = CYOXWindow::Create();
        root->AddChild(l);
        l->AddRender(std::make_unique<CountingRender>(h, &counter));
        l->BookMsg("OnLClickDown", h, target);
    }
    for (int i = 0; i < 5; ++i)
        target->AddRender(std::make_unique<CountingRender>("OnLClickDown", &counter));

    CYOXMessage msg;
    int32_t x = 1, y = 2;
    msg.SerialInt(x);
    msg.SerialInt(y);
    constexpr int kRecipients = 9;
    for (auto _ : state) {
        target->ProcMessage("OnLClickDown", msg, root);
        benchmark::DoNotOptimize(counter);
    }
    if (counter != static_cast<int64_t>(state.iterations()) * 8 ||
        hookCalls != static_cast<int64_t>(state.iterations()))
        state.SkipWithError("not every recipient received the message");
    state.counters["ns_per_recipient"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRecipients,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ProcMessagePerRecipient);

// 100,000 windows: create, link under a root, delete, flush. Reported per window.
void BM_WindowLifecycle(benchmark::State& state) {
    ContextFixture f;
    const int n = static_cast<int>(state.range(0));
    CYOXWindow* root = CYOXWindow::Create();
    std::vector<CYOXWindow*> ws(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            ws[i] = CYOXWindow::Create();
            root->AddChild(ws[i]);
        }
        for (int i = 0; i < n; ++i)
            ws[i]->Delete();
        f.ctx->FlushDeletedWindows();
    }
    if (root->GetChildCount() != 0) state.SkipWithError("children left behind");
    state.counters["ns_per_window"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowLifecycle)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
