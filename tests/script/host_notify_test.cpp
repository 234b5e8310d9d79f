// System notifications (immediate and queued, hooks and callbacks) and system APIs.

#include <lua.hpp>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/CYOXContext.h"
#include "common/YOXCore.h"
#include "script/CYOXScriptHost.h"
#include "script/host_helpers.h"
#include "services/CYOXSystemBridge.h"
#include "window/CYOXWindow.h"

using hosttest::HostFixture;

namespace {

// Each test starts with two Lua hooks that append "A:" or "B:" plus name=data to the table heard.
class HostNotify : public HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        Run("heard = {} "
            "function hookA(name, data) heard[#heard + 1] = 'A:' .. name .. '=' .. data end "
            "function hookB(name, data) heard[#heard + 1] = 'B:' .. name .. '=' .. data end");
    }
    CYOXSystemBridge& Bridge() { return context->GetSystemBridge(); }
    // Entries are joined with commas, so an empty table gives "" and any extra delivery shows up
    // in the string.
    std::string Heard() { return Eval("table.concat(heard, ',')"); }
};

TEST_F(HostNotify, KindChoosesTheHook) {
    // The expected text below never contains "early", so a notification sent with no hook is not
    // kept for a hook added later.
    Bridge().Notify("early", "x", 0);  // no hook yet: nobody hears it
    Run("YOXAPI_HookSystemNotify('hookA', 0)");
    Run("YOXAPI_HookSystemNotify('hookB', 1)");
    Bridge().Notify("zero", "0", 0);
    Bridge().Notify("one", "1", 1);
    Bridge().Notify("seven", "7", 7);
    // Kind 0 reaches hookA, while kinds 1 and 7 both reach hookB.
    EXPECT_EQ(Heard(), "A:zero=0,B:one=1,B:seven=7");
    // Any kind but 1 sets the kind-0 hook; an empty name removes a hook.
    Run("heard = {} YOXAPI_HookSystemNotify('hookB', 5) YOXAPI_HookSystemNotify('', 1)");
    // After re-hooking, hookB serves kind 0 and kind 1 has no hook. So only "B:zero=" with its
    // empty data is heard.
    Bridge().Notify("zero", "", 0);
    Bridge().Notify("one", "", 1);
    EXPECT_EQ(Heard(), "B:zero=");
    EXPECT_FALSE(host->HasError());
}

TEST_F(HostNotify, CallbackRunsAfterTheHookWithItsContextCurrent) {
    Run("YOXAPI_HookSystemNotify('hookA', 0)");
    std::vector<std::string> order;
    CYOXContext* seenContext = nullptr;
    CYOXContext* other = CYOXContext::Create();
    CYOXNotifyCallback callback;
    callback.context = other;
    // Records each call and which context is current at the moment the callback runs.
    callback.function = [&](std::string_view name, std::string_view data) {
        order.push_back(std::string(name) + "/" + std::string(data));
        seenContext = CYOXContext::GetCurrent();
    };
    // The fixture's context is made current explicitly, and the one before it is kept so it can be
    // restored afterwards.
    CYOXContext* before = CYOXContext::SetCurrent(context);
    Bridge().Notify("Done", "100", 0, &callback);
    // The callback saw other, yet context is current again once Notify returns, so the switch
    // lasts only for the callback.
    EXPECT_EQ(CYOXContext::GetCurrent(), context);
    CYOXContext::SetCurrent(before);
    EXPECT_EQ(Heard(), "A:Done=100");
    EXPECT_EQ(order, std::vector<std::string>{"Done/100"});
    EXPECT_EQ(seenContext, other);
    CYOXContext::Free(other);
}

TEST_F(HostNotify, QueuedNotificationsWaitForTheDrainAndKeepTheirOrder) {
    Run("YOXAPI_HookSystemNotify('hookA', 0)");
    Bridge().PostNotify("first", "1", 0);
    // The string has length 5 and holds a zero byte, which checks that data is carried whole, not
    // as C text.
    Bridge().PostNotify("second", std::string("2\0two", 5), 0);
    EXPECT_EQ(Heard(), "");
    EXPECT_EQ(Bridge().GetQueuedNotifyCount(), 2u);
    host->DrainNotifications();
    // "A:second=" is 9 bytes, plus 5 bytes of data, gives 14. A cut at the zero byte would give
    // 10.
    EXPECT_EQ(Eval("#heard[2]"), std::to_string(std::string("A:second=").size() + 5));
    EXPECT_EQ(Eval("heard[1]"), "A:first=1");
    EXPECT_EQ(Bridge().GetQueuedNotifyCount(), 0u);
    // A hook that posts on the engine thread is heard in the same drain.
    Run("heard = {} function reposting(name, data) heard[#heard + 1] = name "
        "if name == 'ping' then repost('pong') end end "
        "YOXAPI_HookSystemNotify('reposting', 0)");
    // A capture-less lambda converts to lua_CFunction. It posts through the host's own bridge
    // while a drain is running.
    lua_register(host->GetState(), "repost", [](lua_State* L) -> int {
        CYOXScriptHost::FromState(L)->GetContext().GetSystemBridge().PostNotify(lua_tostring(L, 1),
                                                                                "", 0);
        return 0;
    });
    Bridge().PostNotify("ping", "", 0);
    host->DrainNotifications();
    // "pong" was posted during the drain that delivered "ping", and it is heard in that same
    // drain.
    EXPECT_EQ(Heard(), "ping,pong");
}

