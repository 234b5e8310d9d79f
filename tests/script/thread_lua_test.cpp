// Worker Lua states: requests, results back on the engine thread, coroutines, files,
// message boxes, stopping and freeing.

#include <lua.hpp>

#include <chrono>
#include <string>
#include <thread>

#include "script/CYOXScriptHost.h"
#include "script/CYOXThreadLua.h"
#include "script/host_helpers.h"

using hosttest::HostFixture;
using namespace std::chrono_literals;

namespace {

// Fixture built on HostFixture, which supplies host, Run, Eval and boxes. Each test creates its
// workers from Lua, so Worker() reads the one stored in the global named worker.
class ThreadLua : public HostFixture {
protected:
    // The only worker of the host.
    CYOXThreadLua& Worker() {
        lua_State* L = host->GetState();
        lua_getglobal(L, "worker");
        // Reads the userdata block of the global as one pointer to the C++ worker. IsWorker then
        // checks that the host knows that pointer, so a stale or foreign pointer records a failure
        // instead of passing unnoticed.
        auto* w = static_cast<CYOXThreadLua*>(*static_cast<void**>(lua_touserdata(L, -1)));
        lua_pop(L, 1);
        EXPECT_TRUE(host->IsWorker(w));
        return *w;
    }
    // Waits (bounded) until the worker has a completed request.
    void WaitDone() { ASSERT_TRUE(Worker().WaitCompleted(10s)); }
};

// Execute takes the source and the coroutine to resume. The coroutine yields at once. Its result
// reaches it only when the engine thread calls UpdateWorkers, even though the worker finished
// earlier.
TEST_F(ThreadLua, ResultsResumeTheCoroutineOnTheEngineThread) {
    Run("worker = CYOXThreadLua:new() "
        "co = coroutine.create(function() "
        "  worker:Execute('return \"hello from \" .. \"worker\"', coroutine.running()) "
        "  local ok, text = coroutine.yield() "
        "  got = tostring(ok) .. '|' .. text "
        "end) "
        "assert(coroutine.resume(co))");
    EXPECT_EQ(host->GetWorkerCount(), 1u);
    WaitDone();
    EXPECT_EQ(Eval("got"), "nil");  // nothing arrives before the engine takes it
    EXPECT_EQ(Eval("coroutine.status(co)"), "suspended");
    // UpdateWorkers resumes the coroutine with ok true and the returned text. The coroutine then
    // builds got and returns, which is why its status turns from suspended to dead.
    host->UpdateWorkers();
    EXPECT_EQ(Eval("got"), "true|hello from worker");
    EXPECT_EQ(Eval("coroutine.status(co)"), "dead");
}

TEST_F(ThreadLua, SuccessFlagAndTextReachTheCoroutine) {
    // waitFor starts a new coroutine for each request, so got gains one entry per delivered
    // result, in request order.
    Run("worker = CYOXThreadLua:new() got = {} "
        "function waitFor(source) "
        "  local co = coroutine.create(function() "
        "    worker:Execute(source, coroutine.running()) "
        "    local ok, text = coroutine.yield() "
        "    got[#got + 1] = tostring(ok) .. ':' .. text end) "
        "  assert(coroutine.resume(co)) end");
    struct Case {
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"return 'plain'", "true:plain"},
        {"return 'a', 'last'", "true:last"},
        {"return 12", "true:12"},
        {"return {}", "true:"},
        {"local x = 1", "true:"},
        {"error('worker failed')", "false:[string \"\"]:1: worker failed"},
        {"this is not lua", "false:[string \"\"]:1: '=' expected near 'is'"},
    };
    // n mirrors #got. Each iteration appends exactly one entry once UpdateWorkers has delivered
    // it.
    int n = 0;
    for (const Case& c : cases) {
        lua_State* L = host->GetState();
        lua_getglobal(L, "waitFor");
        lua_pushstring(L, c.source);
        // On failure the error message on top of the stack is printed.
        ASSERT_EQ(lua_pcall(L, 1, 0, 0), 0) << lua_tostring(L, -1);
        WaitDone();
        host->UpdateWorkers();
        ++n;
        EXPECT_EQ(Eval("got[" + std::to_string(n) + "]"), c.expected) << c.source;
    }
    // Errors inside worker scripts arrive as false results; none of them sets the host's error
    // state.
    EXPECT_FALSE(host->HasError());
}

