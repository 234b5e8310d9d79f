// Timers: firing times on the engine clock, counts, re-arming, sub-timers, kills from
// inside handlers, stale handles and the tick wiring.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/CYOXContext.h"
#include "common/CYOXMessage.h"
#include "services/CYOXServices.h"
#include "services/CYOXTimerSystem.h"
#include "window/CYOXWindow.h"

namespace {

// Fixture giving each test a fresh context made current, so CYOXTimerSystem::Instance() returns
// that context's own timer system; the previous current context is put back in TearDown.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctx = CYOXContext::Create();
        // SetCurrent hands back whichever context was current before; it is kept so TearDown can
        // restore it after freeing ctx.
        m_pPrevious = CYOXContext::SetCurrent(ctx);
        timers = CYOXTimerSystem::Instance();
        ASSERT_NE(timers, nullptr);
    }
    void TearDown() override {
        // Dropped before the context is freed, so the window hooks stop forwarding to a handler
        // whose captured locals belong to the finished test.
        onMessage = nullptr;
        CYOXContext::Free(ctx);
        CYOXContext::SetCurrent(m_pPrevious);
    }

    // A window whose messages are logged as "window:name" (and handed to onMessage).
    CYOXWindow* NewWindow(const char* name) {
        CYOXWindow* w = ctx->CreateWindow();
        w->SetName(name);
        // Every message is logged as "name:message", its payload bytes replace lastBytes, and only
        // then is onMessage called, so a handler sees the log entry of the message it reacts to.
        w->SetMessageHook([this](CYOXWindow* window, const char* message, const uint8_t* bytes,
                                 int size, CYOXWindow* sender) {
            log.push_back(std::string(window->GetName().c_str()) + ":" + message);
            lastBytes.assign(bytes, bytes + size);
            // Timer messages are expected to arrive with the receiving window as their own sender.
            EXPECT_EQ(sender, window);
            if (onMessage) onMessage(window, message);
        });
        return w;
    }

    // Runs one tick and returns the log lines it produced.
    std::vector<std::string> Tick(uint32_t elapsed) {
        // Only lines appended during this one tick are returned, so an empty vector means nothing
        // fired.
        const size_t before = log.size();
        timers->Tick(elapsed);
        return {log.begin() + static_cast<std::ptrdiff_t>(before), log.end()};
    }

    CYOXContext* ctx = nullptr;
    CYOXTimerSystem* timers = nullptr;
    std::vector<std::string> log;
    std::vector<uint8_t> lastBytes;
    // Lets a test act from inside a handler, e.g. kill or re-arm timers while a tick is walking
    // them.
    std::function<void(CYOXWindow*, const char*)> onMessage;

private:
    CYOXContext* m_pPrevious = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TimerTest, FiresAtFirstTickThenEveryIntervalAndEnds) {
    CYOXWindow* w = NewWindow("w");
    // Interval 100, count 3, delay 0: the first firing is due at once, later ones each 100 ms
    // after the previous due time.
    const uint32_t h = timers->SetTimer(w, "OnTick", 100, 3, 0);
    ASSERT_NE(h, 0u);
    // A new timer waits in the new list until a tick takes it in.
    EXPECT_EQ(timers->GetNewCount(), 1u);
    EXPECT_EQ(timers->GetTimerLeftCount(h), 3);
    bool checkedAtEnd = false;
    // Runs during the end message: the handle is still valid there, already reports ended, and has
    // fired all 3 times.
    onMessage = [&](CYOXWindow*, const char* name) {
        if (std::strcmp(name, "OnTimerEnd") != 0) return;
        EXPECT_TRUE(timers->IsTimerEnd(h));
        EXPECT_EQ(timers->GetTriggeredCount(h), 3);
        checkedAtEnd = true;
    };
    // 33 ms frames: due at 0, then once 100 ms have gathered (frames 4 and 7).
    const std::vector<Lines> expected = {
        {"w:OnTick"}, {}, {}, {"w:OnTick"}, {}, {}, {"w:OnTick", "w:OnTimerEnd"}, {}, {}};
    // Time gathers from the first tick: 33 fires (due 0), 132 fires (due 100), 231 fires (due 200)
    // and ends, so frames 1, 4 and 7.
    for (size_t frame = 0; frame < expected.size(); ++frame)
        EXPECT_EQ(Tick(33), expected[frame]) << "frame " << frame + 1;
    EXPECT_TRUE(checkedAtEnd);
    // The ended timer's handle was freed by the tick that ended it.
    EXPECT_FALSE(timers->IsValid(h));
    // A freed handle answers 0 like any bad handle.
    EXPECT_EQ(timers->GetTriggeredCount(h), 0);
    EXPECT_EQ(timers->GetActiveCount(), 0u);
}