TEST_F(HostNotify, PostingFromManyThreads) {
    // The assert checks that each name's numbers arrive as 1, 2, 3 and so on. A failure would
    // raise inside the hook and make HasError true at the end.
    Run("counts = {} function counter(name, data) "
        "counts[name] = (counts[name] or 0) + 1 "
        "assert(tonumber(data) == counts[name], name .. ' out of order') end "
        "YOXAPI_HookSystemNotify('counter', 0)");
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Spinning until go is set makes the threads start posting together, which mixes their
            // posts in the queue.
            while (!go)
                std::this_thread::yield();
            for (int i = 1; i <= kEach; ++i)
                Bridge().PostNotify("t" + std::to_string(t), std::to_string(i), 0);
            ++finished;
        });
    }
    go = true;
    // Drains run while the threads post.
    while (finished < kThreads)
        host->DrainNotifications();
    for (auto& t : threads)
        t.join();
    // Picks up whatever was posted after the loop's last drain but before finished reached
    // kThreads.
    host->DrainNotifications();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(Eval("counts.t" + std::to_string(t)), std::to_string(kEach));
    EXPECT_FALSE(host->HasError()) << host->GetLastError();
}

TEST_F(HostNotify, AHookMayWaitForAThreadThatPosts) {
    // The queue is not locked while a hook runs, so this does not deadlock.
    Run("YOXAPI_HookSystemNotify('waitForPoster', 0) heard = {} "
        "function waitForPoster(name) heard[#heard + 1] = name "
        "if name == 'start' then startPoster() end end");
    std::thread poster;
    // The thread object's address becomes the closure's only upvalue.
    lua_pushlightuserdata(host->GetState(), &poster);
    lua_pushcclosure(
        host->GetState(),
        [](lua_State* L) -> int {
            auto* thread = static_cast<std::thread*>(lua_touserdata(L, lua_upvalueindex(1)));
            CYOXSystemBridge* bridge =
                &CYOXScriptHost::FromState(L)->GetContext().GetSystemBridge();
            *thread = std::thread([bridge] { bridge->PostNotify("fromThread", "", 0); });
            thread->join();
            return 0;
        },
        1);
    lua_setglobal(host->GetState(), "startPoster");
    Bridge().PostNotify("start", "", 0);
    host->DrainNotifications();
    // The post made from the hook's thread is delivered in the same drain, after "start".
    EXPECT_EQ(Eval("table.concat(heard, ',')"), "start,fromThread");
}

TEST_F(HostNotify, WindowDeletionIsAnnounced) {
    Run("YOXAPI_HookSystemNotify('hookA', 0)");
    CYOXContextScope scope(context);
    CYOXWindow* window = context->CreateWindow();
    // The handle is read before Delete. The expected data is its decimal text, so handle 3 would
    // give "A:OnWindowDelete=3".
    const uint32_t handle = window->GetWindowHandle();
    window->Delete();
    EXPECT_EQ(Heard(), "A:OnWindowDelete=" + std::to_string(handle));
}

TEST_F(HostNotify, HookErrorsStopTheHostLikeAnyHandler) {
    Run("function brokenHook() error('hook failed') end "
        "YOXAPI_HookSystemNotify('brokenHook', 0)");
    Bridge().Notify("x", "", 0);
    EXPECT_TRUE(host->IsStopped());
    // The "test:1:" prefix comes from Run's chunk name, where brokenHook was defined.
    EXPECT_EQ(host->GetLastError(), "test:1: hook failed");
    ASSERT_EQ(boxes->Count(), 1u);
    EXPECT_EQ(boxes->Boxes()[0].title, "Debug");
}

TEST_F(HostNotify, HooksOutliveTheirHostSafely) {
    Run("YOXAPI_HookSystemNotify('hookA', 0)");
    host.reset();
    // The test passes if these calls return without crashing; SUCCEED only records that.
    Bridge().Notify("after", "", 0);  // the hook names a host that is gone: nothing runs
    Bridge().PostNotify("queued", "", 0);
    // With no host left, the queue is drained through the bridge itself.
    Bridge().DrainNotifications();
    SUCCEED();
}