TEST_F(ThreadLua, OneCompletionPerWorkerPerUpdate) {
    Run("worker = CYOXThreadLua:new() order = {} "
        "for i = 1, 3 do local co = coroutine.create(function() "
        "  worker:Execute('return \"r' .. i .. '\"', coroutine.running()) "
        "  local ok, text = coroutine.yield() order[#order + 1] = text end) "
        "coroutine.resume(co) end");
    // All three complete (in order) before the engine looks.
    ASSERT_TRUE(Worker().WaitCompleted(10s, 3));
    for (int round = 1; round <= 3; ++round) {
        // Each UpdateWorkers call hands over one completion of this worker, so #order grows 1, 2,
        // 3 across the rounds.
        host->UpdateWorkers();
        EXPECT_EQ(Eval("#order"), std::to_string(round));
    }
    EXPECT_EQ(Eval("table.concat(order, ',')"), "r1,r2,r3");
}

TEST_F(ThreadLua, UpdateFromAScriptDeliversOne) {
    // select(2, ...) skips the ok flag and keeps the text.
    Run("worker = CYOXThreadLua:new() "
        "co = coroutine.create(function() worker:Execute('return \"x\"', coroutine.running()) "
        "  result = select(2, coroutine.yield()) end) coroutine.resume(co)");
    WaitDone();
    // Update returns true when it delivered a result and false when none was waiting.
    EXPECT_EQ(Eval("worker:Update()"), "true");
    EXPECT_EQ(Eval("result"), "x");
    EXPECT_EQ(Eval("worker:Update()"), "false");
}

TEST_F(ThreadLua, WorkerStateHasItsOwnLibraries) {
    // The worker state has socket, mime and lfs as tables, plus the cjson and sqlite3 openers and
    // YOXMessageBox. It has no CYOXThreadLua and no YOXDoFile. mainOnly is set in the main state
    // before resume calls Execute, yet it is nil in the worker, so globals do not cross states.
    Run("worker = CYOXThreadLua:new() "
        "co = coroutine.create(function() worker:Execute("
        "  'return table.concat({type(socket), type(mime), type(lfs), type(luaopen_cjson), "
        "  type(luaopen_sqlite3), type(YOXMessageBox), type(CYOXThreadLua), type(YOXDoFile), "
        "  type(mainOnly)}, \",\")', coroutine.running()) "
        "  result = select(2, coroutine.yield()) end) "
        "mainOnly = true coroutine.resume(co)");
    WaitDone();
    host->UpdateWorkers();
    EXPECT_EQ(Eval("result"), "table,table,table,function,function,function,nil,nil,nil");
}