TEST_F(TimerTest, SurplusCarriesOverAndFiresAtMostOncePerTick) {
    CYOXWindow* w = NewWindow("w");
    // Delay equal to the interval: nothing gathered yet.
    const uint32_t h = timers->SetTimer(w, "OnTick", 100, 5, 100);
    // 250 ≥ 100 fires once; the next due time is 200, so 150 ms of the 250 are left over.
    EXPECT_EQ(Tick(250), Lines{"w:OnTick"});
    EXPECT_EQ(timers->GetTriggeredCount(h), 1);
    // 150 ms left over: the next tick fires whatever its length.
    EXPECT_EQ(Tick(1), Lines{"w:OnTick"});
    EXPECT_EQ(Tick(48), Lines{});
    EXPECT_EQ(Tick(1), Lines{"w:OnTick"});
    EXPECT_EQ(timers->GetTimerLeftCount(h), 2);
}

TEST_F(TimerTest, EndlessTimerWithSmallDelay) {
    CYOXWindow* w = NewWindow("caret");
    // A count of -1 never ends; delay 1 makes the first tick of 1 ms fire.
    const uint32_t h = timers->SetTimer(w, "OnBlink", 500, -1, 1);
    EXPECT_EQ(timers->GetTimerLeftCount(h), -1);
    EXPECT_FALSE(timers->IsTimerEnd(h));
    EXPECT_EQ(Tick(1), Lines{"caret:OnBlink"});
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Tick(499), Lines{});
        EXPECT_EQ(Tick(1), Lines{"caret:OnBlink"});
    }
    EXPECT_EQ(timers->GetTriggeredCount(h), 4);
    // The left count keeps falling on each firing, -1 minus 4 gives -5, without ever ending the
    // timer.
    EXPECT_EQ(timers->GetTimerLeftCount(h), -5);
    EXPECT_FALSE(timers->IsTimerEnd(h));
}

// Count 0 reports ended from the start yet stays valid and active; ticks neither fire nor free it.
TEST_F(TimerTest, CountZeroNeverFiresNorEnds) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 0, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tick(100), Lines{});
    EXPECT_TRUE(timers->IsValid(h));
    EXPECT_TRUE(timers->IsTimerEnd(h));
    EXPECT_EQ(timers->GetActiveCount(), 1u);
}

TEST_F(TimerTest, SameWindowAndNameRearmsRunningTimer) {
    CYOXWindow* w = NewWindow("w");
    CYOXWindow* other = NewWindow("other");
    const uint32_t h = timers->SetTimer(w, "OnTick", 100, 5, 0);
    // Not yet running: a second call makes a second timer.
    const uint32_t second = timers->SetTimer(w, "OnTick", 100, 5, 0);
    EXPECT_NE(second, h);
    // Killed so only h runs in the ticks below.
    timers->KillTimer(second);
    EXPECT_EQ(Tick(10), Lines{"w:OnTick"});
    EXPECT_EQ(timers->GetTriggeredCount(h), 1);
    // Running: same handle, new interval, count and delay; triggered stays.
    EXPECT_EQ(timers->SetTimer(w, "OnTick", 20, 2, 5), h);
    EXPECT_EQ(timers->GetTimerLeftCount(h), 2);
    EXPECT_EQ(timers->GetTriggeredCount(h), 1);
    EXPECT_EQ(Tick(4), Lines{});
    EXPECT_EQ(Tick(1), Lines{"w:OnTick"});
    // Another window or another name is another timer.
    EXPECT_NE(timers->SetTimer(other, "OnTick", 20, 2, 5), h);
    EXPECT_NE(timers->SetTimer(w, "OnTock", 20, 2, 5), h);
    // Names compare case by case, so "ontick" is a different timer.
    EXPECT_NE(timers->SetTimer(w, "ontick", 20, 2, 5), h);
}

