// The engine tick, pause and resume through the flat entry points, with a controlled clock.
#include <cstring>

#include "common/YOXCore.h"
#include "core_test_helpers.h"
#include "services/YOXCoreCfg.h"
#include "window/CYOXWindow.h"
#include "window/CYOXWindowMgr.h"
#include "window/YOXMessageNames.h"

namespace {

// Uses frames of 33 ms and an active, logged root; a tick returns 0 when a frame ran and 1 when
// none did.
class TickTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        YOXCore_SetFixedDelta(33);
        root = Logged("root");
        root->SetBit(STATUS_IsActive);
        YOXCore_SetRoot(root);
    }
    // Ticks at clock reading t; returns the tick's result.
    int TickAt(uint64_t t) {
        now = t;
        return YOXCore_Tick();
    }
    // dt is the time carried over towards the next frame.
    uint32_t Dt() { return ctx->GetCfg().GetUint("dt"); }
    CYOXWindow* root = nullptr;
};

// From 100 to 120 is 20 ms, short of 33, so nothing runs. At 140 the 40 ms run one frame, 7 is
// carried, t0 becomes 140 and engine time reaches 33. At 240 the 74 ms would cover two frames, yet
// only one runs and 41 is carried.
TEST_F(TickTest, OneFixedFrameWhenEnoughTimeHasPassed) {
    EXPECT_EQ(TickAt(100), 1) << "the first tick only starts the count";
    EXPECT_EQ(TickAt(120), 1);
    EXPECT_EQ(Dt(), 20u);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(TickAt(140), 0);
    EXPECT_EQ(Dt(), 7u);
    EXPECT_EQ(ctx->GetCfg().GetUint("t0"), 140u);
    EXPECT_EQ(Take(), (Log{"root.OnUpdate"}));
    EXPECT_EQ(ctx->GetClock().nFrameCount, 1u);
    EXPECT_EQ(ctx->GetClock().nLastUpdate, 33u);
    // 7 + 40 = 47 ms: one frame, 14 carried.
    EXPECT_EQ(TickAt(180), 0);
    EXPECT_EQ(Dt(), 14u);
    // Two frames' worth still gives one frame per tick.
    EXPECT_EQ(TickAt(240), 0);
    EXPECT_EQ(Dt(), 14u + 60u - 33u);
    EXPECT_EQ(YOXCore_GetTime(), 240u);
}

// A gap of 5000 ms runs one frame and drops the rest. The tick at 5110 runs nothing and carries
// 10. At 6132 those 10 plus 1022 make 1032; one frame leaves 999, which is under a second and so
// is kept.
TEST_F(TickTest, ABacklogOfASecondOrMoreIsDropped) {
    TickAt(100);
    EXPECT_EQ(TickAt(5100), 0) << "a long pause processes one frame";
    EXPECT_EQ(Dt(), 0u);
    EXPECT_EQ(TickAt(5110), 1);
    // 1032 ms: 999 left after the frame, which is kept.
    TickAt(6132);
    EXPECT_EQ(Dt(), 999u);
}