TEST_F(ThreadLua, FilesLoadIntoTheWorkerState) {
    WriteFile("lua/work.lua", "function square(x) return tostring(x * x) end\n");
    WriteFile("lua/broken.lua", "function (\n");
    WriteFile("lua/tableError.lua", "error({})\n");
    // DoFile loads a file from lua/ into the worker state and returns true or false. A missing
    // file returns false without a message box. The syntax error and the error raised with a table
    // value each show one box titled DoFile.
    Run("worker = CYOXThreadLua:new() "
        "loaded = worker:DoFile('work.lua') "
        "missing = worker:DoFile('absent.lua') "
        "broken = worker:DoFile('broken.lua') "
        "tableError = worker:DoFile('tableError.lua') "
        "co = coroutine.create(function() worker:Execute('return square(9)', coroutine.running()) "
        "  result = select(2, coroutine.yield()) end) coroutine.resume(co)");
    EXPECT_EQ(Eval("loaded"), "true");
    EXPECT_EQ(Eval("missing"), "false");
    EXPECT_EQ(Eval("broken"), "false");
    EXPECT_EQ(Eval("tableError"), "false");
    EXPECT_EQ(Eval("type(square)"), "nil");  // the main state does not see it
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "DoFile");
    EXPECT_NE(shown[0].text.find("broken.lua:1:"), std::string::npos) << shown[0].text;
    EXPECT_EQ(shown[1].title, "DoFile");
    EXPECT_EQ(shown[1].text, "TestError");
    // A failed DoFile leaves the host running.
    EXPECT_FALSE(host->IsStopped());
    WaitDone();
    host->UpdateWorkers();
    // square(9) runs in the worker and returns tostring(81).
    EXPECT_EQ(Eval("result"), "81");
}

TEST_F(ThreadLua, MessageBoxesOfWorkersShowOnTheEngineThread) {
    // The message box call runs on the worker's thread but is only queued there.
    Run("worker = CYOXThreadLua:new() worker:Execute('YOXMessageBox(\"from the worker\")')");
    WaitDone();
    EXPECT_EQ(boxes->Count(), 0u);  // queued, not shown on the worker's thread
    // RunPostedCallbacks shows the queued box. The recorded thread id equals this test's thread.
    host->RunPostedCallbacks();
    auto shown = boxes->Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Debug");
    EXPECT_EQ(shown[0].text, "from the worker");
    EXPECT_EQ(shown[0].thread, std::this_thread::get_id());
}

TEST_F(ThreadLua, ResultCallbackForRequestsWithoutCoroutine) {
    // With no coroutine given, results go to the global function named by SetResultCallback. error
    // with level 0 adds no position, so the text is just "nope".
    Run("heard = {} function onResult(ok, text) heard[#heard + 1] = tostring(ok) .. ':' .. text "
        "end worker = CYOXThreadLua:new() worker:SetResultCallback('onResult') "
        "worker:Execute('return \"done\"') worker:Execute('error(\"nope\", 0)')");
    WaitDone();
    host->UpdateWorkers();
    // The second request may finish after the first update. This retries up to 100 waits of 100
    // ms, updating after each, until both results have been heard.
    for (int i = 0; i < 100 && Eval("#heard") != "2"; ++i) {
        Worker().WaitCompleted(100ms);
        host->UpdateWorkers();
    }
    EXPECT_EQ(Eval("table.concat(heard, ',')"), "true:done,false:nope");
}

TEST_F(ThreadLua, StopEndsAfterTheCurrentRequest) {
    Run("worker = CYOXThreadLua:new() "
        "co = coroutine.create(function() worker:Execute('return \"before\"', "
        "  coroutine.running()) result = select(2, coroutine.yield()) end) "
        "coroutine.resume(co)");
    WaitDone();
    // Stop returns true and puts the worker into quitting state. The result already completed is
    // then withheld.
    EXPECT_EQ(Eval("worker:Stop()"), "true");
    EXPECT_TRUE(Worker().IsQuitting());
    // A quitting worker's results are no longer delivered, and new requests never run.
    host->UpdateWorkers();
    EXPECT_EQ(Eval("result"), "nil");
    Run("worker:Execute('return 1')");
    // Waiting for a second completion times out after 50 ms, because the new request stays
    // pending: one pending, one completed.
    EXPECT_FALSE(Worker().WaitCompleted(50ms, 2));
    EXPECT_EQ(Worker().GetPendingCount(), 1u);
    EXPECT_EQ(Worker().GetCompletedCount(), 1u);
    // delete also removes the worker from the host's count.
    Run("worker:delete()");
    EXPECT_EQ(host->GetWorkerCount(), 0u);
}