TEST_F(TimerTest, MessageIsCopiedAndCarriesTheHandle) {
    CYOXWindow* w = NewWindow("w");
    CYOXMessage msg;
    int32_t value = 0x01020304;
    msg.SerialInt(value);
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 2, 0, &msg);
    // Changing the caller's message afterwards changes nothing.
    value = 7;
    msg.SerialInt(value);
    EXPECT_EQ(Tick(10), Lines{"w:OnTick"});
    // The payload copied at SetTimer; SerialInt wrote 0x01020304 low byte first.
    EXPECT_EQ(lastBytes, (std::vector<uint8_t>{4, 3, 2, 1}));
    // SetTimer1 with a message replaces it.
    CYOXMessage replacement;
    int32_t two = 2;
    replacement.SerialInt(two);
    // SetTimer1 takes interval, count and optional message; count 1 makes the next firing also the
    // end.
    timers->SetTimer1(h, 10, 1, &replacement);
    EXPECT_EQ(Tick(10), (Lines{"w:OnTick", "w:OnTimerEnd"}));
    EXPECT_EQ(lastBytes, (std::vector<uint8_t>{2, 0, 0, 0}));
}

TEST_F(TimerTest, LongNamesAreCutTo31Characters) {
    CYOXWindow* w = NewWindow("w");
    const std::string longName(40, 'x');
    timers->SetTimer(w, longName.c_str(), 10, 1, 0);
    // 40 characters are sent as the first 31.
    EXPECT_EQ(Tick(10), (Lines{"w:" + std::string(31, 'x'), "w:OnTimerEnd"}));
}

TEST_F(TimerTest, SubTimerTakesParentsPlaceAfterItEnds) {
    CYOXWindow* a = NewWindow("a");
    CYOXWindow* b = NewWindow("b");
    const uint32_t parent = timers->SetTimer(a, "OnParent", 10, 2, 0);
    const uint32_t later = timers->SetTimer(b, "OnLater", 10, -1, 0);
    // A sub-timer waits on its parent and only starts once the parent ends; an unknown parent
    // gives 0.
    const uint32_t sub = timers->AddSubTimer(parent, b, "OnSub", 10, 1, 0);
    ASSERT_NE(sub, 0u);
    // Parent and later are in the new list; the sub-timer is not.
    EXPECT_EQ(timers->GetNewCount(), 2u);  // the sub-timer waits outside the lists
    EXPECT_EQ(timers->AddSubTimer(0x12345678, b, "OnSub", 10, 1, 0), 0u);
    EXPECT_EQ(Tick(10), (Lines{"a:OnParent", "b:OnLater"}));
    // Second firing ends the parent; its sub-timer starts counting at the next tick.
    EXPECT_EQ(Tick(10), (Lines{"a:OnParent", "a:OnTimerEnd", "b:OnLater"}));
    EXPECT_FALSE(timers->IsValid(parent));
    // In the parent's place: before the timer created after the parent.
    EXPECT_EQ(Tick(10), (Lines{"b:OnSub", "b:OnTimerEnd", "b:OnLater"}));
    EXPECT_FALSE(timers->IsValid(sub));
    EXPECT_EQ(Tick(10), Lines{"b:OnLater"});
    EXPECT_TRUE(timers->IsValid(later));
}

// Each link starts the tick after the one before it ends, so three ticks for three timers and none
// after.
TEST_F(TimerTest, SubTimerChainRunsInTurn) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t first = timers->SetTimer(w, "One", 10, 1, 0);
    const uint32_t second = timers->AddSubTimer(first, w, "Two", 10, 1, 0);
    timers->AddSubTimer(second, w, "Three", 10, 1, 0);
    EXPECT_EQ(Tick(10), (Lines{"w:One", "w:OnTimerEnd"}));
    EXPECT_EQ(Tick(10), (Lines{"w:Two", "w:OnTimerEnd"}));
    EXPECT_EQ(Tick(10), (Lines{"w:Three", "w:OnTimerEnd"}));
    EXPECT_EQ(Tick(10), Lines{});
    EXPECT_EQ(timers->GetActiveCount(), 0u);
}

TEST_F(TimerTest, KillTimerFreesTheChain) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t parent = timers->SetTimer(w, "OnTick", 10, 2, 0);
    const uint32_t sub = timers->AddSubTimer(parent, w, "OnSub", 10, 3, 0);
    const uint32_t subsub = timers->AddSubTimer(sub, w, "OnSubSub", 10, 3, 0);
    EXPECT_EQ(timers->GetTimerLeftCount(sub), 3);
    // Killing a parent invalidates its whole chain, sub-timers included, before any of them ran.
    timers->KillTimer(parent);
    for (uint32_t h : {parent, sub, subsub}) {
        EXPECT_EQ(timers->GetTimerLeftCount(h), 0);
        EXPECT_TRUE(timers->IsTimerEnd(h));
        EXPECT_FALSE(timers->IsValid(h));
    }
    EXPECT_EQ(Tick(10), Lines{});
    EXPECT_EQ(timers->GetActiveCount(), 0u);
}

