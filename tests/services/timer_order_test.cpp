// Timers against a plain model of the timer rules: every tick the model walks every running
// timer in list order, adds the elapsed time and fires those that reach their interval.
// Random scripts (with handlers that create, re-arm, chain and kill timers in the middle of
// a tick) must give the same messages, in the same order, with the same handles, counts and
// list sizes as the timer system.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "common/YOXHandle.h"
#include "services/CYOXServices.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

namespace {

// Saturates to the int32 range: INT32_MAX + 45 stays INT32_MAX, and 5 - 50 gives -45.
int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The rules in their most direct form.
class ModelTimers {
public:
    // The context resolves stored window handles to windows when a timer fires.
    explicit ModelTimers(CYOXContext& context) : m_context(context) {}

    // Only m_active is searched for a timer with the same window and name, so timers created since
    // the last Tick are not re-armed this way. Re-arming sets accumulated to interval - delay, so
    // the next firing comes delay after now: interval 30 and delay 30 give 0, which fires after
    // 30. New timers wait in m_new until the next Tick.
    uint32_t SetTimer(CYOXWindow* window, const char* name, int interval, int count, int delay) {
        for (uint32_t handle : m_active) {
            Record* r = Find(handle);
            if (!r || r->window != window->GetWindowHandle() || r->name != name) continue;
            r->interval = interval;
            r->count = count;
            r->accumulated = Clamp32(int64_t{interval} - delay);
            return handle;
        }
        const uint32_t handle = Create(window, name, interval, count, delay);
        m_new.push_back(handle);
        return handle;
    }
    // Returns 0 when the parent handle is invalid. The sub timer goes on no list; Tick gives it
    // the parent's place once the parent runs out. A second call on the same parent replaces the
    // link.
    uint32_t AddSubTimer(uint32_t parent, CYOXWindow* window, const char* name, int interval,
                         int count, int delay) {
        if (!Find(parent)) return 0;
        const uint32_t handle = Create(window, name, interval, count, delay);
        Find(parent)->subTimer = handle;
        return handle;
    }
    // Resets accumulated to 0, so the timer next fires a full interval from now; it stays on
    // whichever list it is on.
    void SetTimer1(uint32_t handle, int interval, int count) {
        if (Record* r = Find(handle)) {
            r->count = count;
            r->interval = interval;
            r->accumulated = 0;
        }
    }
    // Frees the timer and then each sub timer along its chain. Handles left in m_active become
    // invalid and are dropped by the sweep at the end of the next Tick.
    void KillTimer(uint32_t handle) {
        Record* r = Find(handle);
        if (!r) return;
        uint32_t next = r->subTimer;
        Release(handle);
        while (Record* sub = Find(next)) {
            const uint32_t current = next;
            next = sub->subTimer;
            Release(current);
        }
    }
    // Both counts read 0 for an invalid handle, so only IsValid tells a freed timer from one with
    // count 0.
    int GetTimerLeftCount(uint32_t handle) const {
        const Record* r = Find(handle);
        return r ? r->count : 0;
    }
    int GetTriggeredCount(uint32_t handle) const {
        const Record* r = Find(handle);
        return r ? r->triggered : 0;
    }
    bool IsValid(uint32_t handle) const { return Find(handle) != nullptr; }
    size_t GetActiveCount() const { return m_active.size(); }
    size_t GetNewCount() const { return m_new.size(); }
    size_t GetFreeCount() const { return m_table.GetFreeCount(); }