TEST_F(ThreadLua, DeleteInterruptsARunningRequest) {
    // The request never ends on its own, so delete must interrupt it. The 5 s bound catches a join
    // that hangs.
    Run("worker = CYOXThreadLua:new() worker:Execute('started = true while true do end')");
    const auto start = std::chrono::steady_clock::now();
    Run("worker:delete()");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    EXPECT_EQ(host->GetWorkerCount(), 0u);
    // The script's userdata is dead: using it, or deleting again, is a Lua error.
    lua_State* L = host->GetState();
    for (const char* use : {"worker:Execute('x')", "worker:delete()", "worker:Update()"}) {
        // The || short-circuits: a load error skips pcall, and either nonzero result counts as a
        // Lua error. settop then drops the message.
        EXPECT_NE(luaL_loadstring(L, use) || lua_pcall(L, 0, 0, 0), 0) << use;
        lua_settop(L, 0);
    }
}

TEST_F(ThreadLua, WorkersGoWithTheirHost) {
    // Three workers in different states: looping, with a coroutine waiting on a result, and idle.
    // Reaching SUCCEED shows the host's destruction returned with all of them alive at the time.
    Run("busy = CYOXThreadLua:new() busy:Execute('while true do end') "
        "waiting = CYOXThreadLua:new() "
        "co = coroutine.create(function() waiting:Execute('return 1', coroutine.running()) "
        "  coroutine.yield() end) coroutine.resume(co) "
        "idle = CYOXThreadLua:new()");
    EXPECT_EQ(host->GetWorkerCount(), 3u);
    host.reset();  // stops, interrupts and joins all three
    SUCCEED();
}

TEST_F(ThreadLua, ManyWorkersManyRequests) {
    // 200 requests go round-robin to 4 workers through (i % 4) + 1. Request i sums 1..i, for
    // example i = 4 gives 10. The loop polls UpdateWorkers until done reaches 200 or the 20 s
    // deadline passes.
    Run("results = {} done = 0 workers = {} "
        "for w = 1, 4 do workers[w] = CYOXThreadLua:new() end "
        "for i = 1, 200 do local w = workers[(i % 4) + 1] "
        "  local co = coroutine.create(function() "
        "    w:Execute('local s = 0 for k = 1, ' .. i .. ' do s = s + k end return tostring(s)', "
        "      coroutine.running()) "
        "    local ok, text = coroutine.yield() results[i] = tonumber(text) done = done + 1 end) "
        "  coroutine.resume(co) end");
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (Eval("done") != "200" && std::chrono::steady_clock::now() < deadline) {
        host->UpdateWorkers();
        std::this_thread::sleep_for(1ms);
    }
    // Each result must equal i(i+1)/2. The check returns the first wrong index, or 'all' when none
    // is wrong.
    EXPECT_EQ(Eval("(function() for i = 1, 200 do if results[i] ~= i * (i + 1) / 2 then "
                   "return i end end return 'all' end)()"),
              "all");
    Run("for w = 1, 4 do workers[w]:delete() end");
}

TEST_F(ThreadLua, WrongArgumentsAreLuaErrors) {
    lua_State* L = host->GetState();
    Run("worker = CYOXThreadLua:new()");
    // Each call has a wrong self or argument: a table as self, a table as source, a number as
    // class, a number as self of Stop. Each must raise a tolua++-style "error in function"
    // message.
    for (const char* bad : {"CYOXThreadLua.Execute({}, 'x')", "worker:Execute({})",
                            "CYOXThreadLua.new(5)", "worker.Stop(5)"}) {
        ASSERT_NE(luaL_loadstring(L, bad) || lua_pcall(L, 0, 0, 0), 0) << bad;
        EXPECT_NE(std::string(lua_tostring(L, -1)).find("error in function"), std::string::npos)
            << bad << ": " << lua_tostring(L, -1);
        lua_settop(L, 0);
    }
}

}  // namespace
