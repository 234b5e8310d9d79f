// Posted callbacks and asynchronous Lua jobs (YOXAPI_AsyncCallback).

#include <lua.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/CYOXContext.h"
#include "script/CYOXPostQueue.h"
#include "script/CYOXScriptHost.h"
#include "script/host_helpers.h"

using hosttest::HostFixture;

namespace {

class HostPost : public HostFixture {};

TEST_F(HostPost, CallbacksRunInOrderOnTheNextRun) {
    CYOXPostQueue& queue = host->GetPostQueue();
    std::vector<std::string> ran;
    std::vector<CYOXContext*> contexts;
    auto record = [&](std::string_view name, CYOXContext* c) {
        ran.emplace_back(name);
        contexts.push_back(c);
    };
    queue.Post("first", record);
    // The name is cut to 31 characters, which gives "a name that is longer than thir".
    queue.Post("a name that is longer than thirty-one characters", record);
    queue.Post("poster", [&](std::string_view name, CYOXContext* c) {
        record(name, c);
        // This post lands in the queue, but the run handles only the three entries that were there
        // when it started.
        queue.Post("posted while running", record);
    });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(queue.Size(), 3u);
    host->RunPostedCallbacks();
    ASSERT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran[0], "first");
    EXPECT_EQ(ran[1], "a name that is longer than thir");
    EXPECT_EQ(ran[1].size(), 31u);
    EXPECT_EQ(ran[2], "poster");
    // Each callback receives the host's context.
    EXPECT_EQ(contexts, std::vector<CYOXContext*>(3, context));
    // What a callback posts waits for the next run.
    EXPECT_EQ(queue.Size(), 1u);
    host->RunPostedCallbacks();
    ASSERT_EQ(ran.size(), 4u);
    EXPECT_EQ(ran[3], "posted while running");
}

TEST_F(HostPost, DataIsFreedWhenRunOrDropped) {
    CYOXPostQueue& queue = host->GetPostQueue();
    auto data = std::make_shared<int>(7);
    std::weak_ptr<int> watch = data;
    int seen = 0;
    // The lambda holds its own copy of the shared_ptr, so resetting data leaves the int alive
    // until the callback has run and been discarded.
    queue.Post("run", [data, &seen](std::string_view, CYOXContext*) { seen = *data; });
    data.reset();
    EXPECT_FALSE(watch.expired());
    host->RunPostedCallbacks();
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(watch.expired());

    auto dropped = std::make_shared<int>(1);
    watch = dropped;
    // FAIL() would fire if this callback ever ran. Clear drops it without running it and releases
    // the copy it holds.
    queue.Post("never", [dropped](std::string_view, CYOXContext*) { FAIL(); });
    dropped.reset();
    queue.Clear();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(queue.Size(), 0u);
}

TEST_F(HostPost, PostingFromManyThreads) {
    CYOXPostQueue& queue = host->GetPostQueue();
    constexpr int kThreads = 4;
    constexpr int kEach = 1000;
    std::vector<int> last(kThreads, 0);
    int total = 0;
    bool ordered = true;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 1; i <= kEach; ++i) {
                // t and i are captured by value, so each job knows its place in its thread's
                // sequence.
                queue.Post("job", [&, t, i](std::string_view, CYOXContext*) {
                    // Runs on the engine thread only: no lock needed here.
                    ordered = ordered && last[t] == i - 1;
                    last[t] = i;
                    ++total;
                });
            }
            ++finished;
        });
    }
    // Runs while the threads post. The extra run after join handles the remaining jobs.
    while (finished < kThreads)
        host->RunPostedCallbacks();
    for (auto& t : threads)
        t.join();
    host->RunPostedCallbacks();
    EXPECT_EQ(total, kThreads * kEach);
    EXPECT_TRUE(ordered);
}

TEST_F(HostPost, AsyncCallbackResumesTheWaitingCoroutine) {
    Run("got = {} "
        "co = coroutine.create(function() "
        "  got[#got + 1] = 'posted:' .. tostring(YOXAPI_AsyncCallback(nil, coroutine.running(), "
        "      'return 6 * 7')) "
        "  got[#got + 1] = 'resumed:' .. tostring(coroutine.yield()) "
        "  got[#got + 1] = 'failed:[' .. tostring(YOXAPI_AsyncCallback(nil, coroutine.running(), "
        "      'error(\"async failure\")') and coroutine.yield()) .. ']' "
        "  got[#got + 1] = 'text:' .. (YOXAPI_AsyncCallback(nil, coroutine.running(), "
        "      'return \"abc\"') and coroutine.yield()) "
        "  got[#got + 1] = 'table:[' .. (YOXAPI_AsyncCallback(nil, coroutine.running(), "
        "      'return {}') and coroutine.yield()) .. ']' "
        "end) "
        "assert(coroutine.resume(co))");
    // AsyncCallback returned true and the coroutine is suspended at its yield, with one job
    // queued.
    EXPECT_EQ(Eval("table.concat(got, ',')"), "posted:true");
    EXPECT_EQ(host->GetPostQueue().Size(), 1u);
    host->RunPostedCallbacks();
    // 'return 6 * 7' gives 42, which resumes the coroutine. It then posts the failing job and
    // yields again.
    EXPECT_EQ(Eval("table.concat(got, ',')"), "posted:true,resumed:42");
    host->RunPostedCallbacks();  // the chunk fails: resumed with ""
    EXPECT_EQ(Eval("got[3]"), "failed:[]");
    // The job's chunk has an empty name, hence [string ""].
    EXPECT_EQ(host->GetLastError(), "[string \"\"]:1: async failure");
    // A failed job does not stop the host.
    EXPECT_FALSE(host->IsStopped());
    host->RunPostedCallbacks();
    host->RunPostedCallbacks();
    // The table result reaches the coroutine as something that concatenates to nothing, so it must
    // be an empty string.
    EXPECT_EQ(Eval("table.concat(got, ',', 4)"), "text:abc,table:[]");
    EXPECT_EQ(Eval("coroutine.status(co)"), "dead");
    // No box appears even though one job failed.
    EXPECT_EQ(boxes->Count(), 0u);
}

