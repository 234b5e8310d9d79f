// Loads arbitrary bytes as a UI file (one window record), as a window list and as a window
// dictionary, and writes whatever loaded back out.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowDic.h"
#include "window/CYOXWindowPool.h"
#include "window/YOXDesignFile.h"

namespace {

// Writes w and loads what was written into a new window.
void RoundTrip(CYOXContext& ctx, CYOXWindow& w) {
    CYOXMessage out;
    w.SerialRecord(out);
    out.setMode(SM_READ);
    if (CYOXWindow* again = ctx.CreateWindow()) {
        again->SerialRecord(out);
        again->Delete();
    }
}

// One context for the whole process; every input must leave it as it found it: no live
// window (handle), nothing waiting in the deleted list and no window kept in the pool.
// Checked after each input, so a window that one input leaks or leaves half-deleted traps
// on that input instead of changing what the next one sees. The pool is emptied after
// each input: a recycled window would carry buffers grown by the last input into the next
// (hiding its allocations from the per-input leak check, which then falls back to slow
// whole-heap scans).
struct Fixture {
    CYOXContext* context;
    uint32_t liveAtStart;

    Fixture() : context(CYOXContext::Create()) {
        // Text objects report a font they cannot load on standard output, once per object:
        // nearly every input makes one, which would fill the run's log. libFuzzer reports
        // on standard error, which stays.
        if (!std::freopen("/dev/null", "w", stdout)) __builtin_trap();
        CYOXContext::SetCurrent(context);
        liveAtStart = LiveWindows();
        // The round trip of a fresh window, which the inputs skip (see below).
        if (CYOXWindow* w = context->CreateWindow()) {
            RoundTrip(*context, *w);
            w->Delete();
        }
        Reset();
    }

    uint32_t LiveWindows() const {
        auto& handles = context->GetHandleTable();
        return handles.GetCount() - static_cast<uint32_t>(handles.GetFreeCount());
    }

    void Reset() {
        context->FlushDeletedWindows();
        CYOXWindowPool& pool = context->GetWindowPool();
        pool.ReleasePooled();
        if (pool.GetDeletedCount() != 0 || pool.GetPooledCount() != 0) __builtin_trap();
        if (LiveWindows() != liveAtStart) __builtin_trap();
        if (CYOXContext::GetCurrent() != context) __builtin_trap();
    }
};

Fixture& Fix() {
    static Fixture fixture;
    return fixture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    Fixture& fix = Fix();
    CYOXContext& ctx = *fix.context;
    CYOXMessage input;
    input.LoadBytes(data, static_cast<int>(size));

    // A UI file. Only a record that loaded in full is written back and loaded again: a
    // partial load leaves field values that full loads reach as well, and a record that
    // did not load at all leaves a fresh window, whose round trip the fixture runs once.
    if (CYOXWindow* w = ctx.CreateWindow()) {
        if (w->SerialRecord(input)) RoundTrip(ctx, *w);
        w->Delete();
    }

    // A window list.
    input.setMode(SM_READ);
    std::vector<CYOXWindow*> list;
    yox::ReadWindowList(input, ctx, list);
    CYOXMessage listOut;
    yox::WriteWindowList(listOut, list);
    yox::DeleteWindows(list);

    // A dictionary.
    input.setMode(SM_READ);
    {
        CYOXWindowDic dic(ctx);
        if (dic.LoadFrom(input, "fuzz.cls"))
            if (CYOXWindow* clone = dic.CloneClass("")) clone->Delete();
    }
    fix.Reset();
    return 0;
}