TEST_F(TimerTest, EndHandlerCanRearmTheEndingTimer) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 1, 0);
    bool rearmed = false;
    onMessage = [&](CYOXWindow*, const char* name) {
        if (std::strcmp(name, "OnTimerEnd") == 0 && !rearmed) {
            rearmed = true;
            // Re-arming from the end handler keeps the ending timer alive with 2 more firings
            // instead of freeing it.
            timers->SetTimer1(h, 10, 2);
        }
    };
    EXPECT_EQ(Tick(10), (Lines{"w:OnTick", "w:OnTimerEnd"}));
    EXPECT_TRUE(timers->IsValid(h));
    EXPECT_EQ(timers->GetTimerLeftCount(h), 2);
    EXPECT_EQ(Tick(10), Lines{"w:OnTick"});
    EXPECT_EQ(Tick(10), (Lines{"w:OnTick", "w:OnTimerEnd"}));
    EXPECT_FALSE(timers->IsValid(h));
    // The second run ended normally and its handle was freed.
    EXPECT_EQ(timers->GetTriggeredCount(h), 0);
}

TEST_F(TimerTest, SetTimer1DoesNotReviveAnEndedTimer) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 1, 0);
    Tick(10);
    // The tick above ended and freed h, so this call finds nothing to change.
    timers->SetTimer1(h, 10, 5);  // stale by now
    EXPECT_EQ(Tick(10), Lines{});
    EXPECT_EQ(timers->GetTimerLeftCount(h), 0);
}

// Kills from handlers: A kills itself, B kills D before the walk reaches it, and C's end handler
// kills C with its sub-timer, so neither D nor the sub-timer ever fires.
TEST_F(TimerTest, KillsFromInsideHandlersReleaseEachHandleOnce) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t a = timers->SetTimer(w, "A", 10, -1, 0);
    const uint32_t b = timers->SetTimer(w, "B", 10, -1, 0);
    const uint32_t c = timers->SetTimer(w, "C", 10, 1, 0);
    const uint32_t d = timers->SetTimer(w, "D", 10, -1, 0);
    const uint32_t sub = timers->AddSubTimer(c, w, "Sub", 10, 1, 0);
    onMessage = [&](CYOXWindow*, const char* name) {
        if (std::strcmp(name, "A") == 0) timers->KillTimer(a);  // itself
        if (std::strcmp(name, "B") == 0) timers->KillTimer(d);  // later in the same walk
        // C ends: its end handler kills it (and with it the sub-timer) before it hands
        // its place over.
        if (std::strcmp(name, "OnTimerEnd") == 0) timers->KillTimer(c);
    };
    EXPECT_EQ(Tick(10), (Lines{"w:A", "w:B", "w:C", "w:OnTimerEnd"}));
    for (uint32_t h : {a, c, d, sub})
        EXPECT_FALSE(timers->IsValid(h)) << h;
    EXPECT_TRUE(timers->IsValid(b));
    EXPECT_EQ(timers->GetActiveCount(), 1u);
    // Four indexes freed, each once.
    EXPECT_EQ(timers->GetFreeCount(), 4u);
    onMessage = nullptr;
    // New timers take distinct slots and fire on their own.
    std::set<uint32_t> handles;
    for (const char* name : {"N1", "N2", "N3", "N4", "N5"})
        handles.insert(timers->SetTimer(w, name, 10, 1, 0));
    EXPECT_EQ(handles.size(), 5u);
    std::set<uint32_t> indexes;
    for (uint32_t h : handles)
        indexes.insert(h & 0xFFFFFF);
    EXPECT_EQ(indexes.size(), 5u);
    // New timers run after the surviving B, in the order they were created.
    EXPECT_EQ(Tick(10), (Lines{"w:B", "w:N1", "w:OnTimerEnd", "w:N2", "w:OnTimerEnd", "w:N3",
                               "w:OnTimerEnd", "w:N4", "w:OnTimerEnd", "w:N5", "w:OnTimerEnd"}));
}