TEST_F(HostPost, AsyncCallbackWithoutCoroutineJustRuns) {
    Run("YOXAPI_AsyncCallback(nil, nil, 'ranLater = true')");
    // The job runs only when posted callbacks are run, not inside AsyncCallback.
    EXPECT_EQ(Eval("ranLater"), "nil");
    host->RunPostedCallbacks();
    EXPECT_EQ(Eval("ranLater"), "true");
    // A coroutine that is not waiting (already finished) is left alone.
    Run("done = coroutine.create(function() end) coroutine.resume(done) "
        "YOXAPI_AsyncCallback(nil, done, 'return 1')");
    host->RunPostedCallbacks();
    EXPECT_EQ(Eval("coroutine.status(done)"), "dead");
    EXPECT_EQ(boxes->Count(), 0u);
}

TEST_F(HostPost, ErrorAfterResumptionIsReportedWithoutStopping) {
    Run("co = coroutine.create(function() "
        "  YOXAPI_AsyncCallback(nil, coroutine.running(), 'return 1') "
        "  local v = coroutine.yield() "
        "  error('after resume ' .. v) "
        "end) "
        "coroutine.resume(co) "
        "function alive() return 1 end");
    host->RunPostedCallbacks();
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 1u);
    // An error raised after the resume is shown as a box titled "LuaResume", with "ERROR: " before
    // the message. v is 1, from 'return 1'.
    EXPECT_EQ(shown[0].title, "LuaResume");
    EXPECT_EQ(shown[0].text, "ERROR: test:1: after resume 1");
    EXPECT_FALSE(host->IsStopped());
    EXPECT_TRUE(host->HasError());
    // The host still calls functions; 0 marks success.
    EXPECT_EQ(host->CallFunction("alive", nullptr, {}), 0);
    EXPECT_EQ(Eval("coroutine.status(co)"), "dead");
}

TEST_F(HostPost, ContextArgumentIsChecked) {
    // A pointer that names no live context is refused.
    int notAContext = 0;
    lua_pushlightuserdata(host->GetState(), &notAContext);
    lua_setglobal(host->GetState(), "bogus");
    // AsyncCallback answers false and queues nothing.
    EXPECT_EQ(Eval("YOXAPI_AsyncCallback(bogus, nil, 'x = 1')"), "false");
    EXPECT_EQ(host->GetPostQueue().Size(), 0u);
    // A wrong type is a Lua error.
    lua_State* L = host->GetState();
    const std::string bad = "YOXAPI_AsyncCallback('context', nil, 'x = 1')";
    // Either nonzero result makes the || true, and true compares unequal to 0. settop then drops
    // the error message.
    EXPECT_NE(luaL_loadbuffer(L, bad.data(), bad.size(), "=t") || lua_pcall(L, 0, 0, 0), 0);
    lua_settop(L, 0);
}

TEST_F(HostPost, AsyncCallbackToAnotherContext) {
    CYOXContext* other = CYOXContext::Create();
    auto otherHost = CYOXScriptHost::Create(*other);
    ASSERT_NE(otherHost, nullptr);
    // 15 is the length of "where = 'other'".
    otherHost->RunBuffer("where = 'other'", 15);
    Run("where = 'main'");
    lua_pushlightuserdata(host->GetState(), other);
    lua_setglobal(host->GetState(), "otherContext");
    Run("co = coroutine.create(function() "
        "  answer = (YOXAPI_AsyncCallback(otherContext, coroutine.running(), 'return where') "
        "            and coroutine.yield()) end) "
        "coroutine.resume(co)");
    // The job goes to the queue of the named context's host.
    EXPECT_EQ(host->GetPostQueue().Size(), 0u);
    EXPECT_EQ(otherHost->GetPostQueue().Size(), 1u);
    otherHost->RunPostedCallbacks();
    // The chunk ran in the other state, and its result "other" was stored in this state's global
    // answer.
    EXPECT_EQ(Eval("answer"), "other");

    // The waiting coroutine's host goes away before the job runs: nothing is touched.
    Run("co2 = coroutine.create(function() "
        "  YOXAPI_AsyncCallback(otherContext, coroutine.running(), 'return 1') "
        "  coroutine.yield() end) "
        "coroutine.resume(co2)");
    host.reset();
    // This runs the job after the waiting coroutine's host is gone, and the queue ends up empty.
    otherHost->RunPostedCallbacks();
    EXPECT_EQ(otherHost->GetPostQueue().Size(), 0u);

    // And the other way round: jobs waiting in a host that goes away are dropped.
    otherHost->RunBuffer("YOXAPI_AsyncCallback(nil, nil, 'x = 1')", 39);
    // The host is reset with the job still queued, and the context is freed only after its host.
    otherHost.reset();
    CYOXContext::Free(other);
}

}  // namespace