    // A Tick reached from a handler during a walk does nothing. Timers created during the walk
    // land in m_new and wait for the next Tick.
    void Tick(uint32_t elapsed) {
        if (m_bTicking) return;
        m_bTicking = true;
        m_active.insert(m_active.end(), m_new.begin(), m_new.end());
        m_new.clear();
        // The size is read on every pass, and a slot may be swapped for a sub timer in place.
        for (size_t i = 0; i < m_active.size(); ++i) {
            const uint32_t handle = m_active[i];
            Record* r = Find(handle);
            // Window 0 marks a finished timer waiting for the sweep below.
            if (!r || r->window == 0) continue;
            r->accumulated = Clamp32(int64_t{r->accumulated} + elapsed);
            // Count 0 never fires. A negative count is decremented on each firing and never
            // reaches 0, so it repeats. A timer fires at most once per tick and keeps the
            // remainder: interval 10 and accumulated 25 fire once and leave 15, which fires again
            // on the next tick even with elapsed 0.
            if (r->accumulated < r->interval || r->count == 0) continue;
            ++r->triggered;
            r->accumulated = Clamp32(int64_t{r->accumulated} - r->interval);
            // INT32_MIN is not decremented, so the count cannot overflow.
            if (r->count != INT32_MIN) --r->count;
            // The name is copied first because a handler may free this timer and Create may reuse
            // its record, overwriting the string passed to Deliver.
            const std::string name = r->name;
            Deliver(*r, name.c_str());
            // A handler may have killed the timer, so its handle is checked again.
            r = Find(handle);
            // OnTimerEnd goes out only if the count is still 0 after the handler; a handler that
            // re-armed the timer with another count suppresses it.
            if (r && r->count == 0) Deliver(*r, "OnTimerEnd");
            r = Find(handle);
            if (!r || r->count != 0) continue;
            r->window = 0;
            // The sub timer takes over this slot and the parent is freed; since slot i is already
            // passed, the sub timer first counts time on the next Tick.
            if (Find(r->subTimer)) {
                m_active[i] = r->subTimer;
                Release(handle);
            }
        }
        // Drops handles that are no longer valid and frees finished timers, keeping the rest in
        // order.
        std::erase_if(m_active, [this](uint32_t handle) {
            Record* r = Find(handle);
            if (!r) return true;
            if (r->window != 0) return false;
            Release(handle);
            return true;
        });
        m_bTicking = false;
    }

private:
    // window holds a window handle, and 0 means finished. accumulated may start above interval
    // when delay is negative.
    struct Record {
        uint32_t window = 0;
        std::string name;
        int32_t interval = 0, count = 0, triggered = 0, accumulated = 0;
        uint32_t subTimer = 0;
    };

    // The handle table validates the handle, and its index selects the record. m_records is a
    // deque, so growing it leaves existing records in place and the Record& held by Deliver stays
    // valid when a handler creates timers.
    Record* Find(uint32_t handle) {
        return m_table.FromHandle(handle) ? &m_records[yox::YOXHandleTableBase::IndexOf(handle)]
                                          : nullptr;
    }
    const Record* Find(uint32_t handle) const {
        return m_table.FromHandle(handle) ? &m_records[yox::YOXHandleTableBase::IndexOf(handle)]
                                          : nullptr;
    }
    void Release(uint32_t handle) { m_table.Free(handle); }
    // The name is cut to 31 characters. m_records grows until it covers the new index, and a
    // reused index has its record overwritten whole.
    uint32_t Create(CYOXWindow* window, const char* name, int interval, int count, int delay) {
        uint32_t handle = 0;
        m_table.Alloc(reinterpret_cast<Record*>(this), handle);
        const uint32_t index = yox::YOXHandleTableBase::IndexOf(handle);
        while (m_records.size() <= index)
            m_records.emplace_back();
        m_records[index] = Record{window->GetWindowHandle(),
                                  std::string(name).substr(0, 31),
                                  interval,
                                  count,
                                  0,
                                  Clamp32(int64_t{interval} - delay),
                                  0};
        return handle;
    }
    // A window that no longer resolves gets no message, but the timer still counts down and
    // finishes.
    void Deliver(Record& r, const char* name) {
        CYOXWindow* window = m_context.FromHandle(r.window);
        if (!window) return;
        CYOXMessage message;
        window->ProcMessage(name, message, window, false);
    }