TEST_F(TimerTest, TimersCreatedByHandlersWaitForTheNextTick) {
    CYOXWindow* w = NewWindow("w");
    timers->SetTimer(w, "OnTick", 10, 1, 0);
    uint32_t created = 0;
    onMessage = [&](CYOXWindow* window, const char* name) {
        if (std::strcmp(name, "OnTick") == 0) created = timers->SetTimer(window, "OnNew", 10, 1, 0);
    };
    EXPECT_EQ(Tick(10), (Lines{"w:OnTick", "w:OnTimerEnd"}));
    // A timer set inside a handler goes to the new list and fires only on the following tick.
    EXPECT_EQ(timers->GetNewCount(), 1u);
    EXPECT_EQ(Tick(10), (Lines{"w:OnNew", "w:OnTimerEnd"}));
    EXPECT_FALSE(timers->IsValid(created));
}

TEST_F(TimerTest, StaleAndBadHandlesAreIgnored) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 3, 0);
    timers->KillTimer(h);
    // 0, a killed handle, an arbitrary value, and h with different bits above the low 24 are all
    // answered as absent, and Kill and SetTimer1 on them do nothing.
    for (uint32_t bad : {0u, h, 0x01FFFFFFu, h + 0x01000000u}) {
        EXPECT_EQ(timers->GetTimerLeftCount(bad), 0);
        EXPECT_EQ(timers->GetTriggeredCount(bad), 0);
        EXPECT_TRUE(timers->IsTimerEnd(bad));
        timers->KillTimer(bad);
        timers->SetTimer1(bad, 1, 1);
    }
    // A timer needs a window; null gives 0.
    EXPECT_EQ(timers->SetTimer(nullptr, "OnTick", 10, 1, 0), 0u);
    EXPECT_EQ(Tick(10), Lines{});
}

TEST_F(TimerTest, TimerOfDeletedWindowCountsDownSilently) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 2, 0);
    log.clear();
    // After the window is gone its timer still counts down and ends, sending nothing.
    w->Delete();
    ctx->FlushDeletedWindows();
    EXPECT_EQ(Tick(10), Lines{});
    EXPECT_EQ(timers->GetTimerLeftCount(h), 1);
    EXPECT_EQ(Tick(10), Lines{});
    EXPECT_FALSE(timers->IsValid(h));
}

TEST_F(TimerTest, HandlerDeletingItsWindowStopsTheEndMessage) {
    CYOXWindow* w = NewWindow("w");
    timers->SetTimer(w, "OnTick", 10, 1, 0);
    onMessage = [&](CYOXWindow* window, const char* name) {
        if (std::strcmp(name, "OnTick") == 0) window->Delete();
    };
    // Only the first line is checked because the window deletes itself inside its OnTick handler.
    const Lines lines = Tick(10);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "w:OnTick");
    ctx->FlushDeletedWindows();
    EXPECT_EQ(timers->GetActiveCount(), 0u);
}

TEST_F(TimerTest, EngineTickDrivesTimersByFrameLength) {
    CYOXWindow* w = NewWindow("w");
    // Interval 66 with 33 ms frames: 33 fires (due 0), 66 fires (due 66), 99 does not, 132 fires
    // the third time and ends.
    const uint32_t h = timers->SetTimer(w, "OnTick", 66, 3, 0);
    // The context's tick hook advances the timers with the frame length.
    auto& hooks = ctx->GetServiceHooks();
    ASSERT_TRUE(static_cast<bool>(hooks.advanceTimers));
    const std::vector<int> triggered = {1, 2, 2, 3};
    for (size_t frame = 0; frame < triggered.size() - 1; ++frame) {
        hooks.advanceTimers(33);
        EXPECT_EQ(timers->GetTriggeredCount(h), triggered[frame]) << "frame " << frame + 1;
    }
    // The fourth frame ends the timer, so it is checked for being freed instead of for a count.
    hooks.advanceTimers(33);
    EXPECT_FALSE(timers->IsValid(h));
    EXPECT_EQ(log, (Lines{"w:OnTick", "w:OnTick", "w:OnTick", "w:OnTimerEnd"}));
}

TEST_F(TimerTest, EachContextHasItsOwnTimers) {
    CYOXWindow* w = NewWindow("w");
    const uint32_t h = timers->SetTimer(w, "OnTick", 10, 1, 0);
    CYOXContext* other = CYOXContext::Create();
    {
        // The scope makes other current for this block only, so Instance() answers for other.
        CYOXContextScope scope(other);
        EXPECT_NE(CYOXTimerSystem::Instance(), timers);
        EXPECT_FALSE(CYOXTimerSystem::Instance()->IsValid(h));
    }
    CYOXContext::Free(other);
    // Outside the scope ctx's services still own the same timer system.
    EXPECT_EQ(&ctx->GetServices().GetTimerSystem(), timers);
}

}  // namespace