// While paused, ticks report no frame and send nothing; after Resume, the next tick runs a frame.
TEST_F(TickTest, APausedEngineProcessesNothing) {
    TickAt(100);
    YOXCore_Pause();
    Take();
    EXPECT_EQ(TickAt(200), 1);
    EXPECT_EQ(TickAt(300), 1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(ctx->GetClock().nFrameCount, 0u);
    YOXCore_Resume();
    Take();
    EXPECT_EQ(TickAt(340), 0);
    EXPECT_EQ(ctx->GetClock().nFrameCount, 1u);
}

// One frame runs its work in this order: HTTP completion, the root's update (which deletes
// doomed), the flush of deleted windows, timers advanced by 33, invalidation, notifications,
// coroutines and posted callbacks, with the drawing context's redraw last. doomed lies outside the
// tree, so its deletion invalidates nothing. The callback sets the recording context's dirty flag.
TEST_F(TickTest, FrameWorkRunsInItsOrder) {
    CYOXServiceHooks& hooks = ctx->GetServiceHooks();
    CYOXWindow* doomed = CYOXWindow::Create();  // outside the tree: deleting it redraws nothing
    const uint32_t hDoomed = doomed->GetWindowHandle();
    // The update deletes a window; the flush comes before the timers.
    RecordingDC* rec = &dc;
    root->SetMessageHook([&](CYOXWindow*, const char* name, const uint8_t*, int, CYOXWindow*) {
        if (std::string(name) != YOXMsg::OnUpdate) return;
        events.push_back("update");
        if (CYOXWindow* d = ctx->FromHandle(hDoomed)) d->Delete();
    });
    hooks.completeHttp = [&] { events.push_back("http"); };
    hooks.advanceTimers = [&](uint32_t ms) {
        events.push_back("timers " + std::to_string(ms) +
                         (ctx->FromHandle(hDoomed) ? " (not flushed)" : " (flushed)"));
    };
    ctx->SetInvalidateCallback([&](const YOXRect&) {
        events.push_back("invalidate");
        rec->dirty = 1;
    });
    hooks.deliverNotifications = [&] { events.push_back("notifications"); };
    hooks.resumeCoroutines = [&] { events.push_back("coroutines"); };
    hooks.runPostedCallbacks = [&] { events.push_back("posted"); };
    TickAt(100);
    EXPECT_TRUE(Take().empty());
    dc.log.clear();
    TickAt(133);
    EXPECT_EQ(Take(), (Log{"http", "update", "timers 33 (flushed)", "invalidate", "notifications",
                           "coroutines", "posted"}));
    EXPECT_EQ(dc.log, (Log{"redraw"})) << "the drawing context presents last";
    // The callback captures this test's locals, so it is removed before they go out of scope.
    ctx->SetInvalidateCallback(nullptr);
}

// Pause tells booked listeners first, then pauses HTTP, fonts and audio, sets IsNotActive and
// releases the drawing context. Resume restores the services in the same order, tells listeners
// last, resets the context and invalidates the root's rect as its final step.
TEST_F(TickTest, PauseAndResume) {
    CYOXWindow* listener = Logged("listener");
    ctx->GetWindowMgr().BookMessage(listener, YOXMsg::OnYOXPause);
    ctx->GetWindowMgr().BookMessage(listener, YOXMsg::OnYOXResume);
    CYOXServiceHooks& hooks = ctx->GetServiceHooks();
    auto note = [this](const char* what) { return [this, what] { events.push_back(what); }; };
    hooks.pauseHttp = note("pause http");
    hooks.suspendFonts = note("suspend fonts");
    hooks.pauseAudio = note("pause audio");
    hooks.resumeHttp = note("resume http");
    hooks.restoreFonts = note("restore fonts");
    hooks.resumeAudio = note("resume audio");
    dc.log.clear();
    YOXCore_Pause();
    EXPECT_EQ(Take(), (Log{"listener.OnYOXPause", "pause http", "suspend fonts", "pause audio"}));
    EXPECT_TRUE(ctx->GetCfg().GetBool("IsNotActive"));
    EXPECT_EQ(dc.log, (Log{"release"}));
    dc.log.clear();
    dc.invalidated.clear();
    YOXCore_Resume();
    EXPECT_EQ(Take(),
              (Log{"resume http", "restore fonts", "resume audio", "listener.OnYOXResume"}));
    EXPECT_FALSE(ctx->GetCfg().GetBool("IsNotActive"));
    EXPECT_EQ(dc.log, (Log{"reset"}));
    ASSERT_EQ(dc.invalidated.size(), 1u) << "the root is invalidated last";
    EXPECT_EQ(dc.invalidated[0], root->GetRect());
}

// With 50 ms frames, 49 ms is not enough and 50 ms is. A frame length of 0 counts as 33, so from
// 150 the tick at 182 (32 ms) runs nothing and the one at 183 (33 ms) runs a frame.
TEST_F(TickTest, FixedDeltaAndItsFallback) {
    YOXCore_SetFixedDelta(50);
    EXPECT_EQ(YOXCore_GetFixedDelta(), 50);
    TickAt(100);
    EXPECT_EQ(TickAt(149), 1);
    EXPECT_EQ(TickAt(150), 0);
    // A frame length that is not positive counts as 33 ms.
    YOXCore_SetFixedDelta(0);
    EXPECT_EQ(TickAt(182), 1);
    EXPECT_EQ(TickAt(183), 0);
}

// OnUpdate carries the frame length as four bytes, not the time that actually passed: 33, 33, then
// 16 after the change. Engine time is their sum, 82.
TEST_F(TickTest, EngineTimeAdvancesByTheFrameLengthOfEachFrame) {
    std::vector<uint32_t> elapsed;
    root->SetMessageHook(
        [&](CYOXWindow*, const char* name, const uint8_t* bytes, int size, CYOXWindow*) {
            uint32_t ms = 0;
            if (std::string(name) == YOXMsg::OnUpdate && size == 4) {
                std::memcpy(&ms, bytes, 4);
                elapsed.push_back(ms);
            }
        });
    TickAt(100);
    TickAt(133);
    TickAt(166);
    YOXCore_SetFixedDelta(16);  // a shorter frame later on
    TickAt(182);
    EXPECT_EQ(elapsed, (std::vector<uint32_t>{33, 33, 16}));
    EXPECT_EQ(ctx->GetClock().nLastUpdate, 82u);
}

// With no current context, every entry point returns its neutral value and the void ones return
// without effect.
TEST(CoreWithoutContext, EntryPointsDoNothing) {
    CYOXContext* previous = CYOXContext::SetCurrent(nullptr);
    EXPECT_EQ(YOXCore_Tick(), 1);
    EXPECT_EQ(YOXCore_GetRoot(), nullptr);
    EXPECT_EQ(YOXCore_LClickDown(1, 1), 0);
    EXPECT_EQ(YOXCore_GetTime(), 0u);
    EXPECT_EQ(YOXCore_GetFixedDelta(), 0);
    YOXCore_Pause();
    YOXCore_Resume();
    YOXCore_Render();
    CYOXContext::SetCurrent(previous);
}

}  // namespace