    CYOXContext& m_context;
    YOXHandle<Record> m_table;
    std::deque<Record> m_records;
    std::vector<uint32_t> m_active;
    std::vector<uint32_t> m_new;
    bool m_bTicking = false;
};

// One random script run against timers of type T in a fresh context; returns its trace.
template <typename T, typename Make>
std::vector<std::string> RunScript(unsigned seed, Make make) {
    // Both runs use the same seed, so the random choices stay equal until one side delivers a
    // different message, since handlers also draw numbers. Such a difference then shows in the
    // trace.
    CYOXContext* ctx = CYOXContext::Create();
    CYOXContextScope scope(ctx);
    auto timersOwner = make(*ctx);
    T& timers = *timersOwner;
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::string> trace;
    std::vector<uint32_t> handles;
    std::vector<CYOXWindow*> windows;
    const char* names[] = {"A", "B", "C", "D", "E"};
    int depth = 0;
    // This flag stops handlers from recording or operating during teardown. Resetting the model
    // before freeing the context ends it while the context still exists.
    bool finished = false;  // windows still get messages while the context shuts down

    // Returns 0 when no handle was made yet. Handles are never removed from the list, so stale
    // handles are drawn too, which exercises the invalid-handle paths.
    auto anyHandle = [&]() -> uint32_t {
        return handles.empty()
                   ? 0u
                   : handles[static_cast<size_t>(pick(0, static_cast<int>(handles.size()) - 1))];
    };
    // One random operation; handlers run a share of them in the middle of a tick.
    auto operate = [&]() {
        // windows always keeps at least one window, so the pick range is never empty.
        CYOXWindow* w = windows[static_cast<size_t>(pick(0, static_cast<int>(windows.size()) - 1))];
        const char* name = names[pick(0, 4)];
        const int interval = pick(0, 40);
        // Count 0 never fires and -1 repeats. A delay of up to 50 against an interval of up to 40,
        // or a negative delay, starts accumulated out of range.
        const int count = pick(-1, 3);
        const int delay = pick(-10, 50);
        // Cases 0 and 1 both set a timer, so SetTimer is drawn twice as often as the other
        // operations.
        switch (pick(0, 5)) {
            case 0:
            case 1:
                handles.push_back(timers.SetTimer(w, name, interval, count, delay));
                trace.push_back("set " + std::to_string(handles.back()));
                break;
            case 2: {
                const uint32_t sub =
                    timers.AddSubTimer(anyHandle(), w, name, interval, count, delay);
                if (sub) handles.push_back(sub);
                trace.push_back("sub " + std::to_string(sub));
                break;
            }
            case 3:
                timers.SetTimer1(anyHandle(), interval, count);
                break;
            case 4:
                timers.KillTimer(anyHandle());
                break;
            default: {
                const uint32_t h = anyHandle();
                trace.push_back("query " + std::to_string(timers.GetTimerLeftCount(h)) + " " +
                                std::to_string(timers.GetTriggeredCount(h)) + " " +
                                std::to_string(timers.IsValid(h)));
                break;
            }
        }
    };

    for (int i = 0; i < 4; ++i) {
        CYOXWindow* w = ctx->CreateWindow();
        // The windows are named p, q, r and s, and each trace line starts with this name.
        w->SetName(std::string(1, static_cast<char>('p' + i)).c_str());
        w->SetMessageHook(
            [&](CYOXWindow* window, const char* message, const uint8_t*, int, CYOXWindow*) {
                if (finished) return;
                trace.push_back(std::string(window->GetName().c_str()) + ":" + message);
                // About one message in four runs an operation from inside the tick. depth keeps
                // this to one level.
                if (depth == 0 && pick(0, 3) == 0) {
                    ++depth;
                    operate();
                    --depth;
                }
            });
        windows.push_back(w);
    }

    // Half of the scripts start with a crowd of short timers, so that most of the list is
    // due at once.
    if (seed % 2 == 0) {
        for (int i = 0; i < 60; ++i)
            handles.push_back(timers.SetTimer(windows[static_cast<size_t>(i % 4)], names[i % 5],
                                              pick(1, 20), pick(-1, 6), pick(0, 20)));
    }
    for (int step = 0; step < 400; ++step) {
        // Values 0 to 3 (40%) operate. A 9 deletes a window only at steps 49, 99 and so on, while
        // more than one window is left. Everything else ticks, and one tick in four has elapsed 0.
        const int what = pick(0, 9);
        if (what < 4) {
            operate();
        } else if (what == 9 && step % 50 == 49 && windows.size() > 1) {
            // A window goes away; its timers count down silently.
            windows.back()->Delete();
            windows.pop_back();
            // After the flush, the window's handle no longer resolves, so its timers' messages are
            // dropped.
            ctx->FlushDeletedWindows();
        } else {
            timers.Tick(static_cast<uint32_t>(pick(0, 3) == 0 ? 0 : pick(1, 45)));
            // List sizes and free slots go into the trace, so bookkeeping must match as well as
            // messages.
            trace.push_back("tick active " + std::to_string(timers.GetActiveCount()) + " new " +
                            std::to_string(timers.GetNewCount()) + " free " +
                            std::to_string(timers.GetFreeCount()));
        }
    }
    finished = true;
    timersOwner.reset();
    CYOXContext::Free(ctx);
    return trace;
}

// Borrows the context's timer system.
struct Borrowed {
    // Does not own the system; reset does nothing because the context frees it.
    CYOXTimerSystem* timers;
    CYOXTimerSystem& operator*() const { return *timers; }
    void reset() {}
};

TEST(TimerOrderTest, RandomScriptsMatchTheModel) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const auto model = RunScript<ModelTimers>(
            seed, [](CYOXContext& ctx) { return std::make_unique<ModelTimers>(ctx); });
        const auto real = RunScript<CYOXTimerSystem>(
            seed, [](CYOXContext& ctx) { return Borrowed{&ctx.GetServices().GetTimerSystem()}; });
        ASSERT_GT(model.size(), 400u);
        // Report the first difference rather than two long lists.
        const auto diff = std::mismatch(model.begin(), model.end(), real.begin(), real.end());
        ASSERT_TRUE(diff.first == model.end() && diff.second == real.end())
            << "seed " << seed << " line " << (diff.first - model.begin()) << ": model \""
            << (diff.first == model.end() ? "<end>" : *diff.first) << "\" timers \""
            << (diff.second == real.end() ? "<end>" : *diff.second) << "\"";
    }
}