TEST_F(HostNotify, SystemAPIs) {
    CYOXSystemBridge& bridge = Bridge();
    EXPECT_TRUE(bridge.RegisterSystemAPI(
        "echo", [](std::string_view arg, std::string& buf) { buf.append("echo:").append(arg); }));
    // A name that is already registered is refused. The later "echo:b" shows that the first
    // function stays in place.
    EXPECT_FALSE(bridge.RegisterSystemAPI(
        "echo", [](std::string_view, std::string& buf) { buf = "second registration"; }));
    bridge.RegisterSystemAPI("quiet", [](std::string_view, std::string&) {});
    bridge.RegisterSystemAPI(
        "bytes", [](std::string_view, std::string& buf) { buf.assign("\xa3\0\0\0", 4); });

    EXPECT_TRUE(bridge.FindSystemAPI("echo"));
    // Lookup is case-sensitive.
    EXPECT_FALSE(bridge.FindSystemAPI("ECHO"));
    EXPECT_EQ(bridge.CallSystemAPI("missing", "x"), nullptr);
    // Shared buffer: emptied before each call.
    std::string* shared = bridge.CallSystemAPI("echo", "a");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(*shared, "echo:a");
    // echo appends, so without the emptying the buffer would hold "echo:aecho:b".
    EXPECT_EQ(*bridge.CallSystemAPI("echo", "b"), "echo:b");
    // The caller's buffer: its content reaches the function.
    std::string mine = "prefix|";
    EXPECT_EQ(bridge.CallSystemAPI("echo", "c", &mine), &mine);
    EXPECT_EQ(mine, "prefix|echo:c");

    EXPECT_EQ(Eval("YOXAPI_FindSystemAPI('echo')"), "true");
    EXPECT_EQ(Eval("YOXAPI_FindSystemAPI('missing')"), "false");
    EXPECT_EQ(Eval("YOXAPI_CallSystemAPI('echo', 'lua', nil)"), "echo:lua");
    // select('#') counts the returned values. An API that leaves the buffer empty and an unknown
    // name both give no values at all.
    EXPECT_EQ(Eval("select('#', YOXAPI_CallSystemAPI('quiet', ''))"), "0");
    EXPECT_EQ(Eval("select('#', YOXAPI_CallSystemAPI('missing', ''))"), "0");
    // The zero bytes survive into the Lua string, so its length is 4.
    EXPECT_EQ(Eval("#YOXAPI_CallSystemAPI('bytes', '')"), "4");
    EXPECT_EQ(Eval("YOXAPI_CallSystemAPI('bytes', ''):byte(1)"), "163");
}

// The engine's tick drains the queue: notifications posted from another thread reach the
// script hook of the context's own host at the next processed frame, in order.
TEST(HostNotifyTick, TheTickDeliversQueuedNotifications) {
    CYOXContext* context = CYOXContext::Create();
    CYOXContext* before = CYOXContext::SetCurrent(context);
    uint64_t now = 1000;
    // Time moves only when the test adds to now.
    context->GetClock().SetSource([&now] { return now; });
    YOXCore_SetFixedDelta(33);
    // This host belongs to the context itself; it is not made by a fixture.
    CYOXScriptHost* host = context->GetScriptHost();
    ASSERT_NE(host, nullptr);
    lua_State* L = host->GetState();
    ASSERT_EQ(luaL_dostring(L,
                            "heard = {} "
                            "function onNotify(name, data) heard[#heard + 1] = name .. '=' .. "
                            "data end YOXAPI_HookSystemNotify('onNotify', 0)"),
              0);
    CYOXSystemBridge* bridge = &context->GetSystemBridge();
    // The poster is joined before any tick, so both notifications are already queued.
    std::thread poster([bridge] {
        bridge->PostNotify("first", "1", 0);
        bridge->PostNotify("second", "2", 0);
    });
    poster.join();
    // Pops the result so each check leaves the stack as it found it.
    auto heard = [L] {
        luaL_dostring(L, "return table.concat(heard, ',')");
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    };
    EXPECT_EQ(heard(), "");
    context->GetClock().Now();  // the clock starts at 0 with its first reading
    now += 10;
    YOXCore_Tick();  // starts the count
    // With only 10 elapsed since the clock started, the first tick delivers nothing.
    EXPECT_EQ(heard(), "");
    now += 33;
    // Another 33, one full fixed delta, makes this tick deliver both notifications in posting
    // order.
    EXPECT_EQ(YOXCore_Tick(), 0);
    EXPECT_EQ(heard(), "first=1,second=2");
    EXPECT_EQ(bridge->GetQueuedNotifyCount(), 0u);
    // The previous context is made current again before this one is freed.
    CYOXContext::SetCurrent(before);
    CYOXContext::Free(context);
}

}  // namespace