// Many long timers and a few short ones: only the short ones fire, each at its time and in
// creation order, also when handlers re-arm timers further down the list so they fall due
// in the same tick.
TEST(TimerOrderTest, FewDueAmongManyFireInListOrder) {
    // Long timers get interval and delay 100000, so accumulated starts at 0 and they never come
    // due here.
    CYOXContext* ctx = CYOXContext::Create();
    CYOXContextScope scope(ctx);
    CYOXTimerSystem& timers = ctx->GetServices().GetTimerSystem();
    std::vector<std::string> log;
    CYOXWindow* w = ctx->CreateWindow();
    std::vector<uint32_t> handles;
    w->SetMessageHook([&](CYOXWindow*, const char* message, const uint8_t*, int, CYOXWindow*) {
        log.emplace_back(message);
        // The first short timer pulls the last long one forward into this walk.
        if (std::strcmp(message, "S1") == 0) timers.SetTimer1(handles.back(), 5, 1);
    });
    char name[16];
    for (int i = 0; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "L%d", i);
        handles.push_back(timers.SetTimer(w, name, 100000, -1, 100000));
    }
    const uint32_t s2 = timers.SetTimer(w, "S2", 30, 2, 30);
    timers.SetTimer(w, "S1", 40, 1, 40);
    const uint32_t last = timers.SetTimer(w, "L-last", 100000, -1, 100000);
    handles.push_back(last);
    // Moves the new timers onto the active list; nothing is due yet.
    timers.Tick(0);
    using Lines = std::vector<std::string>;
    log.clear();
    // S2 is at 29 of 30.
    timers.Tick(29);
    EXPECT_EQ(log, Lines{});
    timers.Tick(1);
    EXPECT_EQ(log, Lines{"S2"});
    log.clear();
    // S2 is at 10 of 30. S1 reaches 40 and ends, then L-last is at 10 of 5 with count 1 and ends
    // in the same walk.
    timers.Tick(10);  // S1 due; it re-arms L-last, which is later in the list
    EXPECT_EQ(log, (Lines{"S1", "OnTimerEnd", "L-last", "OnTimerEnd"}));
    log.clear();
    timers.Tick(20);
    // S2 reaches 30 again, and its count goes from 1 to 0.
    EXPECT_EQ(log, (Lines{"S2", "OnTimerEnd"}));
    EXPECT_FALSE(timers.IsValid(s2));
    EXPECT_FALSE(timers.IsValid(last));
    // 1003 timers minus S1, S2 and L-last leave the 1000 long ones.
    EXPECT_EQ(timers.GetActiveCount(), 1000u);
    CYOXContext::Free(ctx);
}

}  // namespace
